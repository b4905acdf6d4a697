// The start menu's characters and party: creating, loading and saving
// character files, gathering characters into the first party, and starting
// a new game with the character or the party.
#include <cstring>
#include <new>
#include <string>

#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/saves/save_dirs.h"
#include "framework/files/file_utils.h"
#include "framework/lists/array_moves.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/party/party_list.h"

namespace {

constexpr const char* kNoSetup = "This scenario does not allow this option (scenario missing required setup)";

// A name without a directory lies in "save"; one without an extension gets
// ".dat". Either separator marks a directory.
std::string CharFilePath(const std::string& name) {
  const size_t slash = name.find_last_of("\\/");
  std::string path = slash == std::string::npos ? std::string(GetSaveBaseDir()) + "\\" + name : name;
  // Searched again because the path may have gained the save directory. A dot before the last
  // separator belongs to a directory: "old.games\hero" still gets ".dat", while "hero.sav" keeps
  // its own extension.
  const size_t base = path.find_last_of("\\/");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (base != std::string::npos && dot < base)) path += ".dat";
  return path;
}

// The typed name, or an empty text when the entry was left empty.
std::string AskFileName() {
  PrintMessage("(Return to cancel)");
  PrintMessageNNL("File? ");
  char* text = nullptr;
  if (!EditInputStringPrefill(&text, nullptr) || !text) return std::string();
  return text;
}

// A member number typed by the player; 0 when the entry was cancelled.
int AskNumber(const char* question, uint16_t* number) {
  PrintMessageNNL("%s", question);
  return InputU16(number);
}

int CountMembers(CVPList* list) { return list ? list->GetCount() : 0; }

}  // namespace

// Passes on a 2 from CreateCharacter unchanged. On 1 the new character belongs to the caller
// through out; without out it exists only to be saved and is deleted here.
int CGame::UICreateChar(CPCObject** out) {
  if (!ScenarioID) {
    PrintMessage("%s", kNoSetup);
    return 0;
  }
  CPCObject* pc = nullptr;
  const int made = CreateCharacter(&pc);
  if (made == 2) {
    delete pc;
    return 2;
  }
  if (made != 1 || !pc) {
    delete pc;
    return 0;
  }
  const char* name = PartyMemberName(pc);
  PrintMessage("Save %s:", name ? name : "");
  // The result is ignored on purpose of the flow: a skipped or failed save does not take the new
  // character away from the caller.
  UISaveChar(pc);
  if (out)
    *out = pc;
  else
    delete pc;
  return 1;
}

// Asks again until a valid character of this scenario is loaded or the entry is left empty. Both
// return 1, and an empty entry leaves *out untouched, so the caller should set it to null first
// and test it afterwards.
int CGame::UILoadChar(CPCObject** out) {
  if (!out) {
    PrintMessage("ERROR (UILoadChar): Missing param(s)");
    return 0;
  }
  if (!ScenarioID) {
    PrintMessage("%s", kNoSetup);
    return 0;
  }
  for (;;) {
    const std::string name = AskFileName();
    if (name.empty()) return 1;
    const std::string path = CharFilePath(name);
    if (!FileExists(path.c_str())) {
      PrintMessage("File does not exit");
      PressAnyKey();
      continue;
    }
    // The load replaces (and deletes) the active character and sets the
    // party's tile: both are kept aside, so no start-menu character is ever
    // the active one.
    CPCObject* active = ActivePC;
    const uint16_t tile = PartyTile;
    ActivePC = nullptr;
    char* fileID = nullptr;
    int read = 0;
    const int made = CreatePCFromFile(path.c_str(), &fileID, &read);
    // The loader leaves its result in ActivePC, so it has to be picked up before the kept
    // character is put back.
    CPCObject* pc = ActivePC;
    ActivePC = active;
    PartyTile = tile;
    // Copied because the buffer is released just below; hasID still tells a file without an ID
    // from one with an empty ID.
    std::string id = fileID ? fileID : "";
    const bool hasID = fileID != nullptr;
    delete[] fileID;
    // From here the character belongs to this method, and each rejected one is deleted before the
    // next try. The order matters: the definition can only be examined once the load is known to
    // have produced a character.
    if (!made || !read || !pc) {
      delete pc;
      PrintMessage("ERROR: Failed to load");
    } else if (!pc->Creature || !pc->Creature->Def || pc->Creature->Def->HP < 1) {
      delete pc;
      PrintMessage("ERROR: Invalid character");
    } else if (!hasID || id != ScenarioID) {
      delete pc;
      PrintMessage("ERROR: Scenario mismatch of character");
    } else {
      *out = pc;
      return 1;
    }
    PressAnyKey();
  }
}

// An empty entry returns 1, the same as a finished save, so callers cannot tell the two apart.
// Declining to overwrite asks for another name.
int CGame::UISaveChar(CPCObject* character) {
  if (!character) {
    PrintMessage("ERROR (UISaveChar): Missing param(s)");
    return 0;
  }
  if (!ScenarioID) {
    PrintMessage("%s", kNoSetup);
    return 0;
  }
  for (;;) {
    const std::string name = AskFileName();
    if (name.empty()) return 1;
    const std::string path = CharFilePath(name);
    if (FileExists(path.c_str())) {
      PrintMessage("Save to: %s", path.c_str());
      PrintMessageNNL("File exists, overwrite? ");
      if (!AskYesNo()) continue;
    }
    if (!SavePC(character, path.c_str(), ScenarioID)) return 0;
    // Shown only when the directory or extension was added, so the player learns where the file
    // went.
    if (path != name) PrintMessage("%s", path.c_str());
    PrintMessage("Done");
    return 1;
  }
}

// Stats is given its character through ActivePC, so the one to show is made active for the call.
// DisplayOn and the interface mode are put back afterwards, which lets the menu continue as
// before.
int CGame::DisplayCharStats(CPCObject* character) {
  if (!character) {
    PrintMessage("ERROR (DisplayCharStats): Missing param(s)");
    return 0;
  }
  const uint8_t displayOn = DisplayOn;
  const uint8_t uiMode = UIControl ? UIControl->UIMode : 0;
  CPCObject* active = ActivePC;
  ActivePC = character;
  DisplayOn = 0;
  Stats();
  ActivePC = active;
  DisplayOn = displayOn;
  if (UIControl) UIControl->UIMode = uiMode;
  return 1;
}

int CGame::UICharStartGame(CPCObject** character) {
  if (!character || !*character) return 0;
  // Each step needs the one before: the new game is prepared, the character is saved into it, and
  // only then is it loaded. If one fails the caller still owns the character.
  if (!PrepNewGame() || !SavePCDefault(*character, ScenarioNum) || !LoadCurrentGame()) return 0;
  MapEntryMode = 2;
  delete *character;
  *character = nullptr;
  return 1;
}

// The party takes over the character only when this returns 1; after a 0 the caller still has to
// keep or delete it. The list is created with the first member, so a null *party simply means that
// nobody has joined yet.
int CGame::UIPartyAddChar(CVPList** party, CPCObject* character) {
  if (!party || !character) {
    PrintMessage("ERROR (UIPartyAddChar): Missing param(s)");
    return 0;
  }
  if (PartyMaxSize == 0) {
    PrintMessage("ERROR (UIPartyAddChar): Party not allowed in this scenario");
    return 0;
  }
  const int allowed = GetInitialPartyMax();
  if (allowed == 0) {
    PrintMessage("ERROR: Initial party not allowed in this scenario");
    return 0;
  }
  int members = 0;
  if (!*party) {
    auto* list = new (std::nothrow) CVPList;
    if (!list) {
      PrintMessage("ERROR (UIPartyAddChar): Failed to create party object");
      return 0;
    }
    // The list gets room for the full party size, while the check below holds the start menu to
    // the initial maximum. With 4 allowed, a party of 3 accepts one more and a party of 4 refuses.
    if (!list->Init(PartyMaxSize)) {
      delete list;
      PrintMessage("ERROR (UIPartyAddChar): Failed to init party object");
      return 0;
    }
    *party = list;
  } else {
    members = CountMembers(*party);
  }
  if (members >= allowed) {
    PrintMessage("ERROR: Could not add new party member; max initial exceeded (%d/%d)", members, allowed);
    return 0;
  }
  if (!(*party)->Add(nullptr, character)) {
    PrintMessage("ERROR: Failed to add new char (reached party maximum of %d?)", PartyMaxSize);
    return 0;
  }
  return 1;
}

int CGame::UIPartyList(CVPList* party) {
  if (FSTextDisplay) {
    SwitchTD(FSTextDisplay);
    FSTextDisplay->Clear();
  }
  PrintMessage("Party:");
  PrintMessage("Allowed: %d", GetInitialPartyMax());
  PrintMessage("%s", "");
  DisplayPartyList(party, 0);
  return 1;
}

// On success the member leaves the party alive and belongs to the caller through *character.
// Cancelling returns 0 and changes nothing.
int CGame::UIPartyRemoveChar(CVPList** party, CPCObject** character) {
  if (!party || !character) {
    PrintMessage("ERROR (UIPartyRemoveChar): Missing param(s)");
    return 0;
  }
  if (!*party) {
    PrintMessage("No party");
    PressAnyKey();
    return 0;
  }
  CPCObject* m = nullptr;
  uint16_t which = 0;
  for (;;) {
    UIPartyList(*party);
    PrintMessage("%s", "");
    PrintMessage("(Return to cancel)");
    if (!AskNumber("Which? ", &which)) return 0;
    // Checked before the cast, since 257 would otherwise turn into position 1 and pick the wrong
    // member.
    m = which <= 255 ? GetPartyMemberAt(*party, static_cast<uint8_t>(which)) : nullptr;
    if (m) break;
    PrintMessage("Could not get character %d", which);
    PressAnyKey();
  }
  if (!(*party)->Set(which, nullptr)) {
    PrintMessage("ERROR: Could not remove character %d from party", which);
    PressAnyKey();
    return 0;
  }
  // Set takes the position, ClosePartyGap the slot counted from 0: removing member 3 empties
  // position 3 and closes slot 2. Later members then move up, so positions stay without holes.
  if (!ClosePartyGap(*party, static_cast<uint8_t>(which - 1))) PrintMessage("ERROR: Could not remove gap from party");
  *character = m;
  // An empty party is not kept: null is how the other menu entries recognise that there is none.
  // Only the list is deleted, as its last member now belongs to the caller.
  if (CountMembers(*party) == 0) {
    delete *party;
    *party = nullptr;
  }
  PrintMessage("Done");
  PressAnyKey();
  return 1;
}

// Goes on moving members until an entry is cancelled, which returns 1. An invalid number just
// shows the list again.
int CGame::UIPartyReorder(CVPList* party) {
  if (!party) {
    PrintMessage("ERROR (UIPartyReorder): Missing param(s)");
    PressAnyKey();
    return 0;
  }
  const int32_t size = party->GetSize();
  if (size == 0) {
    PrintMessage("ERROR (UIPartyReorder): Could not get party size");
    PressAnyKey();
    return 0;
  }
  if (!party->GetList()) {
    PrintMessage("ERROR (UIPartyReorder): GetList failed");
    PressAnyKey();
    return 0;
  }
  for (;;) {
    UIPartyList(party);
    PrintMessage("%s", "");
    PrintMessage("(Return to exit)");
    uint16_t from = 0, to = 0;
    if (!AskNumber("Move which? ", &from)) return 1;
    if (from == 0 || from > size || !GetPartyMemberAt(party, static_cast<uint8_t>(from))) continue;
    if (!AskNumber("To where? ", &to)) return 1;
    if (to == 0 || to > size || !GetPartyMemberAt(party, static_cast<uint8_t>(to))) continue;
    // The array counts from 0, so both positions are lowered by one; moving 1 to 3 passes 0 and 2.
    if (!MoveDWORDArrayItem(party->GetList(), size, from - 1, to - 1)) {
      PrintMessage("Failed");
      PressAnyKey();
      return 0;
    }
  }
}

int CGame::UIPartyStats(CVPList* party) {
  if (!party) {
    PrintMessage("ERROR (UIPartyStats): Missing param(s)");
    PressAnyKey();
    return 0;
  }
  for (;;) {
    UIPartyList(party);
    PrintMessage("%s", "");
    PrintMessage("(Return to cancel)");
    uint16_t which = 0;
    if (!AskNumber("Which? ", &which)) return 0;
    CPCObject* m = which <= 255 ? GetPartyMemberAt(party, static_cast<uint8_t>(which)) : nullptr;
    // Showing one member ends the loop; only an invalid number asks again.
    if (m) return DisplayCharStats(m);
    PrintMessage("Could not get character %d", which);
    PressAnyKey();
  }
}

// The warning counts against the party size allowed at the start (the
// smaller of PARTY and PARTYCC), so a party gathered to that size starts
// without a question.
int CGame::UIPartyStartGame(CVPList** party) {
  if (!party || !*party) return 0;
  const int members = CountMembers(*party);
  const int allowed = GetInitialPartyMax();
  if (members < allowed) {
    PrintMessage("Warning: Your party of %d is less than the %d allowed", members, allowed);
    PrintMessageNNL("Are you sure you wish to proceed? ");
    if (!AskYesNo()) return 0;
  }
  // Same order as in UICharStartGame. The menu's party is freed only after the saved game has
  // loaded, so a failed step leaves it intact for another try.
  if (!PrepNewGame() || !SaveParty(*party) || !LoadCurrentGame()) return 0;
  MapEntryMode = 2;
  // Deletes the members together with the list, so no pointer to one of them may be used after
  // this.
  FreePartyList(*party);
  *party = nullptr;
  return 1;
}
