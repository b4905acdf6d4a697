// The cheat commands that put things into the game: an invincible
// character with a supply of every counted item, a creature, item, vehicle
// or trigger at the party's cell, and scripts run by number, name, file or
// key.
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "script/script_file.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

// Asks for a definition ID, a name or a key and turns it into objects at the party's cell or into
// a script run. Most scripts go through LoadScriptFP and RunLoaded, which frees them after the
// run, while the suffix command hands a file name to RunScriptByFile. A cancelled ID or file
// prompt returns 1, and 0 is for work that failed, which the cheat menu reports as an error.
// Commands that add an object set RedrawPending and leave the drawing to the menu.
constexpr int32_t kCheatSupply = 10000;

// The callers add in 64 bits and clamp here, so a large value stops at the limit instead of
// wrapping: 2147480000 + 10000 gives 2147483647.
int32_t Saturated(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v); }

// Runs a loaded script and frees it; 0 when there is none or the run fails
// (a failed run's script is freed all the same: nothing else holds it).
int RunLoaded(CGame& game, CLoadedScript* script) {
  const int ok = game.RunScript(script);
  FreeScript(script);
  return ok;
}

// An empty result stands for a path that could not be built; callers turn it into a null script
// without calling the loader.
std::string DataFile(uint16_t scenario, const std::string& name) {
  char path[512] = "";
  if (!BuildDataPath(path, sizeof(path), scenario, name.c_str())) return "";
  return path;
}

}  // namespace

// Changes the active creature first, then runs script-chtinv.dat with encumbrance off. When that
// script cannot be loaded, CheatGiveFlaggedItems fills the inventory instead and its report is
// returned.
int CGame::CheatInvincible() {
  const uint8_t encumbrance = EncumbranceOn;
  PrintMessage("Invinsible mode set");
  CGCreature* creature = GetActiveCreature();
  // These three values live in the definition, so they need one; CurHP belongs to the creature
  // itself and is set even without a definition.
  if (creature && creature->Def) {
    creature->Def->AC = kCheatSupply;
    creature->Def->AB = kCheatSupply;
    creature->Def->Damage[2] = kCheatSupply;
  }
  if (creature) creature->CurHP = kCheatSupply;
  EncumbranceOn = 0;
  const std::string path = DataFile(ScenarioNum, "script-chtinv.dat");
  CLoadedScript* script = path.empty() ? nullptr : LoadScriptFP(path.c_str(), ScenarioNum);
  if (!script) {
    PrintMessage("Invinsible: No script");
    return CheatGiveFlaggedItems();
  }
  if (!RunLoaded(*this, script)) return 0;
  DrawStatusBar();
  EncumbranceOn = encumbrance;
  if (EncumbranceOn && ActivePC) {
    // What the script gave is carried on top of the old limit.
    ActivePC->Weight = GetInvWeight(ActivePC->Inventory);
    // Weight has to be measured anew before this sum. With a limit of 500 and a new weight of
    // 12000 the limit becomes 12500, which leaves 500 to spare.
    ActivePC->MaxWeight = Saturated(static_cast<int64_t>(ActivePC->MaxWeight) + ActivePC->Weight);
  }
  return 1;
}

// Walks the definitions by their IDs, which start at 1, and skips empty records and items without
// the gettable flag. Only a missing definition list is a failure; with no active inventory there
// is nothing to fill and the report is 1.
int CGame::CheatGiveFlaggedItems() {
  if (!ItemDefs) return 0;
  CGInventory* inventory = ActivePC ? ActivePC->Inventory : nullptr;
  if (!inventory) return 1;
  const int32_t size = ItemDefs->GetSize();
  for (int32_t id = 1; id <= size; ++id) {
    const auto* def = RecordAt<CGItemDef>(ItemDefs, id);
    if (!def || !(def->IFlags & CGItemDef::kGettable)) continue;
    CGItem* item = inventory->GetOrCreate(static_cast<uint16_t>(id), static_cast<uint16_t>(id));
    if (!item) continue;
    ApplyIncInvItem(item, 0, 0, nullptr);
    // Adds to what the entry holds by now, so a quantity of 25 becomes 10025.
    item->Quantity = Saturated(static_cast<int64_t>(item->Quantity) + kCheatSupply);
  }
  return 1;
}

// The script's own outcome is not passed on: the command reports 1 whether or not the file ran.
int CGame::CheatRunSuffixScript() {
  PrintMessageNNL("Suffix? ");
  const int key = InputKeyEcho();
  PrintNewLine();
  const char suffix = key ? GetPrintableChar(key) : '\0';
  // A key without a printable character names no file either.
  if (key == 0 || suffix == '\0') {
    PrintMessage("Canceled");
    return 1;
  }
  // The longest name is 18 characters, as in script-chtipcA.dat, so it fits with its terminator.
  char name[32];
  snprintf(name, sizeof(name), "script-chtipc%c.dat", suffix);
  RunScriptByFile(name, 0);
  return 1;
}

int CGame::CheatCreateCreature() {
  PrintMessageNNL("Definition ID? ");
  int32_t id = 0;
  if (!InputInt(&id)) return 1;
  if (!CreateApplyCreature(static_cast<uint16_t>(id), static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY), 0))
    return 0;
  // CheatMenu looks at this flag after the command returns and redraws once.
  RedrawPending = 1;
  return 1;
}

// The item is placed before the quantity is asked for, so cancelling that second prompt leaves one
// item on the map and does not take it back.
int CGame::CheatCreateItem() {
  PrintMessageNNL("Definition ID? ");
  int32_t id = 0;
  if (!InputInt(&id)) {
    PrintMessage("None (aborted)");
    return 1;
  }
  CGItem* item = CreateApplyItem(static_cast<uint16_t>(id), static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY));
  if (!item) return 0;
  const CGItemDef* def = item->Def;
  item->Quantity = 1;
  // Containers, items that are not gettable and items without a definition keep the quantity of 1
  // and raise no prompt.
  if (def && def->Type != kItemTypeContainer && def->Type != kItemTypeIContainer &&
      (def->IFlags & CGItemDef::kGettable)) {
    PrintMessageNNL("Quantity? ");
    int32_t quantity = 0;
    if (InputInt(&quantity)) {
      item->Quantity = quantity;
    } else {
      PrintMessage("Using default of 1");
    }
  }
  RedrawPending = 1;
  return 1;
}

int CGame::CheatCreateVehicle() {
  PrintMessageNNL("Definition ID? ");
  int32_t id = 0;
  if (!InputInt(&id)) return 1;
  if (!CreateApplyVehicle(static_cast<uint16_t>(id), static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY)))
    return 0;
  RedrawPending = 1;
  return 1;
}

// The map is checked after the prompt; without a QMap the command fails, otherwise the report is
// that of SetTriggerRect.
int CGame::CheatPlaceTrigger() {
  PrintMessageNNL("Definition ID? ");
  int32_t id = 0;
  if (!InputInt(&id)) return 1;
  if (!QMap) return 0;
  return QMap->SetTriggerRect(static_cast<uint16_t>(id), PartyX, PartyY, -1, -1);
}

// Only S goes round the loop again, so the SFLAG can be set before a script is picked. The other
// listed keys settle a path and leave the loop, and an unlisted key cancels with 1.
int CGame::CheatRunScript() {
  std::string path;
  for (;;) {
    PrintMessage("I: By ID (script[ID].dat");
    PrintMessage("F: By filename (starting from CWD)");
    PrintMessage("N: By name (script-[NAME].dat)");
    PrintMessage("T: Test script (script-test.dat)");
    PrintMessage("S: Set SFLAG");
    const int key = WaitInputKey();
    if (key == 'S') {
      PrintMessageNNL("ID? ");
      int32_t value = 0;
      if (InputInt(&value)) {
        // 254 is the highest value taken; 255 is refused although it would fit the byte.
        if (value < 0 || value > 254) {
          PrintMessage("ERROR (RunScript): Invalid SFLAG value %d", value);
          return 0;
        }
        SFlag = static_cast<uint8_t>(value);
      }
      continue;
    }
    if (key == 'F') {
      PrintMessageNNL("Filename? ");
      char* typed = nullptr;
      if (!GetInputStringPrefill(&typed, nullptr) || !typed) return 1;
      path = typed;  // as typed, from the working directory
    } else if (key == 'I') {
      PrintMessageNNL("ID? ");
      int32_t id = 0;
      if (!InputInt(&id)) return 1;
      // ID 12 gives script12.dat, with no hyphen, unlike the named scripts.
      path = DataFile(ScenarioNum, "script" + std::to_string(id) + ".dat");
    } else if (key == 'N') {
      PrintMessageNNL("Name? ");
      char* typed = nullptr;
      if (!GetInputStringPrefill(&typed, nullptr) || !typed) return 1;
      path = DataFile(ScenarioNum, std::string("script-") + typed + ".dat");
    } else if (key == 'T') {
      path = DataFile(ScenarioNum, "script-test.dat");
    } else {
      return 1;
    }
    break;
  }
  // An empty path is reported in the same way as a file that does not load.
  CLoadedScript* script = path.empty() ? nullptr : LoadScriptFP(path.c_str(), ScenarioNum);
  if (!script) {
    PrintMessage("ERROR (RunScript): Could not load script");
    return 0;
  }
  return RunLoaded(*this, script);
}
