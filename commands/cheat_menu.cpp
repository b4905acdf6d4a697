// The cheat menu: a command of one to three keys, echoed as its words, run
// on the game, then back to play.
#include "commands/cheat_menu.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "commands/conv_count_tool.h"
#include "data/characters/c_spell_list.h"
#include "data/characters/pc_file.h"
#include "data/characters/pc_morale.h"
#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/decimal_text.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "data/saves/save_dirs.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/files/file_utils.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/utility_benchmarks.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/party/party_list.h"
#include "world/rules.h"

namespace {

// Reads a key and walks a tree of Node tables from kTop: a group prints its echo and waits for the
// next key, a command prints the rest of its words and runs its action. An action receives the
// game and a MenuRun, and leaves its report there if it has one. CGame::CheatMenu then redraws,
// prints an error or shows the prompt according to that report and to RedrawPending, which actions
// set when the map view has changed. The help text is a separate list, so a new command needs both
// a table entry and a help line.
constexpr uint32_t kKeyF1 = 112, kKeyEquals = 187, kKeyMinus = 189;

// What one call of the menu keeps: the command's report and whether the
// command ended the menu early (no redraw, message or prompt).
struct MenuRun {
  // Starts at 1 so that an action with nothing to report counts as a success.
  int result = 1;
  bool early = false;
};

using Action = void (*)(CGame& game, MenuRun& run);

// A key of the grammar: a command (its action) or a group of further keys. A command prints its echo as the end of the
// echo line ("" only ends it, null prints nothing); a group prints it and waits.
struct Node {
  uint32_t key;
  const char* echo;
  // Null for a group. RunKeys looks at children first, so an action on a node with children would
  // not be run.
  Action action = nullptr;
  const Node* children = nullptr;
  size_t count = 0;
};

// The count comes from the array's type, so it follows the table when entries are added. Only the
// array's address is kept, so the table must live as long as the node and be defined before it.
template <size_t N>
constexpr Node Group(uint32_t key, const char* echo, const Node (&children)[N]) {
  return Node{key, echo, nullptr, children, N};
}
// The echo continues the words already on the line: A prints "A", then D prints "NGER DEFENDERS",
// which reads ANGER DEFENDERS.
constexpr Node Do(uint32_t key, const char* echo, Action action) { return Node{key, echo, action}; }

// ---- the commands done here ----

void Toggle(uint8_t* value) { *value = *value ? 0 : 1; }

void LoadMap(CGame& game, MenuRun&) {
  PrintMessage("Load Map");
  PrintMessageNNL("ID? ");
  const int number = DecimalToInt(GetInputString(0));
  // Only the low 16 bits form the map ID, so 0 and 65536 both stop here and load nothing.
  if (!(number & 0xFFFF)) return;
  game.LoadMapByID(static_cast<uint16_t>(number));
}

// The form changes the character as it goes: what a form left unfinished
// changed is put back, and only a finished one sets the values that follow
// from the new ones.
void FullScreenCreation(CGame& game, MenuRun&) {
  CPCObject* pc = game.ActivePC;
  if (pc && pc->Creature && pc->Creature->Def) {
    int16_t attributes[6];
    // The size is that of the local array, six 16-bit values or 12 bytes, and the copy back below
    // uses the same size.
    std::memcpy(attributes, pc->Attributes, sizeof attributes);
    const uint8_t gender = pc->GenderID;
    const uint16_t race = pc->RaceID, classID = pc->ClassID;
    CGClassDef* const klass = pc->Class;
    // The text itself is copied, since a name changed by the form may no longer be found behind
    // the old pointer.
    const std::string name = pc->Creature->Def->Name ? pc->Creature->Def->Name : "";
    // Tells a null name from an empty one, which look alike in the string copy.
    const bool named = pc->Creature->Def->Name != nullptr;
    // Only 1 means a finished form; any other result takes the restoring branch.
    if (game.CreateCharInputFS(pc) == 1) {
      game.CreateCharSetSecStats(pc);
    } else {
      std::memcpy(pc->Attributes, attributes, sizeof attributes);
      pc->GenderID = gender;
      pc->RaceID = race;
      pc->ClassID = classID;
      pc->Class = klass;
      // The definition owns its name, so the old text goes back through SetOwnedString and not by
      // assigning the pointer.
      SetOwnedString(&pc->Creature->Def->Name, named ? name.c_str() : nullptr);
    }
  }
  game.DrawStatusBar();
  game.RedrawAll();
}

void AIOnOff(CGame& game, MenuRun&) {
  Toggle(&game.NPCAIOn);
  PrintMessage("NPC AI: %d", game.NPCAIOn);
}

// The flag belongs to the map's data, so without that data there is nothing to switch. The display
// is told separately, and the redraw follows when the command returns.
void Darkness(CGame& game, MenuRun&) {
  if (!game.MapGameData) return;
  Toggle(&game.MapGameData->Dark);
  game.SetDisplayDarkness(game.MapGameData->Dark);
  game.RedrawPending = 1;
}

void EmptyCSpellBuffer(CGame& game, MenuRun&) {
  if (!game.CSpells) return;
  game.CSpells->SetScript(nullptr);
  game.CSpells->RefID = 0;
}

void Encumbrance(CGame& game, MenuRun&) {
  // Printed before the switch is turned, so the word names the state to come: with encumbrance on
  // it says OFF.
  PrintMessage(game.EncumbranceOn ? "OFF" : "ON");
  Toggle(&game.EncumbranceOn);
}

void EmptyZMEncList(CGame& game, MenuRun&) {
  FreeZMEncList(game.ZMEncInfoList);
  // Cleared at once, because ListZMEncs or a second call would otherwise be handed the freed list.
  game.ZMEncInfoList = nullptr;
}

void ListZMEncs(CGame& game, MenuRun&) { DumpZMEncList(game.ZMEncInfoList); }

void Flags(CGame& game, MenuRun&) {
  if (game.ActivePC) DisplayBList(game.ActivePC->FlagList, 1);
}

// Null when there is no active character, creature or definition; callers have to test it before
// use.
CGCreatureDef* ActiveDef(CGame& game) {
  return game.ActivePC && game.ActivePC->Creature ? game.ActivePC->Creature->Def : nullptr;
}

void InvincibleSaves(CGame& game, MenuRun&) {
  if (CGCreatureDef* def = ActiveDef(game)) {
    for (int16_t& save : def->Saves) save = 1000;
  }
}

void ListPointCMs(CGame& game, MenuRun&) {
  const CPointCounterModList* list = game.ActivePC ? game.ActivePC->PointCMs : nullptr;
  if (!list || !list->Head)
    PrintMessage("None");
  else
    list->DisplayNumbered();
}

// Without a map object the display line says OH and the start position is left out.
void MapInfo(CGame& game, MenuRun&) {
  const CGMap* map = game.MapObject;
  PrintMessage("ID: %d", game.CurrentMapID());
  PrintMessage(map && map->ViewMode == 2 ? "Display: FP" : "Display: OH");
  if (map) PrintMessage("Start: %d %d %s", map->StartX, map->StartY, GetDirName(map->StartFacing));
}

void ClearMorale(CGame& game, MenuRun&) { CPCMorale::Clear(game.ActivePC); }

void NameChange(CGame& game, MenuRun&) {
  PrintMessageNNL("Name? ");
  char* name = nullptr;
  if (!EditInputStringPrefill(&name, nullptr) || !name) return;
  CGCreatureDef* def = ActiveDef(game);
  // "Set failed" covers both a missing definition and a name that could not be stored.
  PrintMessage(def && SetOwnedString(&def->Name, name) ? "Done" : "Set failed");
}

void ClearPointCMs(CGame& game, MenuRun&) {
  if (game.ActivePC && game.ActivePC->PointCMs) game.ActivePC->PointCMs->DeleteAll();
}

void Redraw(CGame& game, MenuRun&) { game.RedrawAll(); }

void Refresh(CGame&, MenuRun&) {
  ARedrawWindow();
  ASendPaint();
}

void RemoveAll(CGame& game, MenuRun& run) { run.result = game.RemoveAllCreatures(); }

// Replaces the stored weight with one measured from the inventory; printing both shows how far the
// two had drifted apart.
void RecalculateWeight(CGame& game, MenuRun&) {
  CPCObject* pc = game.ActivePC;
  if (!pc) return;
  PrintMessage("Current weight: %d", pc->Weight);
  pc->Weight = GetInvWeight(pc->Inventory);
  PrintMessage("New weight: %d", pc->Weight);
}

void AllowSave(CGame& game, MenuRun&) {
  if (game.MapGameData) game.MapGameData->Save = 1;
}

void TextDisplayLines(CGame&, MenuRun&) {
  PrintMessageNNL("How many? ");
  uint16_t count = 0;
  if (!InputU16(&count)) return;
  // The counter is an int that runs down to 1: a count of 3 prints 3, 2, 1, and a count of 0
  // prints nothing.
  for (int left = count; left >= 1; --left) PrintMessage("Amount remaining: %d", left);
}

void Visibility(CGame& game, MenuRun&) {
  Toggle(&game.Visibility);
  game.RedrawPending = 1;
}

void ViewMap(CGame& game, MenuRun& run) {
  if (game.CheatMode == 0) game.CheatMode = 2;  // for this view map only
  run.result = game.OpenViewMap();
  // When the view map opens, the menu leaves without a redraw or prompt of its own; when it fails,
  // the usual error message follows.
  run.early = run.result != 0;
}

void ConvCount(CGame& game, MenuRun& run) { run.result = UIConvCountTool(game.CreatureList, game.CurrentMapID()); }

void ScriptConsole(CGame& game, MenuRun&) { game.console(); }
void PluginConsole(CGame& game, MenuRun&) { game.PluginConsole(); }
void OHBenchmark(CGame& game, MenuRun&) {
  if (game.OHDisplay) game.OHDisplay->UIBenchmark();
}
void FPBenchmark(CGame& game, MenuRun&) {
  if (game.FPDisplay) game.FPDisplay->Benchmark();
}
void Utility(CGame&, MenuRun&) { UtilityBenchmarks(); }

// ---- jumps ----

void JumpTo(CGame& game, int32_t x, int32_t y) {
  game.PartyX = x;
  game.PartyY = y;
  PrintMessage("DBG: Position: %d %d, Facing: %s", game.PartyX, game.PartyY, GetDirName(game.Facing));
  // The party has already been moved at this point, so a failed display move prints an error but
  // does not take the position back.
  if (!game.SetViewPosScreenLock(game.PartyX, game.PartyY)) PrintMessage("ERROR (cheat jump): Display move failed");
  game.RedrawPending = 1;
}
// Integer division picks the middle cell: a map 41 cells wide gives column 20, with 20 cells on
// either side.
void JumpCenter(CGame& g, MenuRun&) { JumpTo(g, g.MapWidth / 2, g.MapHeight / 2); }
void JumpWest(CGame& g, MenuRun&) { JumpTo(g, 0, g.PartyY); }
void JumpNorth(CGame& g, MenuRun&) { JumpTo(g, g.PartyX, 0); }
// Cells count from 0, so the last column is the width less 1: 39 on a map 40 cells wide.
void JumpEast(CGame& g, MenuRun&) { JumpTo(g, g.MapWidth - 1, g.PartyY); }
void JumpSouth(CGame& g, MenuRun&) { JumpTo(g, g.PartyX, g.MapHeight - 1); }

void JumpLevel(CGame& game, bool up) {
  uint16_t target = 0;
  if (game.MapGameData) target = up ? game.MapGameData->UpMap : game.MapGameData->DownMap;
  const CGMapUDBorder* border = game.MapObject ? (up ? game.MapObject->UpBorder : game.MapObject->DownBorder) : nullptr;
  // The link in the map's game data goes first; the map object's border is used only when that
  // link is 0.
  if (!target && border) target = border->Map;
  if (!target) PrintMessage("NOT HERE!");
  if (!game.ChangeMap(target, -1, -1, 0)) PrintMessage("ERROR (cheat jump): Map change failed");
  game.MapEntryTurn = 0;  // the cell's triggers are not held back after a jump
}
void JumpUp(CGame& g, MenuRun&) { JumpLevel(g, true); }
void JumpDown(CGame& g, MenuRun&) { JumpLevel(g, false); }

// ---- party ----

std::string SavePath(const char* name) {
  char path[512] = "";
  BuildFilePath(path, name, GetSaveBaseDir(), sizeof(path));
  return path;
}

// The members past a smaller size leave the party for a list the game frees
// with itself. The active member, or any while the party is split, cannot
// be left out: false, nothing changed.
bool DropMembersPast(CGame& game, int32_t size) {
  CVPList* party = game.PartyList;
  // Slots count from 1, so going from 6 members to 4 looks at slots 5 and 6. This pass only
  // checks, so that a refusal comes before any member has been moved.
  for (int32_t slot = size + 1; slot <= party->GetSize(); ++slot) {
    const void* member = party->Get(slot);
    if (member && (member == game.ActivePC || game.PartySplit)) return false;
  }
  for (int32_t slot = size + 1; slot <= party->GetSize(); ++slot) {
    void* member = party->Get(slot);
    if (!member) continue;
    // The list is made on the first drop and used again for later ones.
    if (!game.DroppedMembers) {
      game.DroppedMembers = new CVPList;
      game.DroppedMembers->Init(4);
    }
    int32_t kept = 0;
    // The member joins this list before its party slot is cleared, so at each moment some list
    // still holds it.
    if (!game.DroppedMembers->AddGrow(&kept, member, 4)) return false;
    party->Set(slot, nullptr);
  }
  return true;
}

void PartyMaxSize(CGame& game, MenuRun& run) {
  PrintMessage("Current max party size: %d", game.PartyMaxSize);
  PrintMessageNNL("New value? ");
  uint8_t size = 0;
  // A cancelled prompt and a size of 0 both leave the party as it is.
  if (!InputByte(&size) || size == 0) return;
  // Only a smaller limit needs the warning; an equal or larger one goes straight on.
  if (size < game.PartyMaxSize) {
    PrintMessage(
        "This will reduce the party size which will cause problems for any existing party members that are beyond the "
        "new limit (including leaking memory).  Any such party members should first be removed or deleted.");
    PrintMessageNNL("Are you sure that you wish to proceed? ");
    if (AskYesNo() != 1) return;
  }
  if (game.PartyList) {
    // Members past the new end must be moved out before Resize, which would otherwise cut off
    // slots that still hold them. A refusal returns here with the old limit in place.
    if (size < game.PartyList->GetSize() && !DropMembersPast(game, size)) {
      run.result = 0;
      return;
    }
    game.PartyList->Resize(size);
  }
  game.PartyMaxSize = size;
  PrintMessage("Done");
}

// Runs character creation and writes the result to a file; the new character joins no party here.
// PartyAddMember can bring it in later from that file.
void PartyCreateCharacter(CGame& game, MenuRun& run) {
  CPCObject* character = nullptr;
  const int made = game.CreateCharacter(&character);
  if (made != 1) {
    // A result of 2 ends the command without counting as an error; other results than 1 and 2 do
    // count.
    if (made != 2) run.result = 0;
    game.RedrawAll();
    PrintNewLine();
    // The pointer can still be null here, which delete accepts.
    delete character;
    return;
  }
  if (!character) {
    run.result = 0;
    return;
  }
  // Comes round again only when overwriting is refused, so another name can be typed. Cancelling
  // the name prompt leaves the loop with nothing saved.
  for (;;) {
    PrintMessageNNL("File? ");
    char* name = nullptr;
    if (!GetInputStringPrefill(&name, nullptr) || !name) break;
    std::string typed = name, path = SavePath(typed.c_str());
    if (FileExists(path.c_str())) {
      PrintMessage("Save to: %s", path.c_str());
      PrintMessageNNL("File exists, overwrite? ");
      if (AskYesNo() != 1) continue;
    }
    if (!SavePC(character, path.c_str(), nullptr)) {
      run.result = 0;
      break;
    }
    // Shows where the file went when the save directory changed the name as typed.
    if (path != typed) PrintMessage("%s", path.c_str());
    PrintMessage("Done");
    break;
  }
  // This function owns the character, so it is freed whether it was saved, failed to save or was
  // given up.
  delete character;
}

void PartyAddMember(CGame& game, MenuRun&) {
  // Without a party, a maximum of 0 means the scenario allows none. A party that already exists
  // passes this test.
  if (!game.PartyList && game.PartyMaxSize == 0) {
    PrintMessage("Party not allowed in this scenario");
    return;
  }
  PrintMessageNNL("File? ");
  char* name = nullptr;
  if (!GetInputStringPrefill(&name, nullptr) || !name) return;
  const std::string path = SavePath(std::string(name).c_str());
  // The new character is loaded as the active one, then handed over.
  CPCObject* active = game.ActivePC;
  // Kept along with the active character and put back after the load, so that the loader's changes
  // to either do not last.
  const uint16_t partyTile = game.PartyTile;
  game.ActivePC = nullptr;
  int read = 0;
  const int made = game.CreatePCFromFile(path.c_str(), nullptr, &read);
  CPCObject* character = game.ActivePC;
  // Both are put back before the result is looked at, so the error paths below have only the new
  // character to clean up.
  game.ActivePC = active;
  game.PartyTile = partyTile;
  // A file that could not be read makes no member (the loader would give a
  // blank character in its place).
  if (!made || !read) {
    // Until Add succeeds the character belongs to this function, so every error path from here on
    // deletes it.
    delete character;
    PrintMessage("ERROR: Failed to load");
    return;
  }
  // A definition with fewer than 1 hit point is refused too, so a character with 0 HP cannot join.
  if (!character || !character->Creature || !character->Creature->Def || character->Creature->Def->HP < 1) {
    delete character;
    PrintMessage("ERROR: Invalid character");
    return;
  }
  // The party is made on first need; whether that worked is told by the list being there
  // afterwards.
  if (!game.PartyList) game.CreateParty();
  if (!game.PartyList) {
    delete character;
    PrintMessage("ERROR: Could not create party");
    return;
  }
  int32_t slot = 0;
  // From a successful Add on, the party holds the character and it must not be deleted here.
  if (!game.PartyList->Add(&slot, character)) {
    delete character;
    PrintMessage("ERROR: Failed to add new char (reached party maximum of %d?)", game.PartyMaxSize);
    return;
  }
  PrintMessageNNL("ID (0 for none)? ");
  uint16_t id = 0;
  // Typing 0 really sets the ID to 0, while a cancelled prompt keeps the one the file brought
  // along.
  if (InputWord(&id))
    character->PCID = id;
  else
    PrintMessage("ID unchanged from %d", character->PCID);
  game.PDispUpdate();
  PrintMessage("Done");
}

// One command works both ways: PartySplit decides whether the party is joined again or a direction
// is asked for. Cancelling the direction prompt leaves the party together.
void PartySplitUnsplit(CGame& game, MenuRun&) {
  if (!game.PartyList) {
    PrintMessage("No party!");
    return;
  }
  if (game.PartySplit) {
    PrintMessage("UNSPLIT");
    game.UnsplitParty();
    game.RedrawAll();
    game.FlashActiveChar();
    return;
  }
  PrintMessageNNL("SPLIT -- ");
  uint8_t direction = 0;
  if (PromptDirCode(&direction)) game.SplitParty(direction);
}

// ---- the cheat commands of the game ----

// A cheat command of the game whose report becomes the menu's result.
template <int (CGame::*Command)()>
void Cmd(CGame& game, MenuRun& run) {
  // Each command given as the template argument yields a plain function of the Action type, so
  // methods of CGame can be put into the tables without a wrapper for each.
  run.result = (game.*Command)();
}

// A command on the object next to the party.
template <uint8_t Action>
void Obj(CGame& game, MenuRun& run) {
  // The code for CheatObj is fixed in the table entry: K runs Obj<2> and so calls CheatObj(2).
  run.result = game.CheatObj(Action);
}

void ListResistances(CGame& game, MenuRun&) {
  const CPCResList* list = game.ActivePC ? game.ActivePC->Resistances : nullptr;
  if (!list || !list->Head)
    PrintMessage("None");
  else
    list->Display();
}

// After a reset the game is a new one: the menu ends without its prompt.
void ResetGame(CGame& game, MenuRun& run) {
  run.result = game.CheatResetGame();
  // Only a report of 1 ends the menu early. After a 0 it carries on as usual and prints the error
  // message.
  run.early = run.result == 1;
}

// The current zoom-map fight counts every enemy as defeated.
void ZoomWin(CGame& game, MenuRun& run) {
  // Set before ZoomAttackResult is called, so that the count is already in place when the result
  // is worked out.
  game.RetreatedCount = game.EncGroup;
  run.result = game.ZoomAttackResult(1);
  run.early = run.result != 0;
}

// ---- the grammar ----

const Node kAnger[] = {
    Do('D', "NGER DEFENDERS", [](CGame& g, MenuRun&) { g.AngerCreatureGroup(0, 0); }),
    Do('I', "I", AIOnOff),
    Do('L', "LLEY, SET", Obj<5>),
    Do('M', "I MOVE TYPE", [](CGame&, MenuRun&) { PrintMessage("NYI"); }),
    Do('N', "NGER NPC", Obj<7>),
    Do('T', "LTER TILE", Cmd<&CGame::CheatAlterTile>),
};
const Node kCreature[] = {Do('I', "REATURE INFO", Obj<1>), Do('O', "ONV COUNT TOOL", ConvCount),
                          Do('S', "REATURE STATS", Obj<0>)};
const Node kEmpty[] = {Do('C', "MPTY CSPELL BUFFER", EmptyCSpellBuffer), Do('N', "NCUMBRANCE", Encumbrance),
                       Do('Z', "MPTY ZM ENC LIST", EmptyZMEncList)};
const Node kInvincible[] = {Do('N', "NVINSIBLE", Cmd<&CGame::CheatInvincible>),
                            Do('P', "MPROVE PC", Cmd<&CGame::CheatRunSuffixScript>),
                            Do('S', "NVINSIBLE PC SAVING THROWS", InvincibleSaves)};
// The arrows are matched by their virtual key codes in the same way as the letters. A key that is
// not in this table gets the answer NONE.
const Node kJump[] = {Do(' ', "CENTER", JumpCenter),
                      Do(win::VK_LEFT, "WEST", JumpWest),
                      Do(win::VK_UP, "NORTH", JumpNorth),
                      Do(win::VK_RIGHT, "EAST", JumpEast),
                      Do(win::VK_DOWN, "SOUTH", JumpSouth),
                      Do('U', "UP", JumpUp),
                      Do('D', "DOWN", JumpDown)};
const Node kList[] = {
    Do('C', "CREATURES", Cmd<&CGame::CheatListCreatures>),
    Do('I', "ITEMS", Cmd<&CGame::CheatListItems>),
    Do('L', "LOCATIONS", Cmd<&CGame::CheatListLocations>),
    Do('P', "POINT COUNTER MODIFIERS", ListPointCMs),
    Do('R', "PC RESISTANCE", ListResistances),
    Do('T', "TRIGGERS", Cmd<&CGame::CheatListTriggers>),
    Do('V', "VEHICLES", Cmd<&CGame::CheatListVehicles>),
    Do('Z', "ZM ENC LIST", ListZMEncs),
};
const Node kMake[] = {Do('C', "CREATURE", Cmd<&CGame::CheatCreateCreature>),
                      Do('I', "ITEM", Cmd<&CGame::CheatCreateItem>), Do('T', "TRIGGER", Cmd<&CGame::CheatPlaceTrigger>),
                      Do('V', "VEHICLE", Cmd<&CGame::CheatCreateVehicle>)};
// Make is a group inside a group, which gives three-key commands: M, A, C prints "M", "AKE " and
// "CREATURE".
const Node kMap[] = {Group('A', "AKE ", kMake), Do('I', "AP INFO", MapInfo), Do('O', "ORALE, CLEAR", ClearMorale)};
const Node kPartyA[] = {Do('A', "ADD MEMBER", PartyAddMember), Do('C', "CREATE CHARACTER", PartyCreateCharacter),
                        Do('M', "MAX SIZE", PartyMaxSize), Do('S', "SPLIT/UNSPLIT", PartySplitUnsplit)};
const Node kParty[] = {Group('A', "ARTY ", kPartyA), Do('M', "OINT COUNTER MOD, CLEAR", ClearPointCMs)};
const Node kRemove[] = {Do('A', "ALL CREATURES", RemoveAll), Do('C', "CREATURE", Obj<3>), Do('I', "ITEM", Obj<8>)};
// The second key need not be the next letter of the word: R then N reads RECALCULATE ENCUMBRANCE.
// What matters is that no key occurs twice in a table.
const Node kR[] = {
    Do('D', "EDRAW", Redraw),
    Do('E', "ESET", ResetGame),
    Do('F', "EFRESH", Refresh),
    Do('L', "ELOAD MAP", Cmd<&CGame::CheatResetMap>),
    Group('M', "EMOVE ", kRemove),
    Do('N', "ECALCULATE ENCUMBRANCE", RecalculateWeight),
    Node{'S', "UN SCRIPT",
         [](CGame& g, MenuRun& run) {
           // CheatMenu has switched automatic pausing off, so the pause setting is restored before
           // the script runs and not only after the command.
           g.RestoreTextPause();
           run.result = g.CheatRunScript();
         }},
    Do('U', "ESURRECT", Cmd<&CGame::CheatHeal>),
};
// The group's echo is just "S", so an entry can finish any word with that letter: S then S reads
// STAT, S then V reads SAVE, ALLOW.
const Node kSet[] = {Do('A', "ET AI", Cmd<&CGame::CheatMoveOptions>),
                     Do('C', "ET CREATURE HP", Obj<6>),
                     Do('F', "ET FLAG", Cmd<&CGame::CheatSetFlag>),
                     Do('I', "ET INVENTORY", Cmd<&CGame::CheatSetInvQty>),
                     Do('L', "ET LIGHT", Cmd<&CGame::CheatLight>),
                     Do('S', "TAT", Cmd<&CGame::CheatSetStat>),
                     Do('V', "AVE, ALLOW", AllowSave),
                     Do('W', "ET WIND", Cmd<&CGame::CheatWind>)};
const Node kText[] = {Do('D', "EXT DISPLAY LINES", TextDisplayLines), Do('E', "ELEPORT", Cmd<&CGame::CheatTeleport>),
                      Do('I', "ILE INFO", Cmd<&CGame::CheatTileInfo>)};
const Node kV[] = {Do('A', "ARIABLES", Cmd<&CGame::CheatGameStateDump>), Do('I', "ISIBILITY", Visibility),
                   Do('M', "IEW MAP", ViewMap)};
const Node kZoom[] = {Do('E', "OOM ENTER", Cmd<&CGame::CheatZoomMap>), Do('W', "OOM WIN", ZoomWin)};

// The digits have a null echo, which leaves the line open for the action: 5 prints its own title
// directly after the "> " prompt. Return only ends the line and does nothing else.
const Node kTop[] = {
    Do(win::VK_RETURN, "", [](CGame&, MenuRun&) {}),
    Do('1', nullptr, Cmd<&CGame::GameBenchmarks>),
    Do('2', nullptr, OHBenchmark),
    Do('3', nullptr, FPBenchmark),
    Do('4', nullptr, Utility),
    Do('5', nullptr, LoadMap),
    Do('6', nullptr, FullScreenCreation),
    Group('A', "A", kAnger),
    Do('B', "BALANCE", Obj<4>),
    Group('C', "C", kCreature),
    Do('D', "DARK", Darkness),
    Group('E', "E", kEmpty),
    Do('F', "FLAGS", Flags),
    Group('I', "I", kInvincible),
    Group('J', "JUMP-", kJump),
    Do('K', "KILL CREATURE", Obj<2>),
    Group('L', "LIST ", kList),
    Group('M', "M", kMap),
    Do('N', "NAME CHANGE", NameChange),
    Group('P', "P", kParty),
    Group('R', "R", kR),
    Group('S', "S", kSet),
    Group('T', "T", kText),
    Group('V', "V", kV),
    Do('X', "EXIT", Cmd<&CGame::CheatExitMap>),
    Group('Z', "Z", kZoom),
    Do(kKeyEquals, "", ScriptConsole),
    Do(kKeyMinus, "", PluginConsole),
};

// Capitals mark the keys to press, so ReD is R then D and RecN is R then N; a question mark stands
// for one more key that picks the kind of object.
const char* const kHelp[] = {
    "*** Cheat Menu ***",
    "AD: Anger defenders",
    "AI: AI on/off",
    "AL: Set ally",
    "AN: Anger NPC",
    "AT: Alter tile",
    "B: Display balance",
    "CI: Display creature info",
    "CO: Conv count tool",
    "CS: Display creature stats",
    "D: Darkness on/off",
    "EC: Empty cspell buffer",
    "EN: Encumbrance on/off",
    "EZ: Empty ZM encounter list",
    "F: Display flags",
    "IN: Invinsible PC",
    "IP: Improve PC",
    "IS: Invinsible PC saving throws",
    "J: Jump to position (arrow for edge or space for center)",
    "K: Kill creature",
    "L?: List creatures, items, locations, triggers, or vehicles",
    "LP: List point counter modifiers",
    "LR: List PC resistance",
    "LZ: List ZM saved encounters",
    "MA?: Make creature, item, vehicle, or trigger",
    "MI: Map info",
    "MO: Morale, clear",
    "N: Name change",
    "PAA: Party add member",
    "PAC: Party create character",
    "PAM: Party, set max size",
    "PAS: Party split/unsplit unrestricted",
    "PM: Point counter modifier list, clear",
    "ReD: Redraw (main display only)",
    "ReF: Refresh (entire screen via draw message)",
    "ReL: Reload map",
    "RecN: Recalculate encumbrance",
    "ResE: Reset game from current point (save, reload defs, reload)",
    "ResU: Resurrect dead PC",
    "RMA: Remove all creatures",
    "RMC: Remove creature",
    "RS: Run script",
    "SA: Set AI",
    "SC: Set creature HP",
    "SF: Set flag",
    "SI: Set inventory",
    "SL: Set light on/off",
    "SS: Set PC stat",
    "SV: Save on (allow save when normally not allowed)",
    "SW: Set wind",
    "TD: Text display lines",
    "TE: Teleport",
    "TI: Tile info",
    "VA: List internal game variables",
    "VI: Visibility on/off",
    "VM: Display view map",
    "X: Exit",
    "ZE: Zoom enter",
    "ZW: Zoom win",
    "1: Benchmarks",
    "2: OH display engine benchmarks",
    "3: FP display engine benchmarks",
    "4: Utility benchmarks/tests",
    "5: Load map (for testing)",
    "6: Run full-screen character creation (for testing)",
    "-: Plugin console",
    "=: Script console",
    "(Return to exit)",
};

// The first match wins, so a second entry with the same key would not be reached. Null means the
// key is not in this table.
const Node* Find(const Node* nodes, size_t count, uint32_t key) {
  for (size_t i = 0; i < count; ++i) {
    if (nodes[i].key == key) return &nodes[i];
  }
  return nullptr;
}

// Walks the keys from the first one down to a command and runs it.
void RunKeys(CGame& game, MenuRun& run, uint32_t key) {
  const Node* nodes = kTop;
  size_t count = std::size(kTop);
  bool inJump = false;
  for (;;) {
    const Node* node = Find(nodes, count, key);
    if (!node) {
      // The result stays at 1 here, so a wrong key gets this message but not the one for a failed
      // command.
      PrintMessage(inJump ? "NONE" : "- INVALID SELECTION");
      return;
    }
    if (node->children) {
      PrintMessageNNL("%s", node->echo);
      // Has to be worked out before nodes moves on to the child table, since the test asks whether
      // the group was found in kTop.
      inJump = nodes == kTop && node->key == 'J';
      nodes = node->children;
      count = node->count;
      key = static_cast<uint32_t>(WaitInputKey());
      // No key ends the walk without running anything, and the menu closes as after a success.
      if (key == 0) return;
      continue;
    }
    if (node->echo) PrintMessage("%s", node->echo);
    if (node->action) node->action(game, run);
    return;
  }
}

}  // namespace

// Reads the first key, lets RunKeys do the command and then tidies up in one place. The return
// value is 1 even when a command failed, since failures are told by a message, and also when
// cheats are not allowed, where nothing is printed.
int CGame::CheatMenu() {
  if (!CheatAllowed) return 1;
  CTextDisplay* td = MainTextDisplay;
  // With automatic pausing off, the long help text is not held up. Both ways out below call
  // RestoreTextPause, and a new early return would have to do so too.
  if (td) td->SetAutoPause(0);
  PrintMessage("CHEAT");
  PrintMessage("Press F1 for cheat help/menu");
  uint32_t key = 0;
  for (;;) {
    PrintMessageNNL("> ");
    key = static_cast<uint32_t>(WaitInputKey());
    // F1 prints the help and asks again; any other key, and also no key, leaves the loop.
    if (key != kKeyF1) break;
    PrintMessage("HELP/MENU");
    for (const char* line : kHelp) PrintMessage("%s", line);
  }
  MenuRun run;
  if (key) RunKeys(*this, run, key);
  // Leaves before the redraw, the error check and the prompt, even if RedrawPending is set.
  if (run.early) {
    RestoreTextPause();
    return 1;
  }
  // Commands such as the jumps and the create commands only set this flag, so the drawing is done
  // here, before the error message and the prompt.
  if (RedrawPending) RedrawAll();
  if (!run.result) PrintMessage("ERROR: Command failed");
  CMDPrompt();
  RestoreTextPause();
  return 1;
}

// As the method itself returns 1 on every path, a 0 from here means that there was no game.
int CheatMenu(CGame* game) { return game ? game->CheatMenu() : 0; }
