// The use command: an item of the inventory, the vehicle the character
// rides, or a thing or place on a neighbouring cell.
#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"
#include "world/rules.h"

namespace {

// These two return an empty string in place of a missing name, so the result can always be passed
// to %s.
const char* DefName(const CGItemDef* def) { return def && def->Name ? def->Name : ""; }
const char* VehicleName(const CGVehicle* v) { return v && v->GetName() ? v->GetName() : ""; }

// How a use ended, for the end step.
struct UseOutcome {
  // Set once the craft stands on the map; the end step then ends the turn without looking at the
  // redraw or zoom cases.
  bool placedVehicle = false;
  bool scriptRefused = false;  // the script ended ERROR or ABORT
};

}  // namespace

namespace {

// Keeps a list from pausing while it prints. Use calls RestoreTextPause again on each path that
// follows, including the early returns.
void PagingOff(CGame* game) {
  if (game->MainTextDisplay) game->MainTextDisplay->SetAutoPause(0);
}

// One use of a map item: its own charges and pieces only (the character
// carries none of it); a used-up item leaves the map.
void UseMapItemCharge(CGame* game, CGItem* item) {
  // Items whose definition does not set UseCharges are never used up.
  if (!item || !item->Def || !item->Def->UseCharges) return;
  if (item->Def->Charges != 0) {
    // With Charges 3, CurCharges 1 and Quantity 2, this use brings the charge to 0, so one piece
    // goes (Quantity 1) and the next piece starts with 3 charges. With CurCharges 2 only the
    // charge would drop, and the function would return on the next line.
    if (item->CurCharges > 0) --item->CurCharges;
    if (item->CurCharges >= 1) return;
    --item->Quantity;
    item->CurCharges = static_cast<int16_t>(item->Def->Charges);
  } else if (item->Quantity > 0) {
    --item->Quantity;
  }
  if (item->Quantity >= 1) return;
  // The item is deleted only after it has been taken off the map, so the map keeps no pointer to
  // it. The caller must not read the item after this function.
  if (game->RemoveItemFromMap(item)) {
    delete item;
    game->RedrawPending = 1;
  }
}

}  // namespace

int CGame::Use(uint8_t mode) {
  if (!GameInPlay) return 1;
  PrintMessageNNL("USE-");
  if (mode > 2) {
    PrintNewLine();
    PrintMessage("ERROR (Use): Invalid mode %d", mode);
    return 0;
  }
  const bool firstPerson = UIControl && UIControl->UIMode == kUIModeFirstPerson;
  int key = 0;
  if (mode == 0) key = WaitInputKey();
  CGItem* item = nullptr;
  bool fromInventory = false;
  if (mode == 1 || key == 'I') {
    PagingOff(this);
    PrintMessage("INVENTORY:");
    PrintMessage("(lists any quantity > 1, charges)");
    // The filter 19 must match the one given to GetPCInvListItem below, or the number typed would
    // pick a different item from the one listed.
    if (ListPCInvItems(4, 19) == 0) {
      PrintMessage("None!");
      RestoreTextPause();
      return CMDPrompt();
    }
    PrintMessageNNL("WHICH? ");
    RestoreTextPause();
    int32_t number = 0;
    // Failed input, 0 and a number without an item all end as "None!".
    item = InputInt(&number) && number != 0 ? GetPCInvListItem(19, number) : nullptr;
    if (!item) {
      PrintMessage("None!");
      return CMDPrompt();
    }
    // Decides later which script of the item runs, how its charge is taken and whether a defending
    // group reacts.
    fromInventory = true;
  } else if (mode == 2 || key == 'V') {
    CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
    if (!vehicle) {
      PrintMessage("-WHAT?");
      return CMDPrompt();
    }
    PagingOff(this);
    PrintMessage("VEHICLE: %s", VehicleName(vehicle));
    PrintMessage("B: Board secondary craft");
    PrintMessage("C: Manage cargo");
    PrintMessage("R: Ready ammo");
    PrintMessage("N: Rename");
    PrintMessageNNL("WHICH? ");
    RestoreTextPause();
    const int choice = WaitInputKey();
    if (choice == 'B') {
      PrintMessage("BOARD");
      // 1 means boarded and ends the turn; 2 and 3 go back to the prompt, 3 with a message;
      // anything else is passed on as a failure.
      const int r = BoardSecondaryCraft(2);
      if (r == 1) {
        PrintMessage("BOARDED");
        return EndPlayerTurn();
      }
      if (r == 2) return CMDPrompt();
      if (r == 3) {
        PrintMessage("BOARD NONE");
        return CMDPrompt();
      }
      return 0;
    }
    if (choice == 'C') {
      PrintMessage("CARGO");
      if (!UseVehicleContainer(vehicle)) return 0;
      return EndPlayerTurn();
    }
    if (choice == 'R') {
      PrintMessage("READY AMMO");
      if (!ReadyVehicleAmmo()) return 0;
      return EndPlayerTurn();
    }
    if (choice == 'N') {
      PrintMessage("RENAME");
      if (vehicle->VName) PrintMessage("Current: %s", vehicle->VName);
      PrintMessage("Default: %s", vehicle->Def && vehicle->Def->Name ? vehicle->Def->Name : "");
      PrintMessageNNL("New (N), default (D), or cancel (other)? ");
      const int answer = WaitInputKey();
      if (answer == 'D') {
        PrintMessage("DEFAULT");
        SetOwnedString(&vehicle->VName, nullptr);
      } else if (answer == 'N') {
        PrintMessage("NEW");
        PrintMessageNNL("Name? ");
        char* text = GetInputString(64);
        if (text && *text) {
          if (!SetOwnedString(&vehicle->VName, text)) return 0;
        } else {
          PrintMessage("Canceled");
        }
      } else {
        PrintMessage("NONE");
      }
      // Each answer ends the turn, even a canceled rename; only a name that could not be stored
      // leaves earlier, with 0.
      return EndPlayerTurn();
    }
    PrintNewLine();
    return CMDPrompt();
  } else {
    int dx = 0, dy = 0;
    uint8_t cancel = 0;
    // In first person only the up arrow and space are accepted, so other keys are turned away
    // before a direction is worked out.
    if (firstPerson && key != win::VK_UP && key != win::VK_SPACE) {
      PrintMessage("NOTHING!");
      return CMDPrompt();
    }
    if (firstPerson)
      GetKeyDirectionFP(&dx, &dy, &cancel, static_cast<uint32_t>(key), Facing);
    else
      GetKeyDirection(&dx, &dy, &cancel, static_cast<uint32_t>(key));
    if (cancel) return CMDPrompt();
    const int32_t tx = PartyX + dx, ty = PartyY + dy;
    QMapEntry* entry = GetQMapEntry(tx, ty, 0, 1);
    // With no vehicle or item on the cell, a use effect there may still answer. It needs a message
    // or a script; with both, the message is printed before the script runs.
    if (!entry) {
      CGEffect* effect = GetCellEffect(tx, ty);
      if (!effect || effect->Type != kEffectUse || (!effect->Message && !effect->HasScript)) {
        PrintMessage("-WHAT?");
        return CMDPrompt();
      }
      if (effect->Message) {
        PrintNewLine();
        PrintMessage("%s", effect->Message);
      }
      UseOutcome outcome;
      if (effect->HasScript) {
        ScriptObjectX = static_cast<int16_t>(tx);
        ScriptObjectY = static_cast<int16_t>(ty);
        // Cleared before the run so that only this script can ask to skip the end of the command.
        SkipCommandEnd = 0;
        // A 0 here means the script could not be run and fails the command. A script that ran but
        // ended in ERROR or ABORT is handled below and merely costs no turn.
        if (!RunScriptByID(effect->ScriptID, 5)) return 0;
        outcome.scriptRefused =
            ScriptEngine.Result == CScriptEngine::ERROR || ScriptEngine.Result == CScriptEngine::ABORT;
      }
      if (SkipCommandEnd) {
        SkipCommandEnd = 0;
        return 1;
      }
      if (outcome.scriptRefused || ZoomAttackOn) {
        if (RedrawPending && !RedrawAll()) return 0;
        CheckPCDeath();
        // GameInPlay is read after CheckPCDeath, so no prompt is printed if the game ended there.
        return GameInPlay ? CMDPrompt() : 1;
      }
      return EndPlayerTurn();
    }
    // More than one entry is stacked on the cell, so the player picks from a list that runs from
    // the top down.
    if (entry->Next != 0) {
      PrintNewLine();
      PagingOff(this);
      QMapEntry* listed[256];
      int count = 0;
      for (uint16_t index = QMap->GetTopIndex(tx, ty); index != 0 && count < 256;) {
        QMapEntry* e = QMap->GetEntry(index, 0, 0);
        if (!e) break;
        // Moves on before the entry is examined, so entries that are not listed cannot stall the
        // walk.
        index = e->Next;
        if (e->Kind == kQMVehicle) {
          CGVehicle* v = GetVehicleByQMapEntry(e);
          if (!v) {
            PrintMessage("-WHAT?");
            RestoreTextPause();
            return CMDPrompt();
          }
          listed[count++] = e;
          PrintMessage("%d: %s", count, VehicleName(v));
        } else if (e->Kind == kQMItem) {
          CGItem* i = GetItemByQMapEntry(e);
          if (!i || !i->Def) {
            PrintMessage("-WHAT?");
            RestoreTextPause();
            return CMDPrompt();
          }
          // An empty item is left out of the list, yet its cover flag below still counts.
          if (i->Quantity != 0) {
            listed[count++] = e;
            PrintMessage("%d: %s", count, DefName(i->Def));
          }
          // A covering item hides whatever lies beneath it. With three entries and the flag on the
          // second, only the first two can be offered.
          if (i->Def->IFlags2 & CGItemDef::kCoverUse) break;
        }
      }
      if (count == 0) {
        PrintMessage("-WHAT?");
        RestoreTextPause();
        return CMDPrompt();
      }
      // A single candidate is used without asking.
      if (count == 1) {
        entry = listed[0];
      } else {
        PrintMessageNNL("Which? ");
        RestoreTextPause();
        int32_t n = 0;
        if (!InputInt(&n) || n < 1 || n > count) {
          PrintMessage("None!");
          return CMDPrompt();
        }
        // The list is numbered from 1 and the array from 0, so answer 2 picks listed[1].
        entry = listed[n - 1];
      }
      RestoreTextPause();
      PrintMessageNNL("USE");
    }
    if (entry->Kind == kQMVehicle) {
      CGVehicle* v = GetVehicleByQMapEntry(entry);
      PrintMessage("-%s", VehicleName(v));
      PrintMessage("CARGO");
      if (!UseVehicleContainer(v)) return 0;
      // Using a vehicle that a group defends angers that group and costs one point of reputation
      // with it; 0 means nobody defends it.
      if (v && v->VDefender != 0) {
        AngerCreatureGroup(v->VDefender, 0);
        ChangeReputation(v->VDefender, -1);
      }
      return EndPlayerTurn();
    }
    item = GetItemByQMapEntry(entry);
    if (!item || !item->Def) {
      PrintMessage("-WHAT?");
      return CMDPrompt();
    }
    PrintMessage("-%s", DefName(item->Def));
    // Of the things lying on the map, only kItemTypeIContainer and kItemTypeScript go on to the
    // item step. The others are refused here with a hint, at no cost of a turn.
    switch (GetItemKind(item)) {
      case kItemTypeDoor: PrintMessage("You must unlock this (use the \"Unlock\" command)"); return CMDPrompt();
      case kItemTypeKey:
      case kItemTypeWeapon:
      case kItemTypeArmor:
      case kItemTypeShield:
      case kItemTypeAmmo:
      case kItemTypeSpell:
      case kItemTypeLight:
      case kItemTypeNegate:
      case kItemTypeView:
      case kItemTypeVehicle: PrintMessage("You must pick this item up before it may be used"); return CMDPrompt();
      case kItemTypeContainer:
        PrintMessage("You must pick up the items this contains (use the \"Get\" command)");
        return CMDPrompt();
      case kItemTypeIContainer:
      case kItemTypeScript: break;
      default: PrintMessage("Not directly usable"); return CMDPrompt();
    }
  }

  // The item step.
  CGItemDef* def = item->Def;
  UseOutcome outcome;
  // True when the use takes a charge and, for a map item, provokes its defenders. It stays false
  // when the item may be gone or its script did not complete.
  bool counted = false;
  // A script that left or loaded a map has freed the item with the old list
  // (counted, since a new list may take the old one's address).
  const uint32_t changesBefore = mapChanges;
  CVPList* itemsBefore = ItemList;
  // Once this returns true, item may point to freed memory and must not be read again.
  auto mapChanged = [&] { return mapChanges != changesBefore || ItemList != itemsBefore; };
  switch (GetItemKind(item)) {
    case kItemTypeKey: PrintMessage("Not directly usable (Use Unlock command)"); return CMDPrompt();
    case kItemTypeWeapon:
    case kItemTypeShield:
    case kItemTypeAmmo: PrintMessage("Not directly usable (Use Ready command)"); return CMDPrompt();
    case kItemTypeArmor: PrintMessage("Not directly usable (Use Wear command)"); return CMDPrompt();
    case kItemTypeSpell: PrintMessage("Not directly usable (Use Cast command)"); return CMDPrompt();
    case kItemTypeLight: PrintMessage("Not directly usable (Use Ignite command)"); return CMDPrompt();
    case kItemTypeNegate: PrintMessage("Not directly usable (Use Negate command)"); return CMDPrompt();
    case kItemTypeView: PrintMessage("Not directly usable (Use View command)"); return CMDPrompt();
    case kItemTypeVehicle: {
      if (firstPerson) {
        PrintMessage("NOT HERE!");
        return CMDPrompt();
      }
      PrintMessageNNL("USE %s WHERE", DefName(def));
      // The craft placed is the very object the item carries, so its state goes with it onto the
      // map.
      auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
      if (!vehicle) {
        PrintMessage("ERROR (Use): Item not applied to inventory");
        return 0;
      }
      int32_t x = 0, y = 0;
      if (!PromptDirectionPos(&x, &y)) return CMDPrompt();
      PrintNewLine();
      // Checked before anything changes, so a blocked cell leaves the craft in the item and costs
      // no turn.
      if (IsMoveBlocked(vehicle->Def ? vehicle->Def->TCap : 0, x, y)) {
        PrintMessage("NOT HERE!");
        return CMDPrompt();
      }
      if (!PlaceVehicle(vehicle, x, y)) {
        PrintMessage("ERROR (Use): Could not place vehicle");
        return 0;
      }
      // The placed craft no longer belongs to the item. The link is cut before the charge step,
      // which may use the item up.
      item->Contents = nullptr;
      item->ContentsKind = 0;
      RedrawPending = 1;
      outcome.placedVehicle = true;
      counted = true;
      break;
    }
    case kItemTypeIContainer:
      if (!UseItemContainer(item, nullptr)) return 0;
      // If using the container changed the map, the item may have gone with it, so no charge is
      // taken.
      counted = !mapChanged();
      break;
    case kItemTypeScript: {
      if ((def->IFlags & CGItemDef::kNoDark) && Darkness) {
        PrintMessage("It is too dark!");
        return CMDPrompt();
      }
      uint16_t script = 0;
      if (fromInventory) {
        script = def->IScript;
        // A carried item runs IScript. One that has only GScript works from the ground, so the
        // player is told to set it down.
        if (script == 0) {
          if (def->GScript == 0) {
            PrintMessage("ERROR (Use): No script defined for script item");
            return 0;
          }
          PrintMessage("You must set this item down before it may be used");
          return CMDPrompt();
        }
      } else {
        // On the map, the item's own RefID2 goes before the definition when RefType is 3. With
        // RefID2 12 and GScript 5, script 12 runs; with RefID2 0, script 5 does.
        script = item->RefType == 3 && item->RefID2 ? item->RefID2 : def->GScript;
        if (script == 0) {
          if (def->IScript != 0) {
            PrintMessage("You must pick this item up before it may be used");
            return CMDPrompt();
          }
          PrintMessage("%s", GetSHMSGText(1));
          // Only the message is shown and nothing is counted, but the end step still follows.
          break;
        }
      }
      ScriptObject.Set(ScriptObjectKind::Item, item);
      ScriptObjectX = item->X;
      ScriptObjectY = item->Y;
      // A nonzero BParam on the item overrides the one in its definition. SFlag is set back to 0
      // right after the run so that the value does not reach a later script.
      SFlag = item->BParam ? item->BParam : def->BParam;
      SkipCommandEnd = 0;
      const int ran = RunScriptByID(script, 5);
      SFlag = 0;
      // The slot owns nothing, and a used-up item may leave the map below.
      ScriptObject.Clear();
      if (!ran) return 0;
      // Must come before the switch, which writes to the item.
      if (mapChanged()) break;
      // NORM marks the item used and counts the use. ERROR and ABORT take no charge and no turn.
      // TRM takes no charge but goes on to the normal end step. Other results, such as INC, count
      // without the mark.
      switch (ScriptEngine.Result) {
        case CScriptEngine::NORM:
          item->ItemFlags |= CGItem::kUsed;
          counted = true;
          break;
        case CScriptEngine::ERROR:
        case CScriptEngine::ABORT: outcome.scriptRefused = true; break;
        case CScriptEngine::TRM: break;
        default: counted = true; break;
      }
      break;
    }
    default: PrintMessage("Not directly usable "); return CMDPrompt();
  }
  if (counted) {
    // Read before the charge is taken, since UseMapItemCharge may delete the item. Carried items
    // give 0, so using them provokes nobody.
    const uint8_t group = fromInventory ? 0 : item->IDefender;
    if (fromInventory)
      UseItemCharge(item);
    else
      UseMapItemCharge(this, item);
    if (group != 0) {
      AngerCreatureGroup(group, 0);
      ChangeReputation(group, -1);
    }
  }

  // The end step.
  if (SkipCommandEnd) {
    // Reset so that the next command ends normally; this one returns with neither a prompt nor an
    // end of turn.
    SkipCommandEnd = 0;
    return 1;
  }
  // Tested before the zoom case, so placing a craft ends the turn even while ZoomAttackOn is set.
  if (outcome.placedVehicle) return EndPlayerTurn();
  if (outcome.scriptRefused || ZoomAttackOn) {
    // This path goes back to the prompt instead of ending the turn, so a redraw that the use left
    // pending is done here.
    if (RedrawPending && !RedrawAll()) return 0;
    CheckPCDeath();
    return GameInPlay ? CMDPrompt() : 1;
  }
  return EndPlayerTurn();
}
