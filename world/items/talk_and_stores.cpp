// Talking to a non-player character (its conversation script, greeting,
// store and gift) and the game's side of buying, selling and repairs.
#include <algorithm>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/items/store.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// Money is found by its item type, not by a definition ID.
enum : uint16_t { kCurrencyType = 1 };
enum : int { kINT = 3, kCHA = 5 };

bool IsHostileState(uint8_t mode) { return mode == 3 || mode == 6 || mode == 7 || mode == 8 || mode == 11; }

// A missing character, a missing list or a failed lookup counts as a flag that is not set.
bool FlagSet(const CPCObject* pc, uint16_t flag) {
  uint8_t value = 0;
  return pc && pc->FlagList && pc->FlagList->Get(flag, &value) && value != 0;
}

}  // namespace

// Runs a talk from the first refusal tests to the mark that the two have met. A refusal returns 1,
// as the talk was dealt with, but leaves the creature unmarked; 0 means that a script, store or
// gift failed.
int CGame::DoTalk(CGCreature* creature) {
  if (!creature) return 0;
  const CGNPCDef* npc = creature->NPCDef;
  if (!npc) {
    PrintMessage("No response");
    return 1;
  }
  if (IsHostileState(creature->AIMode) && !(npc->NPCFlags & CGNPCDef::kCombatTalk)) {
    PrintMessage("No response");
    return 1;
  }
  if (MapGameData && MapGameData->PCRep < 0 && !(npc->NPCFlags & CGNPCDef::kNoCheckRep)) {
    PrintMessage("You are ignored!");
    return 1;
  }
  if (creature->Cond4) {
    PrintMessage("The target is asleep and cannot respond");
    return 1;
  }
  // Both values are copied because the script may remove the creature or load another map, after
  // which neither pointer can be relied on.
  const uint16_t objID = creature->ObjID;
  const uint8_t noSetMet = npc->NPCFlags & CGNPCDef::kNoSetMet;
  if (npc->CConv) {
    const uint8_t entryTurnBefore = MapEntryTurn;
    const CGMap* mapBefore = MapObject;
    ScriptTarget = creature;
    const int ran = RunScriptByID(npc->CConv, 1);
    // Cleared before any return, so that no later script finds this creature as its target.
    ScriptTarget = nullptr;
    if (!ran) return 0;
    // After a map change the creature belonged to the old map, so it must not be touched again,
    // not even to mark it as met.
    if ((MapEntryTurn && !entryTurnBefore) || MapObject != mapBefore) return 1;
    // The script may have taken the creature off the map without a map change.
    if (!CreatureList || objID < 1 || objID > CreatureList->GetSize() || CreatureList->GetList()[objID - 1] != creature)
      return 1;
  } else {
    // Without a script the order is greeting, store, gift. A failed store ends the talk before the
    // gift and the mark.
    if (npc->SConv) PrintMessage("%s", npc->SConv);
    if (npc->Store && !DoStore(npc->Store, creature, 0)) return 0;
    if (npc->Give && !ApplyNPCOffer(npc->Give)) return 0;
  }
  if (!noSetMet) creature->CrFlags2 |= CGCreature::kMet;
  return 1;
}

// An offer is open while OnceFlag is not yet set and NeedFlag is; a flag number of 0 sets no
// condition. A closed offer shows its refusal text and still returns 1.
int CGame::ApplyNPCOffer(const NPCGive* offer) {
  if (!offer || !ActivePC) return 0;
  const bool open = (!offer->OnceFlag || !FlagSet(ActivePC, offer->OnceFlag)) &&
                    (!offer->NeedFlag || FlagSet(ActivePC, offer->NeedFlag));
  if (!open) {
    if (offer->FailText) PrintMessage("%s", offer->FailText);
    return 1;
  }
  if (offer->SuccessText) PrintMessage("%s", offer->SuccessText);
  if (offer->Kind) {
    StoreChoice result;
    result.Kind = offer->Kind;
    result.ID = offer->ResultID;
    result.Amount = offer->Amount;
    if (!ApplyResponseResult(&result)) return 0;
  }
  // Set only after the gift was handed over, so a gift that failed can be offered again.
  if (offer->OnceFlag && !(ActivePC->FlagList && ActivePC->FlagList->Set(offer->OnceFlag, 1))) return 0;
  return 1;
}

// Mode 0 asks whether to buy or sell, mode 2 sells, and other values buy. Repair stores ignore the
// mode.
int CGame::DoStore(uint16_t number, CGCreature* creature, uint8_t mode) {
  if (!Stores) {
    PrintMessage("ERROR (DoStore): Missing store definitions");
    return 0;
  }
  void* record = Stores->Get(number);
  if (!record || !ActivePC) {
    PrintMessage("ERROR (DoStore): Store %d undefined", number);
    return 0;
  }
  CGItem* goldItem = ActivePC->Inventory ? ActivePC->Inventory->FindByType(kCurrencyType) : nullptr;
  // The stores work on this copy. The real stack is reduced only at the end, so the error returns
  // before that cost nothing.
  int32_t gold = goldItem ? goldItem->Quantity : 0;
  const float factor = GetStorePriceFactor(0);
  if (Stores->GetTag(number) == kRepStoreTag) {
    auto* shop = static_cast<CGRepStore*>(record);
    if (!shop->RepairVehicles(goldItem ? &gold : nullptr, factor, VehicleList,
                              ActivePC->Inventory ? ActivePC->Inventory->Items : nullptr, static_cast<int16_t>(PartyX),
                              static_cast<int16_t>(PartyY))) {
      PrintMessage("ERROR (DoStore)");
      return 0;
    }
  } else {
    auto* store = static_cast<CGStore*>(record);
    // Turning away a class or race is a normal outcome, not an error.
    if (!store->CheckClassRace(ActivePC->ClassID, ActivePC->RaceID)) return 1;
    // Sell pays out the gold itself, so it must not pass through the settlement below.
    if (mode == 2 || (mode == 0 && store->AskBuyOrSell() == 1)) return Sell(store, factor);
    StoreChoice choice;
    // The goods are handed over before the payment is taken, so a purchase that cannot be
    // delivered is not charged.
    if (store->Buy(&choice, &gold, factor, creature) && !ApplyResponseResult(&choice)) {
      PrintMessage("ERROR (DoStore): Could not give result");
      return 0;
    }
  }
  // Takes only what was spent: with 100 held and 70 left in the copy, 30 pieces go.
  if (goldItem && gold < goldItem->Quantity) DecInvItemQty(goldItem, goldItem->Quantity - gold);
  return 1;
}

// Half the sum of two attributes plus PCAttribMod lowers prices by 0.5 percent a point: 60 and 40
// with no modifier give 50 points and a factor of 0.75. A percent of 50 halves the points, for
// 0.875; 0 leaves them whole.
float CGame::GetStorePriceFactor(uint8_t percent) {
  float a = 0.0f;
  if (ActivePC) a = (ActivePC->Attributes[kINT] + ActivePC->Attributes[kCHA]) * 0.5f + PCAttribMod;
  if (percent) a = a * percent * 0.01f;
  return 1.0f - a * 0.005f;
}

// Shared by store purchases and gifts. Kind decides what ID means: an item, a vehicle, a flag or
// an attribute. Kind 0 gives nothing and counts as done.
int CGame::ApplyResponseResult(const StoreChoice* result) {
  if (!result || !ActivePC) return 0;
  switch (result->Kind) {
    case 0: return 1;
    case CGStoreEntry::kItem: return GiveInvItem(result->ID, result->Amount);
    case CGStoreEntry::kXHP: {
      if (!ActivePC->Creature) return 0;
      const int32_t hp = ActivePC->Creature->CurHP + result->Amount;
      // The sum is held only to the range of the 16-bit field, not to a maximum of the character.
      ActivePC->Creature->CurHP = static_cast<int16_t>(std::clamp<int32_t>(hp, INT16_MIN, INT16_MAX));
      return 1;
    }
    case CGStoreEntry::kVehicle: {
      CGVehicle* vehicle = CreateVehicle(result->ID);
      if (!vehicle) return 0;
      // Until boarding succeeds the new vehicle belongs to this method, so a refusal has to delete
      // it.
      if (!BoardVehicle(vehicle)) {
        delete vehicle;
        return 0;
      }
      RedrawPending = 1;
      return 1;
    }
    case CGStoreEntry::kFlag: return ActivePC->FlagList && ActivePC->FlagList->Set(result->ID, 1) ? 1 : 0;
    case CGStoreEntry::kAttrib:
      return AdjustAttrib(static_cast<uint8_t>(result->ID), static_cast<int16_t>(result->Amount));
    default: PrintMessage("ERROR: Item undefined"); return 0;
  }
}

// A sale that the store does not complete returns 1, as nothing went wrong. Bad parameters or an
// item that cannot be found end at the message below.
int CGame::Sell(const CGStore* store, float priceFactor) {
  if (store && priceFactor >= 0.0f && ActivePC) {
    StoreChoice sold;
    int32_t price = 0;
    if (!store->Sell(&sold, &price, priceFactor, ActivePC)) return 1;
    CGItem* item = ActivePC->Inventory ? ActivePC->Inventory->GetByID(sold.ID) : nullptr;
    if (item) {
      // The gold first: without a currency stack to take it the sale is off
      // and the items stay with the character.
      if (!GiveItemByGID(kCurrencyType, price)) return 0;
      DecInvItemQty(item, sold.Amount);
      return 1;
    }
  }
  PrintMessage("ERROR (Sell): Failed");
  return 0;
}
