// The start menu's character-creation menu: a current character and an initial party.
#include <cstdio>

#include "data/characters/pc_object.h"
#include "data/maps/enc_table.h"
#include "data/maps/zm_enc_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "world/party/party_list.h"

namespace {

// Puts a quarter of the spare rows above the menu, rounded down: 43 rows and 19 lines leave 24
// spare, so the menu starts at row 6. A display with fewer rows than lines gives a negative
// result, which becomes row 0.
int MenuRow(const CTextDisplay* display, int lines) {
  int row = static_cast<int>((display->rows - lines) * 0.25);
  return row < 0 ? 0 : row;
}

}  // namespace

// Each option is shown under the condition its handler tests, so the two must change together.
// Hiding an option does not disable its key: the key is still dispatched, and the handler itself
// refuses it.
void CGameUI::DrawCharacterMenu(CPCObject* character, CVPList* party, int scenarioID) {
  CTextDisplay* td = FSTD;
  td->Clear();
  td->SetRow(MenuRow(td, 19));
  td->PrintAligned(0.5, "Character Creation", 1);
  td->NewLine();
  // A character may have no name (null) or an empty one; both leave out the "Current" line. A name
  // too long for the buffer is cut by snprintf.
  const char* name = character ? GetPCName(character) : nullptr;
  if (name && *name) {
    char line[512];
    snprintf(line, sizeof(line), "Current: %s", name);
    td->PrintAligned(0.5, line, 1);
    td->NewLine();
  }
  td->PrintAlignedMargin(0.5, "1: Create character and start new game", 1);
  bool partyAllowed = PartyAllowed(Game) != 0;
  // A party takes precedence over a lone character here, just as it does in CharacterMenuStart.
  if (party)
    td->PrintClipped("N: Start new game with current party", 1, 0);
  else if (character)
    td->PrintClipped("N: Start new game with current character", 1, 0);
  if (scenarioID) td->PrintClipped("C: Create current character and save", 1, 0);
  if (character) td->PrintClipped("S: Save current character", 1, 0);
  if (scenarioID) td->PrintClipped("L: Load current character", 1, 0);
  if (character) td->PrintClipped("Z: Stats for current character", 1, 0);
  if (party) td->PrintClipped("PL: Party, list", 1, 0);
  if (partyAllowed && character) td->PrintClipped("PA: Party, add current character", 1, 0);
  if (party) {
    td->PrintClipped("PR: Party, remove character", 1, 0);
    td->PrintClipped("PO: Party, reorder", 1, 0);
    td->PrintClipped("PZ: Party, stats", 1, 0);
  }
  td->PrintClipped("F1: Quick help", 1, 0);
  td->PrintClipped("(ENTER or ESC to cancel)", 1, 0);
  td->NewLine();
  td->Print("CHOICE: ", 0, 0);
}

// Explains one of three situations: a scenario without an ID, one with an initialMax of 0 (a
// single character), or one with a party size to report.
void CGameUI::CharacterMenuHelp(int scenarioID, int initialMax) {
  PrintMessage("F1");
  FSTD->Clear();
  if (!scenarioID) {
    PrintMessage(
        "This menu allows additional options for scenarios that support them but this scenario not one of them.  "
        "Therefore, please use option 1 to proceed.");
  } else {
    if (initialMax == 0) {
      PrintMessage("This scenario allows a singular character only (no party)");
      PrintMessage(
          "(This is the initial situation; the scenario may or may not allow party members to be added during the "
          "game.)");
    } else {
      PrintMessage("This scenario allows a party (size of %d)", initialMax);
      PrintMessage(
          "(This is the initial party size; the scenario may or may not allow more to be added during the game.)");
    }
    PrintNewLine();
    PrintMessage(
        "This menu allows you to create or load a singular character or (if allowed) a party then start the game.  "
        "The menu options will reflect what is allowed and will update dynamically in response to some previous "
        "actions.");
    PrintNewLine();
    PrintMessage(
        "To get started most quickly, option 1 allows creating a singular character and starting the game in a "
        "single step.  However, note that if a party is allowed then this option is not recommended.");
  }
  PrintNewLine();
  PrintMessage("Please refer to the documentation for more information.");
  PrintNewLine();
  // Holds the text on screen, since the menu loop clears FSTD as soon as this returns.
  PressAnyKey();
}

// The warning before starting with one character where a party is allowed;
// 1 to go on.
int CGameUI::ConfirmPartyOfMany(int size) {
  PrintMessage("Warning: This will start with a singular character but a party of %d is allowed.", size);
  PrintMessageNNL("Are you sure you wish to proceed? ");
  return AskYesNo();
}

// What the menu holds between its choices: the current character and party
// (owned by the menu until a game takes them) and what the scenario allows.
struct CGameUI::CharacterMenuState {
  CPCObject* character = nullptr;
  CVPList* party = nullptr;
  int scenarioID = 0;
  int initialMax = 0;

  // Clearing the pointer makes a second call harmless and lets the next create or load start from
  // an empty slot.
  void DropCharacter() {
    delete character;
    character = nullptr;
  }
  // Adding a character to the party clears the character pointer, so the same record is not freed
  // through both members here.
  void DropAll() {
    DropCharacter();
    FreePartyList(party);
    party = nullptr;
  }
};

// Runs the menu as a loop of draw, wait for a key, and dispatch through the table. Handlers share
// the one state object and answer kStay to be drawn again or kLeft to end the menu. The scenario's
// limits are read once, before the loop.
int CGameUI::CharacterCreationMenu() {
  struct CharacterMenuChoice {
    uint32_t key;
    MenuStep (CGameUI::*choose)(CharacterMenuState&);
  };
  // Letters are listed as capitals, which is also how Windows numbers its virtual keys. A key that
  // is not in the table just redraws the menu.
  static const CharacterMenuChoice kChoices[] = {
      {win::VK_RETURN, &CGameUI::CharacterMenuLeave},
      {win::VK_ESCAPE, &CGameUI::CharacterMenuLeave},
      {'1', &CGameUI::CharacterMenuCreateAndStart},
      {'C', &CGameUI::CharacterMenuCreate},
      {'L', &CGameUI::CharacterMenuLoad},
      {'N', &CGameUI::CharacterMenuStart},
      {'P', &CGameUI::CharacterMenuParty},
      {'S', &CGameUI::CharacterMenuSave},
      {'Z', &CGameUI::CharacterMenuStats},
      {win::VK_F1, &CGameUI::CharacterMenuShowHelp},
  };
  CharacterMenuState state;
  state.scenarioID = ScenarioIDDefined(Game);
  state.initialMax = GetInitialPartyMax(Game);
  for (;;) {
    // Load, save and start may have switched output to MainTD, so each pass goes back to FSTD
    // before drawing.
    if (FSTD) SwitchTD(FSTD);
    DrawCharacterMenu(state.character, state.party, state.scenarioID);
    uint32_t key = WaitInputKey();
    // Tested before the key is used. The state has no destructor, so its records must be freed by
    // hand on this way out.
    if (AIsQuitting()) {
      state.DropAll();
      return 1;
    }
    for (const CharacterMenuChoice& choice : kChoices)
      if (choice.key == key) {
        if ((this->*choice.choose)(state) == MenuStep::kLeft) return 1;
        break;
      }
  }
}

// Only a party is worth a warning; a lone current character is dropped without asking.
CGameUI::MenuStep CGameUI::CharacterMenuLeave(CharacterMenuState& state) {
  if (state.party) {
    PrintMessage("WARNING: You have set up a party and will lose it if you exit this menu.");
    PrintMessageNNL("Are you sure you wish to exit? ");
    if (!AskYesNo()) return MenuStep::kStay;
  }
  state.DropAll();
  // DestroyGame leaves Game null, so the loop must end after this; kLeft sees to that.
  DestroyGame();
  if (FSTD) SwitchTD(FSTD);
  DrawStartMenu();
  return MenuStep::kLeft;
}

CGameUI::MenuStep CGameUI::CharacterMenuCreateAndStart(CharacterMenuState& state) {
  // With an initialMax of 4 the player is asked first; with 0 or 1 there is no question. Refusing
  // leaves the current character and party untouched.
  if (state.initialMax > 1 && !ConfirmPartyOfMany(state.initialMax)) return MenuStep::kStay;
  // Both are given up before the creation begins, so cancelling it does not bring them back.
  state.DropAll();
  int made = NewGameCreateChar(Game);
  if (made == 1) {
    // StartGame prints its own error, so only the pause is needed before the menu is redrawn.
    if (StartGame()) return MenuStep::kLeft;
    PressAnyKey();
  } else if (made == 2) {
    PrintMessage("Canceled");
    PressAnyKey();
  } else {
    PrintMessage("ERROR: Failed to create new game");
    PressAnyKey();
  }
  return MenuStep::kStay;
}

CGameUI::MenuStep CGameUI::CharacterMenuCreate(CharacterMenuState& state) {
  if (!state.scenarioID) return MenuStep::kStay;
  // The call below writes into this pointer, so the old character is freed first or it would leak.
  // It is gone even when the creation is cancelled.
  state.DropCharacter();
  int made = UICreateChar(Game, &state.character);
  if (made == 2)
    PrintMessage("Canceled");
  else if (made == 0)
    PrintMessage("ERROR: Failed to create character");
  PressAnyKey();
  PrintNewLine();
  return MenuStep::kStay;
}

// Replaces the current character, giving up the old one before the load is tried. Only a failed
// load waits for a key.
CGameUI::MenuStep CGameUI::CharacterMenuLoad(CharacterMenuState& state) {
  if (!state.scenarioID) return MenuStep::kStay;
  state.DropCharacter();
  if (MainTD) SwitchTD(MainTD);
  if (!UILoadChar(Game, &state.character)) PressAnyKey();
  return MenuStep::kStay;
}

CGameUI::MenuStep CGameUI::CharacterMenuStart(CharacterMenuState& state) {
  if (!state.party && !state.character) return MenuStep::kStay;
  // The warning concerns a lone character only; a party that has been set up skips it.
  if (!state.party && state.initialMax > 1 && !ConfirmPartyOfMany(state.initialMax)) return MenuStep::kStay;
  if (MainTD) SwitchTD(MainTD);
  int ready = 0;
  if (!state.party) {
    ready = UICharStartGame(Game, &state.character);
  } else {
    // The party starts without the separate current character, which is lost even if the start
    // then fails.
    state.DropCharacter();
    ready = UIPartyStartGame(Game, &state.party);
    // CreateGame makes these two calls in the same order when it sets up the party display.
    TDPDispAutoAdjust();
    PDispSetEnabled(Game, PDispFits);
  }
  if (ready && StartGame()) {
    // Frees what the game did not take. A record it did take must have had its pointer cleared
    // through the address passed above, or it would be freed here while in use.
    state.DropAll();
    return MenuStep::kLeft;
  }
  PressAnyKey();
  return MenuStep::kStay;
}

// P and a second key: add, list, reorder, remove or the party's stats.
CGameUI::MenuStep CGameUI::CharacterMenuParty(CharacterMenuState& state) {
  // Tested before the second key is read, so P does nothing at all where parties are not allowed.
  if (!PartyAllowed(Game)) return MenuStep::kStay;
  PrintMessageNNL("P");
  uint32_t second = WaitInputKey();
  if (second == 'A' && state.character) {
    // The list is passed by address because it is still null at the first add. If the add fails,
    // the menu keeps the character.
    if (UIPartyAddChar(Game, &state.party, state.character)) {
      state.character = nullptr;  // the party owns it now
      UIPartyList(Game, state.party);
      PrintNewLine();
    }
    PressAnyKey();
  } else if (second == 'L' && state.party) {
    UIPartyList(Game, state.party);
    PrintNewLine();
    PressAnyKey();
  } else if (second == 'O' && state.party) {
    UIPartyReorder(Game, state.party);
  } else if (second == 'R' && state.party) {
    CPCObject* removed = nullptr;
    UIPartyRemoveChar(Game, &state.party, &removed);
    // The removed member becomes the current character, and the previous one is deleted to make
    // room. When nobody was removed, the current character stays.
    if (removed) {
      state.DropCharacter();
      state.character = removed;
    }
  } else if (second == 'Z' && state.party) {
    UIPartyStats(Game, state.party);
  }
  return MenuStep::kStay;
}

// The menu still owns the character after saving, so it can be saved again or used to start a
// game.
CGameUI::MenuStep CGameUI::CharacterMenuSave(CharacterMenuState& state) {
  if (!state.character) return MenuStep::kStay;
  if (MainTD) SwitchTD(MainTD);
  UISaveChar(Game, state.character);
  PrintNewLine();
  return MenuStep::kStay;
}

CGameUI::MenuStep CGameUI::CharacterMenuStats(CharacterMenuState& state) {
  if (state.character) DisplayCharStats(Game, state.character);
  return MenuStep::kStay;
}

CGameUI::MenuStep CGameUI::CharacterMenuShowHelp(CharacterMenuState& state) {
  CharacterMenuHelp(state.scenarioID, state.initialMax);
  return MenuStep::kStay;
}
