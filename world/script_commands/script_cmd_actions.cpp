// The scripts' actions for the player: moving, letting turns pass, winning,
// looking at the script's creature, the view map, readying and wearing
// items, a store, picking up what lies on a cell and choosing an amount.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "display/m_display.h"
#include "framework/debug.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

// The item types and definition flags readying and wearing go by.
enum : uint16_t { kWeaponType = 6, kArmourType = 7, kShieldType = 8, kAmmoType = 9 };
// These are bits tested in IFlags, apart from the item's Type, so one definition can be readied as
// a weapon or worn whatever its own type is.
enum : uint8_t { kReadyAsWeapon = 0x02, kWearable = 0x04 };

// The pause between the turns a script lets pass.
constexpr uint32_t kPassPauseMs = 250;

// Gives the definition of an item the active character holds, or null when there is no active
// character, no inventory, no item list, no entry for the ID or a quantity below 1. An entry left
// at quantity 0 therefore counts as not held.
CGItemDef* HeldDef(const CGame& game, uint16_t id) {
  const CGInventory* inventory = game.ActivePC ? game.ActivePC->Inventory : nullptr;
  const CGItem* item = inventory && inventory->Items ? inventory->GetByID(id) : nullptr;
  return item && item->Quantity > 0 ? item->Def : nullptr;
}

// Turns a missing definition or name into an empty string, so the result can go straight to a %s.
const char* ItemDefName(const CGItemDef* def) { return def && def->Name ? def->Name : ""; }

}  // namespace

int CGame::ScriptCmdWin(CScriptEngine*, CScriptCommand*) {
  Won = 1;
  return 1;
}

// Moves the party one cell by a direction word. Without -SIMPLE the step is left to MovePartyStep;
// with it the command changes the party position, view and last move itself. Either way the active
// character's creature is brought to the party's cell afterwards.
int CGame::ScriptCmdMove(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Move")) return ScriptCommandFail(engine);
  bool simple = false;
  bool noTrigger = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-SIMPLE")) {
      simple = true;
    } else if (ScriptArgIs(line, i, "-NOTRIG")) {
      noTrigger = true;
    } else {
      return ScriptInvalidOption(engine, "Move", line->GetArg(i));
    }
  }
  // A null argument becomes an empty word, which matches no direction and ends in the error below
  // instead of in strcmp.
  const char* word = line->GetArg(0) ? line->GetArg(0) : "";
  int32_t dx = 0, dy = 0;
  // BACK must match in full and is tested first; the compass words go by their first letter alone,
  // so N and NORTH mean the same.
  if (strcmp(word, "BACK") == 0) {
    // Against the last step (its facing plus one): none, no move.
    switch (LastMoveKind) {
      // The last step went north, so going back is one cell south; likewise kind 2, a step east,
      // gives dx = -1.
      case 1: dy = 1; break;
      case 2: dx = -1; break;
      case 3: dy = -1; break;
      case 4: dx = 1; break;
      default: break;
    }
  } else if (word[0] == 'N') {
    dy = -1;
  } else if (word[0] == 'E') {
    dx = 1;
  } else if (word[0] == 'S') {
    dy = 1;
  } else if (word[0] == 'W') {
    dx = -1;
  } else {
    PrintMessage("SCRIPT ERROR (Move): Invalid direction %s", word);
    return ScriptCommandFail(engine);
  }
  // BACK without an earlier step leaves both deltas 0: no move is tried and nothing fails, but the
  // creature and the trigger flag below are still set.
  if (dx != 0 || dy != 0) {
    if (!simple) {
      const int moved = MovePartyStep(dx, dy);
      if (moved == 0) {
        PrintMessage("SCRIPT ERROR (Move): Could not move to %d %d", dx, dy);
        return ScriptCommandFail(engine);
      }
      // A result of 3 ends the command as incomplete, without an error line; only 0 counts as a
      // failure.
      if (moved == 3) return ScriptCommandIncomplete(engine);
    } else {
      const int32_t x = PartyX + dx, y = PartyY + dy;
      // A simple step does not go past the map's edge and does not ask the border rules: it ends
      // as incomplete with the party where it was.
      if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return ScriptCommandIncomplete(engine);
      const int32_t cellX = LockCellX + dx, cellY = LockCellY + dy;
      // On a locked screen the party's view cell moves while the view stays put, as long as the
      // new cell is in view. With LockLastColumn 10, a step east from column 9 only sets LockCellX
      // to 10; the next one would give 11 and moves the view instead.
      if (ScreenLocked && cellX >= 0 && cellX <= LockLastColumn && cellY >= 0 && cellY <= LockLastRow) {
        LockCellX = static_cast<int8_t>(cellX);
        LockCellY = static_cast<int8_t>(cellY);
      } else {
        // The view moves before PartyX and PartyY are stored, so a refused view position fails the
        // command with the party's position unchanged.
        if (!SetViewPosition(x, y)) {
          PrintMessage("SCRIPT ERROR (Move): Could not move to %d %d", dx, dy);
          return ScriptCommandFail(engine);
        }
        int centreX = 0, centreY = 0;
        // After the view has moved, the party stands at its centre, so the lock cell must be taken
        // anew or the next step would be measured from a stale cell.
        if (ScreenLocked && OHDisplay && OHDisplay->GetCentreCell(&centreX, &centreY)) {
          LockCellX = static_cast<int8_t>(centreX);
          LockCellY = static_cast<int8_t>(centreY);
        }
      }
      PartyX = x;
      PartyY = y;
      // Stored as facing plus one so that 0 can mean no step yet. A BACK made this way is itself a
      // step: after a move east it goes west, and a second BACK goes east again.
      LastMoveKind = static_cast<uint8_t>(DeltaToFacing(dx, dy) + 1);
      RedrawPending = 1;
    }
  }
  // The creature keeps its own copy of the position, so it is set from the party's after either
  // kind of move.
  if (ActivePC && ActivePC->Creature) {
    ActivePC->Creature->X = static_cast<int16_t>(PartyX);
    ActivePC->Creature->Y = static_cast<int16_t>(PartyY);
    ActivePC->Creature->ObjFacing = Facing;
  }
  TriggerScriptFlag = noTrigger ? 0 : 1;
  return 1;
}

// Ends 1 to 31 turns, one when no count is given. Leaving the game or asking to quit cuts the rest
// short, and the command still succeeds.
int CGame::ScriptCmdPass(CScriptEngine* engine, CScriptCommand* line) {
  const int32_t turns = line->ArgCount > 0 ? ScriptArgInt(line, 0) : 1;
  if (turns < 1 || turns > 31) {
    PrintMessage("SCRIPT ERROR (Pass): Argument out of range (%d)", turns);
    return ScriptCommandFail(engine);
  }
  for (int32_t turn = 0; turn < turns && GameInPlay; ++turn) {
    // The pause falls between turns, not before the first: 3 turns make 2 pauses, 500 ms in all.
    if (turn > 0) {
      ASleep(kPassPauseMs);
      // Quitting may be requested during the sleep, so it is tested before another turn is ended.
      if (gQuitRequested) break;
    }
    EndOfTurn();
  }
  return 1;
}

// Options act in the order they are written, so -ITAG and -POWER have an effect only on a -VERIFY
// that comes after them.
int CGame::ScriptCmdView(CScriptEngine* engine, CScriptCommand* line) {
  const char* tag = nullptr;
  uint8_t power = 0;
  for (int i = 0; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-ITAG")) {
      // The option and its value need i + 2 arguments in all: an -ITAG at index 0 needs at least
      // 2.
      if (!CheckScriptArgs(line, i + 2, "View", "-ITAG")) return ScriptCommandFail(engine);
      tag = line->GetArg(++i);
      // The tag may be written with a leading '!', which has to go before strtol reads the number.
      if (tag && tag[0] == '!') ++tag;
    } else if (ScriptArgIs(line, i, "-POWER")) {
      if (!CheckScriptArgs(line, i + 2, "View", "-POWER")) return ScriptCommandFail(engine);
      power = ScriptArgU8(line, ++i);
    } else if (ScriptArgIs(line, i, "-VERIFY")) {
      const bool available = IsViewMapAvailable();
      // The map's NoVM is the power it takes to view it: with NoVM 2 the default power 0 is too
      // weak, while 2 is enough. A view map that is not available at all prints no message.
      const bool tooWeak = available && MapGameData && MapGameData->NoVM > power;
      if (!available || tooWeak) {
        if (tooWeak) PrintMessage("NOT HERE!");
        if (tag) {
          const uint16_t id = static_cast<uint16_t>(strtol(tag, nullptr, 10));
          if (!engine->GotoID(id)) {
            PrintMessage("SCRIPT ERROR (View): Invalid tag %s", tag);
            return ScriptCommandFail(engine);
          }
        }
      }
    } else if (ScriptArgIs(line, i, "-VIEW")) {
      if (!OpenViewMap()) return ScriptCommandFail(engine);
      SkipCommandEnd = 1;
    } else if (ScriptArgIs(line, i, "-DONE")) {
      if (!CloseViewMap()) return ScriptCommandFail(engine);
    } else if (ScriptArgIs(line, i, "-REDRAW")) {
      if (!RedrawViewMap()) return ScriptCommandFail(engine);
    } else {
      return ScriptInvalidOption(engine, "View", line->GetArg(i));
    }
  }
  return 1;
}

// Prints the look text of the script's creature, the NPC's own text before that of its creature
// definition. No creature or no text prints nothing and is not an error.
int CGame::ScriptCmdLook(CScriptEngine*, CScriptCommand*) {
  const CGCreature* creature = ScriptTarget;
  if (!creature) return 1;
  const char* look = nullptr;
  if (creature->NPCDef && creature->NPCDef->Look) look = creature->NPCDef->Look;
  if (!look && creature->Def) look = creature->Def->Look;
  if (look) PrintMessage("[%s]", look);
  return 1;
}

// Works out an item definition and the type to ready it as, then hands both to DoReady. NW, NS and
// NA name the type alone and leave the definition null, as an ID of 0 does for the weapon type.
int CGame::ScriptCmdReady(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Ready")) return ScriptCommandFail(engine);
  CGItemDef* def = nullptr;
  uint8_t type;
  if (ScriptArgIs(line, 0, "NW")) {
    type = kWeaponType;
  } else if (ScriptArgIs(line, 0, "NS")) {
    type = kShieldType;
  } else if (ScriptArgIs(line, 0, "NA")) {
    type = kAmmoType;
  } else if (const uint16_t id = ScriptArgU16(line, 0)) {
    def = HeldDef(*this, id);
    // An item the character does not hold is passed over quietly, so a script need not check
    // first.
    if (!def) return 1;
    // The weapon test comes first, so a shield whose flags include kReadyAsWeapon is readied as a
    // weapon, not as a shield.
    if (def->Type == kWeaponType || (def->IFlags & kReadyAsWeapon)) {
      type = kWeaponType;
    } else if (def->Type == kShieldType || def->Type == kAmmoType) {
      type = static_cast<uint8_t>(def->Type);
    } else {
      return 1;
    }
  } else {
    type = kWeaponType;
  }
  if (!DoReady(def, type)) {
    PrintMessage("SCRIPT ERROR (Ready): Failed");
    return ScriptCommandFail(engine);
  }
  return 1;
}

// An ID of 0 passes a null definition to DoWear. An item that is not held, or is neither armour
// nor flagged as wearable, leaves the command done without any change.
int CGame::ScriptCmdWear(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Wear")) return ScriptCommandFail(engine);
  CGItemDef* def = nullptr;
  if (const uint16_t id = ScriptArgU16(line, 0)) {
    def = HeldDef(*this, id);
    if (!def || (def->Type != kArmourType && !(def->IFlags & kWearable))) return 1;
  }
  if (!DoWear(def)) {
    PrintMessage("SCRIPT ERROR (Wear): Failed");
    return ScriptCommandFail(engine);
  }
  return 1;
}

// Opens the store with the ID in the first argument, with the script's creature as the other
// party. Mode stays 0 without an option, and of several options the last one counts.
int CGame::ScriptCmdBuy(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Buy")) return ScriptCommandFail(engine);
  uint8_t mode = 0;
  for (int i = 1; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-BUY")) {
      mode = 1;
    } else if (ScriptArgIs(line, i, "-SELL")) {
      mode = 2;
    } else {
      return ScriptInvalidOption(engine, "Buy", line->GetArg(i));
    }
  }
  if (!DoStore(ScriptArgU16(line, 0), ScriptTarget, mode)) return ScriptCommandFail(engine);
  DrawStatusBar();
  return 1;
}

// Asks for a number after an optional prompt. A positive amount goes to ScriptValue2; no input,
// zero or a negative number jumps to the ID in the first argument and leaves ScriptValue2 as it
// was.
int CGame::ScriptCmdSelectAmount(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SelectAmount")) return ScriptCommandFail(engine);
  if (line->ArgCount > 1 && line->GetArg(1)) PrintMessageNNL("%s", line->GetArg(1));
  int32_t amount = 0;
  if (InputInt(&amount) && amount > 0) {
    ScriptValue2 = static_cast<uint32_t>(amount);
    return 1;
  }
  return ScriptJumpID(engine, ScriptArgU16(line, 0), "SelectAmount");
}

// Picks up the item or vehicle on a cell, the party's own unless -POS names another, and adds it
// to the matching inventory stack. Finding nothing or being over the limits ends as incomplete; a
// lookup or removal that goes wrong prints an error and fails.
int CGame::ScriptCmdGet(CScriptEngine* engine, CScriptCommand* line) {
  int32_t x = PartyX, y = PartyY;
  for (int i = 0; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-POS")) return ScriptInvalidOption(engine, "Get", line->GetArg(i));
    if (!CheckScriptArgs(line, i + 3, "Get", "-POS")) return ScriptCommandFail(engine);
    x = ScriptArgInt(line, i + 1);
    y = ScriptArgInt(line, i + 2);
    // Steps over the two coordinates; the loop's own increment then passes the option.
    i += 2;
  }
  // A cell off the grid holds nothing to pick up.
  QMapEntry* entry = x >= 0 && y >= 0 && x < MapWidth && y < MapHeight ? GetQMapEntry(x, y, 0, 0) : nullptr;
  if (!entry) {
    DebugPrintNoPrefix("DBG (Get): Nothing to get");
    return ScriptCommandIncomplete(engine);
  }
  if (entry->Kind == kQMItem) {
    CGItem* item = GetItemByQMapEntry(entry);
    if (!item) {
      PrintMessage("SCRIPT ERROR (Get): Could not get item object");
      return ScriptCommandFail(engine);
    }
    const char* name = ItemDefName(item->Def);
    CGItem* stack = GetInvItemObj(item->DefID);
    if (!stack) {
      PrintMessage("SCRIPT ERROR (Get): Could not get inventory object for %s", name);
      return ScriptCommandFail(engine);
    }
    // The stack keeps one set of contents: a second would be lost, so the
    // item stays where it lies, as it does over the limits.
    if (item->Quantity < 1 || OverMaxInvItem(stack, item->Quantity) != 0 || (item->Contents && stack->Contents)) {
      return ScriptCommandIncomplete(engine);
    }
    // Contents may be cast to a vehicle only when ContentsKind says so. A vehicle goes into the
    // stack through ApplyIncInvItem, other contents through SetContents below.
    auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
    if (!ApplyIncInvItem(stack, item->Quantity, item->CurCharges, vehicle)) {
      PrintMessage("SCRIPT ERROR (Get): Could not apply inventory object for %s", name);
      return ScriptCommandFail(engine);
    }
    if (item->Contents && !vehicle) stack->SetContents(item->ContentsKind, item->Contents);
    // The stack holds the contents from here on, so the item must let go of them before it is
    // deleted.
    item->Contents = nullptr;
    item->ContentsKind = 0;
    // The slot at ObjID is emptied further down, so it has to hold this very item; otherwise
    // another record would be lost.
    if (RecordAt<CGItem>(ItemList, item->ObjID) != item) {
      PrintMessage("SCRIPT ERROR (Get): Could not remove item object from list for %s", name);
      return ScriptCommandFail(engine);
    }
    // Off the cell first: an item that stays in the cell must stay listed.
    int depth = -1;
    if (!QMap->RemoveEntry(&depth, x, y, entry, 1)) {
      PrintMessage("SCRIPT ERROR (Get): Could not remove item object from map for %s", name);
      return ScriptCommandFail(engine);
    }
    // Depth 0 means the entry lay on top, where its removal changes what the cell shows; one from
    // deeper down needs no refresh.
    if (depth == 0) RefreshOverlayCell(x, y);
    // The slot is emptied before the delete, so that the list does not keep a pointer to a freed
    // item.
    ItemList->Set(item->ObjID, nullptr);
    // The script's own item is gone with it: later commands see none.
    if (ScriptObject.Get<CGItem>(ScriptObjectKind::Item) == item) ScriptObject.Clear();
    delete item;
  } else if (entry->Kind == kQMVehicle) {
    CGVehicle* vehicle = GetVehicleByQMapEntry(entry);
    // An ItemDef of 0 means the vehicle has no item form, so there is no stack it could go to.
    if (!vehicle || !vehicle->Def || vehicle->Def->ItemDef == 0) {
      PrintMessage("SCRIPT ERROR (Get): Could not get vehicle object");
      return ScriptCommandFail(engine);
    }
    const char* name = vehicle->GetName() ? vehicle->GetName() : "";
    CGItem* stack = GetInvItemObj(vehicle->Def->ItemDef);
    if (!stack) {
      PrintMessage("SCRIPT ERROR (Get): Could not get inventory object for %s", name);
      return ScriptCommandFail(engine);
    }
    if (OverMaxInvItem(stack, 1) != 0) return ScriptCommandIncomplete(engine);
    // Tested before the stack is changed, so a mismatch leaves both the inventory and the map as
    // they were.
    if (RecordAt<CGVehicle>(VehicleList, vehicle->ObjID) != vehicle) {
      PrintMessage("SCRIPT ERROR (Get): Could not remove vehicle object from list for %s", name);
      return ScriptCommandFail(engine);
    }
    if (!ApplyIncInvItem(stack, 1, 0, vehicle)) {
      PrintMessage("SCRIPT ERROR (Get): Could not apply inventory object for %s", name);
      return ScriptCommandFail(engine);
    }
    if (!QMap->RemoveTop(x, y)) {
      // The map keeps the vehicle: the stack gives it back.
      stack->Contents = nullptr;
      stack->ContentsKind = 0;
      SubInvItemQty(stack, 1);
      PrintMessage("SCRIPT ERROR (Get): Could not remove vehicle object from map for %s", name);
      return ScriptCommandFail(engine);
    }
    RefreshOverlayCell(x, y);
    // Only the list lets go of the vehicle. Unlike an item it is not deleted, as the stack now
    // carries it as contents.
    VehicleList->Set(vehicle->ObjID, nullptr);
  } else {
    PrintMessage("SCRIPT ERROR (Get): Invalid type %d", entry->Kind);
    return ScriptCommandFail(engine);
  }
  RedrawPending = 1;
  return 1;
}
