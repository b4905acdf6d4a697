// The player's item commands: get, drop, ready, wear, ignite and negate time.
#include <climits>
#include <cstdlib>

#include "data/characters/class_def.h"
#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

// An empty text stands in for a missing definition or name, so the result can go straight to "%s".
const char* DefName(const CGItemDef* def) { return def && def->Name ? def->Name : ""; }

// A typed count: false for an empty line; a count past 32 bits is INT32_MAX
// (the whole stack, for every caller that caps it).
bool ReadCount(int64_t* value) {
  char* text = GetInputString(32);
  if (!text || !*text) return false;
  // An overlong number becomes the largest 64-bit value and is then capped. Text without digits
  // gives 0 and still returns true, so the caller has to refuse values below 1 itself.
  const long long n = std::strtoll(text, nullptr, 10);
  *value = n > INT32_MAX ? INT32_MAX : n;
  return true;
}

const char* SecurityWord(uint8_t security) {
  // 0 is read as 25 and so answers "Unsafe". 101 and 102 are marks of their own and must be tested
  // before the ranges: 10 is "Extremely unsafe", 60 "Unsafe", 75 to 100 "Somewhat safe", above 102
  // no word.
  if (security == 0) security = 25;
  if (security == 102) return "Completely unsafe";
  if (security == 101) return "Completely safe";
  if (security > 102) return "";
  if (security < 25) return "Extremely unsafe";
  if (security < 75) return "Unsafe";
  return "Somewhat safe";
}

}  // namespace

int CGame::GetCmd() {
  if (!GameInPlay) return 1;
  PrintMessageNNL("GET ");
  QMapEntry* entry = GetQMapEntry(PartyX, PartyY, 0, 0);
  if (!entry) {
    // A cell with nothing lying on it may still answer: a get effect with a message prints it and
    // uses up the turn.
    CGEffect* effect = GetCellEffect(PartyX, PartyY);
    if (effect && effect->Type == kEffectGet && effect->Message) {
      PrintNewLine();
      PrintMessage("%s", effect->Message);
      return EndPlayerTurn();
    }
    PrintMessage("WHAT?");
    return CMDPrompt();
  }
  if (entry->Next != 0) {
    PrintNewLine();
    // depth counts every entry walked, listed only the printed ones. The printed number is thus
    // the position in the cell's chain and may have gaps: if the second of three entries is an
    // item of quantity 0, the player sees 1 and 3.
    int listed = 0, depth = 0;
    QMapEntry* only = nullptr;
    for (uint16_t index = QMap->GetTopIndex(PartyX, PartyY); index != 0;) {
      QMapEntry* e = QMap->GetEntry(index, 0, 0);
      if (!e) break;
      ++depth;
      if (e->Kind == kQMVehicle) {
        CGVehicle* v = GetVehicleByQMapEntry(e);
        if (!v) {
          PrintMessage("WHAT?");
          return CMDPrompt();
        }
        PrintMessage("%d: %s", depth, v->GetName() ? v->GetName() : "");
        ++listed;
        only = e;
      } else if (e->Kind == kQMItem) {
        CGItem* i = GetItemByQMapEntry(e);
        if (!i || !i->Def) {
          PrintMessage("WHAT?");
          return CMDPrompt();
        }
        if (i->Quantity != 0) {
          if (i->Quantity == 1)
            PrintMessage("%d: %s", depth, DefName(i->Def));
          else
            PrintMessage("%d: %d %s", depth, i->Quantity, DefName(i->Def));
          ++listed;
          only = e;
        }
      }
      index = e->Next;
    }
    if (listed == 0) {
      PrintMessage("WHAT?");
      return CMDPrompt();
    }
    // A single candidate is taken without a question, even when other entries lie above it.
    if (listed == 1) {
      entry = only;
    } else {
      PrintMessageNNL("Which? ");
      int32_t n = 0;
      // The limit is depth, not listed, because the typed number is a position in the chain.
      if (!InputInt(&n) || n < 1 || n > depth) {
        PrintMessage("None!");
        return CMDPrompt();
      }
      uint16_t index = QMap->GetTopIndex(PartyX, PartyY);
      // Follows n - 1 links from the top entry, so 3 takes two steps.
      for (int k = 1; k < n && index != 0; ++k) index = QMap->GetEntry(index, 0, 0)->Next;
      entry = QMap->GetEntry(index, 0, 0);
    }
    PrintMessageNNL("GET ");
  }
  if (entry && entry->Kind == kQMVehicle) return GetVehicleAsItem(GetVehicleByQMapEntry(entry));
  CGItem* item = GetItemByQMapEntry(entry);
  if (!item || !item->Def) {
    PrintMessage("WHAT?");
    return CMDPrompt();
  }
  CGItemDef* def = item->Def;
  // A script that left or loaded a map has freed the item with the old list
  // (counted, since a new list may take the old one's address).
  const uint32_t changesBefore = mapChanges;
  CVPList* itemsBefore = ItemList;
  auto mapChanged = [&] { return mapChanges != changesBefore || ItemList != itemsBefore; };
  bool remove = false;
  if (def->Type == kItemTypeContainer) {
    if (Verbosity == 1)
      PrintMessage("%s!", DefName(def));
    else
      PrintMessage("%s", DefName(def));
    const int r = PreprocessGetContainer(item);
    // 0 is a failure and 4 returns to the prompt without using the turn. After 6, or once the map
    // has changed, the item must not be touched again. With 1 or 5 the container stays and gives
    // no treasure here; any other answer hands out the treasure and removes it.
    if (r == 0) return 0;
    if (r == 4) return CMDPrompt();
    if (r == 6 || mapChanged()) return EndPlayerTurn();
    if (r != 1 && r != 5) {
      if (!GiveContainerTreasure(item)) return 0;
      remove = true;
    }
  } else if (def->Type == kItemTypeIContainer) {
    PrintMessage("from %s", DefName(def));
    // This kind of container is used where it stands, so remove stays false and it is left on the
    // map.
    if (!UseItemContainer(item, nullptr)) return 0;
    if (mapChanged()) return EndPlayerTurn();
  } else {
    if (!(def->IFlags & CGItemDef::kGettable)) {
      PrintMessage("WHAT?");
      return CMDPrompt();
    }
    PrintMessage("%d %s", item->Quantity, DefName(def));
    CGItem* stack = GetInvItemObj(def->DefID);
    if (!stack) return CMDPrompt();
    if (item->Quantity < 1) return EndPlayerTurn();
    // excess is the part the inventory can't take. Of 10 pieces with an excess of 4, 6 are added
    // and 4 stay on the map; if nothing fits, the turn ends here, before any defender is angered.
    const int32_t excess = OverMaxInvItem(stack, item->Quantity);
    if (excess >= item->Quantity) return EndPlayerTurn();
    auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
    // When a part stays behind, the pieces taken get the definition's full charges and the item on
    // the map keeps its current ones; when all are taken, the current charges go along.
    const int16_t charges = excess > 0 ? static_cast<int16_t>(def->Charges) : item->CurCharges;
    if (!ApplyIncInvItem(stack, item->Quantity - excess, charges, vehicle)) return CMDPrompt();
    if (vehicle) {
      // The vehicle was handed over with the call above, so the item on the map lets go of it
      // before it may be deleted.
      item->Contents = nullptr;
      item->ContentsKind = 0;
    }
    if (excess > 0)
      item->Quantity = excess;
    else
      remove = true;
    UpdateSBItemField(stack);
  }
  // Taking something that has a defender angers that group and costs a point of reputation. It
  // must come before the removal, which frees the item.
  if (item->IDefender != 0) {
    AngerCreatureGroup(item->IDefender, 0);
    ChangeReputation(item->IDefender, -1);
  }
  if (remove) {
    // The item is taken out of the map's records before it is deleted, or they would still point
    // to freed memory; if that fails, it is kept.
    if (!RemoveItemFromMap(item)) return 0;
    delete item;
    RedrawPending = 1;
  }
  return EndPlayerTurn();
}

int CGame::DropCmd() {
  if (!GameInPlay) return 1;
  PrintMessage("DROP");
  if (ItemPlaceBlocked(PartyX, PartyY)) {
    PrintMessage("Not here!");
    return CMDPrompt();
  }
  // The pause stays off for the menu only and is restored before the answer is read; there is no
  // return in between.
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  PrintMessage("0: None");
  ListPCInvItems(3, 0);
  // Without map data the area is treated like one that isn't saved.
  if (!MapGameData || MapGameData->Save == 0) {
    PrintMessage("Beware!  Anything dropped here will be lost if you leave!");
  } else {
    PrintMessage("Area security: %s", SecurityWord(MapGameData->Security));
  }
  PrintMessageNNL("WHICH? ");
  RestoreTextPause();
  int32_t number = 0;
  CGItem* stack = InputInt(&number) ? GetPCInvListItem(0, number) : nullptr;
  if (!stack) {
    PrintMessage("None!");
    return CMDPrompt();
  }
  int32_t amount = 1;
  if (stack->Quantity > 1) {
    PrintMessageNNL("You own %d; drop how many? ", stack->Quantity);
    int64_t asked = 0;
    if (!ReadCount(&asked) || asked < 1) {
      PrintMessage("None!");
      return CMDPrompt();
    }
    // Compared in 64 bits before narrowing: with 7 owned, typing 20 drops 7.
    amount = asked > stack->Quantity ? stack->Quantity : static_cast<int32_t>(asked);
  }
  // Only dropping the whole stack is refused for equipped items; of 3 pieces, 2 may go because one
  // remains for the character.
  if (amount >= stack->Quantity && IsItemEquipped(stack, ActivePC)) {
    PrintMessage("In use!  You may not drop this item.");
    return CMDPrompt();
  }
  // The map item is created before the inventory is reduced, so a failure here loses nothing.
  CGItem* dropped = CreateApplyItem(stack->DefID, static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY));
  if (!dropped) return 0;
  dropped->Quantity = amount;
  // The charges are divided while the stack still has its old quantity and the dropped item
  // already has its own.
  TransferItemCharges(stack, dropped);
  dropped->ItemFlags |= CGItem::kSecCheck;
  DecInvItemQty(stack, amount);
  UpdateSBItemField(stack);
  RedrawPending = 1;
  return EndPlayerTurn();
}

namespace {

// The number typed after an equipment menu; false for an empty answer.
bool ReadChoice(CGame* game, int32_t* number) {
  // Ready, WearCmd and IgniteCmd switch the automatic pause off before their menus and rely on
  // this call to restore it.
  game->RestoreTextPause();
  return InputInt(number) != 0;
}

// The item definition the player picked as number of the kind: by the
// scenario's definitions when byDefinition (it must be owned), else by the
// inventory list. Null when none was found; the refusal is printed.
CGItemDef* PickEquipDef(CGame* game, uint8_t kind, int32_t number, bool byDefinition, const char* verb) {
  // The character is used without a null check, so callers must have tested ActivePC.
  CPCObject* pc = game->ActivePC;
  CGItemDef* def = nullptr;
  if (byDefinition) {
    // Here the number counts the scenario's definitions, not what the character carries, so
    // ownership needs a test of its own; a number from the inventory list implies it.
    def = game->GetItemDefByKind(kind, number);
    if (!def) {
      PrintMessage("None!");
      return nullptr;
    }
    if (GetInvItemQty(pc->Inventory, def->DefID) == 0) {
      PrintMessage("None owned!");
      return nullptr;
    }
  } else {
    CGItem* stack = game->GetPCInvListItem(kind, number);
    def = stack ? stack->Def : nullptr;
    if (!def) {
      PrintMessage("Aborted!");
      return nullptr;
    }
  }
  // A character without a class may use any item type.
  if (pc->Class && !pc->Class->IsItemTypeAllowed(def->IType)) {
    PrintMessage("You may not %s that item", verb);
    return nullptr;
  }
  return def;
}

}  // namespace

int CGame::Ready() {
  if (!GameInPlay) return 1;
  PrintMessage(EquipType == 1 ? "READY:" : "READY WEAPON:");
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  // The same StrReady decides below how the typed number is read. Menu and look-up must agree, or
  // a number would pick a different item from the one shown.
  if (!StrReady) {
    PrintMessage(EquipType == 1 ? "0: Unready" : "0: Hands");
    ListPCInvItems(1, 20);
    PrintMessageNNL("? ");
  } else {
    PrintMessageLines(StrReady);
  }
  int32_t number = 0;
  if (!ReadChoice(this, &number)) return CMDPrompt();
  CPCObject* pc = ActivePC;
  if (!pc) return 0;
  // A null definition tells DoReady to empty the slot. Slot 6 with "Hands" is what remains for the
  // choice 0 when nothing, or only a weapon, is readied.
  CGItemDef* def = nullptr;
  uint8_t slot = 6;
  const char* name = "Hands";
  if (number != 0) {
    def = PickEquipDef(this, 20, number, StrReady, "ready");
    if (!def) return CMDPrompt();
    // The weapon flag is tested before the type, so an item that has it goes into slot 6 whatever
    // its type says.
    if (def->IFlags & CGItemDef::kWeapon) {
      slot = 6;
    } else if (def->Type == kItemTypeShield) {
      slot = 8;
    } else if (def->Type == kItemTypeAmmo) {
      slot = 9;
    } else {
      PrintMessage("ERROR (Ready): Invalid type for item def %d", def->DefID);
      return 0;
    }
    name = DefName(def);
  } else {
    // The player is asked only when more than one thing is readied: weapon and shield give 2 and
    // bring up the menu, a shield alone is put away at once.
    const int readied = (pc->Weapon ? 1 : 0) + (pc->Shield ? 1 : 0) + (pc->Ammo ? 1 : 0);
    if (readied > 1) {
      PrintMessage("Unready:");
      if (pc->Weapon) PrintMessage("W: Weapon");
      if (pc->Shield) PrintMessage("S: Shield");
      if (pc->Ammo) PrintMessage("A: Ammo");
      PrintMessageNNL("Which? ");
      const int key = WaitInputKey();
      // A key counts only if its slot is in use; any other key cancels without using the turn.
      if (key == 'W' && pc->Weapon) {
        PrintMessage("WEAPON");
        slot = 6;
      } else if (key == 'S' && pc->Shield) {
        PrintMessage("SHIELD");
        slot = 8;
      } else if (key == 'A' && pc->Ammo) {
        PrintMessage("AMMO");
        slot = 9;
      } else {
        PrintMessage("NONE!");
        return CMDPrompt();
      }
    } else if (pc->Shield) {
      slot = 8;
    } else if (pc->Ammo) {
      slot = 9;
    }
    name = slot == 8 ? "No shield" : slot == 9 ? "No ammo" : "Hands";
  }
  if (!DoReady(def, slot)) return 0;
  PrintMessage("%s ready.", name);
  // With ZoomAttackOn set, readying goes back to the prompt instead of ending the turn; wearing
  // armor ends it in both cases.
  return ZoomAttackOn ? CMDPrompt() : EndPlayerTurn();
}

int CGame::WearCmd() {
  if (!GameInPlay) return 1;
  PrintMessage("WEAR ARMOR:");
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  if (!StrWear) {
    PrintMessage("0: Skin");
    ListPCInvItems(1, 7);
    PrintMessageNNL("? ");
  } else {
    PrintMessageLines(StrWear);
  }
  int32_t number = 0;
  if (!ReadChoice(this, &number)) return CMDPrompt();
  CPCObject* pc = ActivePC;
  if (!pc) return 0;
  CGItemDef* def = nullptr;
  const char* name = "Skin";
  if (number != 0) {
    def = PickEquipDef(this, 7, number, StrWear, "wear");
    if (!def) return CMDPrompt();
    name = DefName(def);
  }
  // A null definition, from the choice 0, takes the armor off.
  if (!DoWear(def)) return 0;
  PrintMessage("%s worn.", name);
  return EndPlayerTurn();
}

int CGame::IgniteCmd() {
  if (!GameInPlay) return 1;
  if (LightPoints != 0) {
    PrintMessage("IGNITE");
    PrintMessageNNL(
        "You already have an active light source (remaining: %d).  Are you sure you want to activate "
        "another? ",
        LightPoints);
    if (!AskYesNo()) return CMDPrompt();
  }
  CGInventory* inventory = ActivePC ? ActivePC->Inventory : nullptr;
  uint8_t multiple = 0;
  CGItem* item = nullptr;
  // Find reports through multiple whether there is a choice to make; if not, item is the only
  // light source, or null when none is owned.
  if (inventory) inventory->Find(&multiple, &item, kItemTypeLight);
  if (multiple) {
    if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
    PrintMessage("IGNITE:");
    ListPCInvItems(3, kItemTypeLight);
    PrintMessageNNL("? ");
    int32_t number = 0;
    if (!ReadChoice(this, &number)) return CMDPrompt();
    item = GetPCInvListItem(kItemTypeLight, number);
    if (!item) {
      PrintMessage("Aborted!");
      return CMDPrompt();
    }
  } else if (!item) {
    PrintMessage("NONE OWNED!");
    return CMDPrompt();
  }
  CGItemDef* def = item->Def;
  const uint8_t dark = MapGameData ? MapGameData->Dark : 0;
  // Darkness 0 or 1 accepts any light; above that the item's power must reach it, so darkness 3
  // refuses power 2. It is tested before the item is used up.
  if (dark > 1 && static_cast<int>(def->PowerID) < dark) {
    PrintMessage("NO EFFECT!");
    return CMDPrompt();
  }
  LightPower = static_cast<int16_t>(def->PowerID);
  DecInvItem(item);
  // This looks at the old light's points and so must come before they are overwritten below: the
  // display is brightened only if no light was burning.
  if (dark != 0 && LightPoints < 1) {
    SetDisplayDarkness(0);
    RedrawPending = 1;
  }
  LightTimer = 0;
  // The new light replaces the old one and isn't added to it: with 40 points left and 100 charges
  // the result is 100.
  LightPoints = static_cast<int16_t>(def->Charges);
  UpdateSBItemField(item);
  PrintMessage("IGNITE A %s", DefName(def));
  if (!ZoomAttackOn) return EndPlayerTurn();
  // No turn ends on this path, so a pending redraw is done here before the prompt.
  if (RedrawPending && !RedrawAll()) return 0;
  return CMDPrompt();
}

int CGame::NegateTimeCmd() {
  if (!GameInPlay) return 1;
  PrintMessage("NEGATE TIME");
  CGItem* item = ActivePC && ActivePC->Inventory ? ActivePC->Inventory->FindByType(kItemTypeNegate) : nullptr;
  // A stack can remain in the inventory with quantity 0, which counts as not owned.
  if (!item || item->Quantity == 0) {
    PrintMessage("NONE OWNED!");
    return CMDPrompt();
  }
  DecInvItem(item);
  // Capped because the field holds 8 bits: 300 charges give 255 turns, where a plain cast would
  // leave 44. Turns left from an earlier use are replaced.
  ExtraTurns = static_cast<uint8_t>(item->Def->Charges > 255 ? 255 : item->Def->Charges);
  if (item->Def->IMessage) {
    PrintMessageLines(item->Def->IMessage);
    PrintNewLine();
  }
  return ZoomAttackOn ? CMDPrompt() : EndPlayerTurn();
}
