// The cheat menu: a command of one to three keys, echoed as its words, run
// on the game, then back to play.
#include "commands/cheat_menu.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "commands/cheat_commands_standin.h"
#include "commands/conv_count_tool.h"
#include "data/c_spell_list.h"
#include "data/decimal_text.h"
#include "data/g_map.h"
#include "data/inventory.h"
#include "data/map_game_data.h"
#include "data/object_defs.h"
#include "data/pc_file.h"
#include "data/pc_morale.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "data/point_counter_mods.h"
#include "data/save_dirs.h"
#include "data/zm_enc_list.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/b_list.h"
#include "framework/file_utils.h"
#include "framework/messages.h"
#include "framework/os_window.h"
#include "framework/text_display.h"
#include "framework/utility_benchmarks.h"
#include "framework/vp_list.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

constexpr uint32_t kKeyF1 = 112, kKeyEquals = 187, kKeyMinus = 189;

// What one call of the menu keeps: the command's report and whether the
// command ended the menu early (no redraw, message or prompt).
struct MenuRun {
  int result = 1;
  bool early = false;
};

using Action = void (*)(CGame& game, MenuRun& run);

// A key of the grammar: a command (an action, or a stand-in's name) or a
// group of further keys. A command prints its echo as the end of the echo
// line ("" only ends it, null prints nothing); a group prints it and waits.
struct Node {
  uint32_t key;
  const char* echo;
  Action action = nullptr;
  const char* standIn = nullptr;  // the report of a command not written yet
  const Node* children = nullptr;
  size_t count = 0;
};

template <size_t N>
constexpr Node Group(uint32_t key, const char* echo, const Node (&children)[N]) {
  return Node{key, echo, nullptr, nullptr, children, N};
}
constexpr Node Do(uint32_t key, const char* echo, Action action) { return Node{key, echo, action}; }
constexpr Node Later(uint32_t key, const char* echo, const char* name) { return Node{key, echo, nullptr, name}; }

// ---- the commands done here ----

void Toggle(uint8_t* value) { *value = *value ? 0 : 1; }

void LoadMap(CGame& game, MenuRun&) {
  PrintMessage("Load Map");
  PrintMessageNNL("ID? ");
  const int number = DecimalToInt(GetInputString(0));
  if (!(number & 0xFFFF)) return;
  game.LoadMapByID(static_cast<uint16_t>(number));
}

void FullScreenCreation(CGame& game, MenuRun&) {
  if (game.ActivePC && game.CreateCharInputFS(game.ActivePC)) game.CreateCharSetSecStats(game.ActivePC);
  game.DrawStatusBar();
  game.RedrawAll();
}

void AIOnOff(CGame& game, MenuRun&) {
  Toggle(&game.NPCAIOn);
  PrintMessage("NPC AI: %d", game.NPCAIOn);
}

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
  PrintMessage(game.EncumbranceOn ? "OFF" : "ON");
  Toggle(&game.EncumbranceOn);
}

void EmptyZMEncList(CGame& game, MenuRun&) {
  FreeZMEncList(game.ZMEncInfoList);
  game.ZMEncInfoList = nullptr;
}

void ListZMEncs(CGame& game, MenuRun&) { DumpZMEncList(game.ZMEncInfoList); }

void Flags(CGame& game, MenuRun&) {
  if (game.ActivePC) DisplayBList(game.ActivePC->FlagList, 1);
}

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
  for (int left = count; left >= 1; --left) PrintMessage("Amount remaining: %d", left);
}

void Visibility(CGame& game, MenuRun&) {
  Toggle(&game.Visibility);
  game.RedrawPending = 1;
}

void ViewMap(CGame& game, MenuRun& run) {
  if (game.CheatMode == 0) game.CheatMode = 2;  // for this view map only
  run.result = game.OpenViewMap();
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
  if (!game.SetViewPosScreenLock(game.PartyX, game.PartyY)) PrintMessage("ERROR (cheat jump): Display move failed");
  game.RedrawPending = 1;
}
void JumpCenter(CGame& g, MenuRun&) { JumpTo(g, g.MapWidth / 2, g.MapHeight / 2); }
void JumpWest(CGame& g, MenuRun&) { JumpTo(g, 0, g.PartyY); }
void JumpNorth(CGame& g, MenuRun&) { JumpTo(g, g.PartyX, 0); }
void JumpEast(CGame& g, MenuRun&) { JumpTo(g, g.MapWidth - 1, g.PartyY); }
void JumpSouth(CGame& g, MenuRun&) { JumpTo(g, g.PartyX, g.MapHeight - 1); }

void JumpLevel(CGame& game, bool up) {
  uint16_t target = 0;
  if (game.MapGameData) target = up ? game.MapGameData->UpMap : game.MapGameData->DownMap;
  const CGMapUDBorder* border = game.MapObject ? (up ? game.MapObject->UpBorder : game.MapObject->DownBorder) : nullptr;
  if (!target && border) target = border->Map;
  if (!target) PrintMessage("NOT HERE!");
  if (!game.ChangeMap(target, -1, -1, 0)) PrintMessage("ERROR (cheat jump): Map change failed");
}
void JumpUp(CGame& g, MenuRun&) { JumpLevel(g, true); }
void JumpDown(CGame& g, MenuRun&) { JumpLevel(g, false); }

// ---- party ----

std::string SavePath(const char* name) {
  char path[512] = "";
  BuildFilePath(path, name, GetSaveBaseDir(), sizeof(path));
  return path;
}

void PartyMaxSize(CGame& game, MenuRun&) {
  PrintMessage("Current max party size: %d", game.PartyMaxSize);
  PrintMessageNNL("New value? ");
  uint8_t size = 0;
  if (!InputByte(&size) || size == 0) return;
  if (size < game.PartyMaxSize) {
    PrintMessage(
        "This will reduce the party size which will cause problems for any existing party members that are beyond the "
        "new limit (including leaking memory).  Any such party members should first be removed or deleted.");
    PrintMessageNNL("Are you sure that you wish to proceed? ");
    if (AskYesNo() != 1) return;
  }
  if (game.PartyList) game.PartyList->Resize(size);
  game.PartyMaxSize = size;
  PrintMessage("Done");
}

void PartyCreateCharacter(CGame& game, MenuRun& run) {
  CPCObject* character = nullptr;
  const int made = game.CreateCharacter(&character);
  if (made != 1) {
    if (made != 2) run.result = 0;
    game.RedrawAll();
    PrintNewLine();
    delete character;
    return;
  }
  if (!character) {
    run.result = 0;
    return;
  }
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
    if (path != typed) PrintMessage("%s", path.c_str());
    PrintMessage("Done");
    break;
  }
  delete character;
}

// ---- the grammar ----

const Node kAnger[] = {
    Do('D', "NGER DEFENDERS", [](CGame& g, MenuRun&) { g.AngerCreatureGroup(0, 0); }),
    Do('I', "I", AIOnOff),
    Later('L', "LLEY, SET", "CheatObj ALLY"),
    Do('M', "I MOVE TYPE", [](CGame&, MenuRun&) { PrintMessage("NYI"); }),
    Later('N', "NGER NPC", "CheatObj ANGER"),
    Later('T', "LTER TILE", "CheatAlterTile"),
};
const Node kCreature[] = {Later('I', "REATURE INFO", "CheatObj INFO"), Do('O', "ONV COUNT TOOL", ConvCount),
                          Later('S', "REATURE STATS", "CheatObj STATS")};
const Node kEmpty[] = {Do('C', "MPTY CSPELL BUFFER", EmptyCSpellBuffer), Do('N', "NCUMBRANCE", Encumbrance),
                       Do('Z', "MPTY ZM ENC LIST", EmptyZMEncList)};
const Node kInvincible[] = {Later('N', "NVINSIBLE", "CheatInvincible"), Later('P', "MPROVE PC", "CheatRunSuffixScript"),
                            Do('S', "NVINSIBLE PC SAVING THROWS", InvincibleSaves)};
const Node kJump[] = {Do(' ', "CENTER", JumpCenter),
                      Do(win::VK_LEFT, "WEST", JumpWest),
                      Do(win::VK_UP, "NORTH", JumpNorth),
                      Do(win::VK_RIGHT, "EAST", JumpEast),
                      Do(win::VK_DOWN, "SOUTH", JumpSouth),
                      Do('U', "UP", JumpUp),
                      Do('D', "DOWN", JumpDown)};
const Node kList[] = {
    Later('C', "CREATURES", "CheatListCreatures"),      Later('I', "ITEMS", "CheatListItems"),
    Later('L', "LOCATIONS", "CheatListLocations"),      Do('P', "POINT COUNTER MODIFIERS", ListPointCMs),
    Later('R', "PC RESISTANCE", "CPCResList::Display"), Later('T', "TRIGGERS", "CheatListTriggers"),
    Later('V', "VEHICLES", "CheatListVehicles"),        Do('Z', "ZM ENC LIST", ListZMEncs),
};
const Node kMake[] = {Later('C', "CREATURE", "CheatCreateCreature"), Later('I', "ITEM", "CheatCreateItem"),
                      Later('T', "TRIGGER", "CheatPlaceTrigger"), Later('V', "VEHICLE", "CheatCreateVehicle")};
const Node kMap[] = {Group('A', "AKE ", kMake), Do('I', "AP INFO", MapInfo), Do('O', "ORALE, CLEAR", ClearMorale)};
const Node kPartyA[] = {Later('A', "ADD MEMBER", "Party add member"), Do('C', "CREATE CHARACTER", PartyCreateCharacter),
                        Do('M', "MAX SIZE", PartyMaxSize), Later('S', "SPLIT/UNSPLIT", "Party split/unsplit")};
const Node kParty[] = {Group('A', "ARTY ", kPartyA), Do('M', "OINT COUNTER MOD, CLEAR", ClearPointCMs)};
const Node kRemove[] = {Do('A', "ALL CREATURES", RemoveAll), Later('C', "CREATURE", "CheatObj REMOVE creature"),
                        Later('I', "ITEM", "CheatObj REMOVE item")};
const Node kR[] = {
    Do('D', "EDRAW", Redraw),
    Later('E', "ESET", "CheatResetGame"),
    Do('F', "EFRESH", Refresh),
    Later('L', "ELOAD MAP", "CheatResetMap"),
    Group('M', "EMOVE ", kRemove),
    Do('N', "ECALCULATE ENCUMBRANCE", RecalculateWeight),
    Node{'S', "UN SCRIPT",
         [](CGame& g, MenuRun& run) {
           g.RestoreTextPause();
           run.result = CheatStandIn(&g, "CheatRunScript");
         }},
    Later('U', "ESURRECT", "CheatHeal"),
};
const Node kSet[] = {Later('A', "ET AI", "CheatMoveOptions"), Later('C', "ET CREATURE HP", "CheatObj HP"),
                     Later('F', "ET FLAG", "CheatSetFlag"),   Later('I', "ET INVENTORY", "CheatSetInvQty"),
                     Later('L', "ET LIGHT", "CheatLight"),    Later('S', "TAT", "CheatSetStat"),
                     Do('V', "AVE, ALLOW", AllowSave),        Later('W', "ET WIND", "CheatWind")};
const Node kText[] = {Do('D', "EXT DISPLAY LINES", TextDisplayLines), Later('E', "ELEPORT", "CheatTeleport"),
                      Later('I', "ILE INFO", "CheatTileInfo")};
const Node kV[] = {Later('A', "ARIABLES", "CheatGameStateDump"), Do('I', "ISIBILITY", Visibility),
                   Do('M', "IEW MAP", ViewMap)};
const Node kZoom[] = {Later('E', "OOM ENTER", "CheatZoomMap"), Later('W', "OOM WIN", "ZoomAttackResult")};

const Node kTop[] = {
    Do(win::VK_RETURN, "", [](CGame&, MenuRun&) {}),
    Later('1', nullptr, "GameBenchmarks"),
    Do('2', nullptr, OHBenchmark),
    Do('3', nullptr, FPBenchmark),
    Do('4', nullptr, Utility),
    Do('5', nullptr, LoadMap),
    Do('6', nullptr, FullScreenCreation),
    Group('A', "A", kAnger),
    Later('B', "BALANCE", "CheatObj BALANCE"),
    Group('C', "C", kCreature),
    Do('D', "DARK", Darkness),
    Group('E', "E", kEmpty),
    Do('F', "FLAGS", Flags),
    Group('I', "I", kInvincible),
    Group('J', "JUMP-", kJump),
    Later('K', "KILL CREATURE", "CheatObj KILL"),
    Group('L', "LIST ", kList),
    Group('M', "M", kMap),
    Do('N', "NAME CHANGE", NameChange),
    Group('P', "P", kParty),
    Group('R', "R", kR),
    Group('S', "S", kSet),
    Group('T', "T", kText),
    Group('V', "V", kV),
    Later('X', "EXIT", "CheatExitMap"),
    Group('Z', "Z", kZoom),
    Do(kKeyEquals, "", ScriptConsole),
    Do(kKeyMinus, "", PluginConsole),
};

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
      PrintMessage(inJump ? "NONE" : "- INVALID SELECTION");
      return;
    }
    if (node->children) {
      PrintMessageNNL("%s", node->echo);
      inJump = nodes == kTop && node->key == 'J';
      nodes = node->children;
      count = node->count;
      key = static_cast<uint32_t>(WaitInputKey());
      if (key == 0) return;
      continue;
    }
    if (node->echo) PrintMessage("%s", node->echo);
    if (node->action) {
      node->action(game, run);
    } else {
      run.result = CheatStandIn(&game, node->standIn);
    }
    return;
  }
}

}  // namespace

int CGame::CheatMenu() {
  if (!CheatAllowed) return 1;
  CTextDisplay* td = MainTextDisplay;
  if (td) td->SetAutoPause(0);
  PrintMessage("CHEAT");
  PrintMessage("Press F1 for cheat help/menu");
  uint32_t key = 0;
  for (;;) {
    PrintMessageNNL("> ");
    key = static_cast<uint32_t>(WaitInputKey());
    if (key != kKeyF1) break;
    PrintMessage("HELP/MENU");
    for (const char* line : kHelp) PrintMessage("%s", line);
  }
  MenuRun run;
  if (key) RunKeys(*this, run, key);
  if (run.early) {
    RestoreTextPause();
    return 1;
  }
  if (RedrawPending) RedrawAll();
  if (!run.result) PrintMessage("ERROR: Command failed");
  CMDPrompt();
  RestoreTextPause();
  return 1;
}

int CheatMenu(CGame* game) { return game ? game->CheatMenu() : 0; }
