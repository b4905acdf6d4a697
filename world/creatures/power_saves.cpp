// The saving throw against a power, and the roll of a character's
// charge-based and item resistances.
#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/items/item_charges.h"

namespace {

// Decides whether a creature withstands a power, either by a saving throw or by a resistance the
// character carries. GetPowerSave gives a number that the caller compares with the power's Save,
// keeping 0 for errors. CheckChargeResistance finds the entry for a resistance ID, makes sure it
// can pay, rolls its chance and then takes the charges or points.
const char* NameOf(const CPCObject* character) {
  const CGCreature* c = character ? character->Creature : nullptr;
  const char* name = c ? c->GetName() : nullptr;
  return name ? name : "";
}

}  // namespace

// A valid roll is at least 1, so callers can test for less than 1 to find an error. A save type
// set in the power goes before the one passed in.
int32_t CGame::GetPowerSave(CGPower* power, uint8_t saveType, CGCreature* creature, CPCObject* character) {
  if (!power || !creature || !creature->Def) {
    PrintMessage("ERROR (GetPowerSave): Missing parameter(s)");
    return 0;
  }
  if (power->SaveType != 0) saveType = power->SaveType;
  const CGCreatureDef* def = creature->Def;
  int32_t value = 0;
  char letter = 0;
  int8_t bonusKind = 0;
  // Saves is not in the order of the save types: type 1 reads Saves[1] and type 2 reads Saves[0].
  switch (saveType) {
    case 1:
      value = def->Saves[1];
      letter = 'F';
      bonusKind = 4;
      break;
    case 2:
      value = def->Saves[0];
      letter = 'R';
      bonusKind = 5;
      break;
    case 3:
      value = def->Saves[2];
      letter = 'W';
      bonusKind = 6;
      break;
    default: PrintMessage("ERROR (GetPowerSave): Invalid save type (%d)", saveType); return 0;
  }
  const int r = RandomInt(1, 100);
  // A save of 12, a roll of 40 and a bonus of 3 give 55. The unmodified rolls 100 and 1 override
  // this sum below.
  int32_t result = value + r;
  if (character) result += GetPCRollBonus(bonusKind, character);
  if (Verbosity >= 3 && creature->AIMode == 9) PrintMessage("Save: %c  Roll: %d  Modified: %d", letter, r, result);
  if (r == 100) {
    PrintMessage("Critical success! (%s)", def->Name ? def->Name : "");
    return INT32_MAX;
  }
  if (r == 1) {
    PrintMessage("Critical failure! (%s)", def->Name ? def->Name : "");
    return 1;
  }
  // Penalties may push the roll below 1; that is the worst roll, not an error.
  return result < 1 ? 1 : result;
}

// Returns 1 only when the power is resisted. The cost is taken even if the chance roll fails.
int CGame::CheckChargeResistance(uint16_t resID, const char* name, CPCObject* character) {
  if (!character) character = ActivePC;
  if (!character || !character->Resistances) return 0;
  CPCResList* list = character->Resistances;
  CPCResEntry* entry = list->FindByResID(resID);
  if (!entry) return 0;
  const char* resName = nullptr;
  CGItem* item = nullptr;
  CPCResEntry* pool = nullptr;
  int32_t before = 0;
  bool drained = false;
  if (entry->Kind == kResItem) {
    item = character->Inventory ? RecordAt<CGItem>(character->Inventory->Items, entry->ID) : nullptr;
    if (!item || item->Quantity < 1 || (entry->Points && !ItemHasCharges(item, entry->Points))) return 0;
    before = item->Quantity;
    resName = item->Def && item->Def->Name ? item->Def->Name : "";
  } else if (entry->Kind == kResPointDef) {
    pool = entry->Pool ? entry->Pool : entry;
    // An entry with a pool keeps its cost in the low byte of Points and draws on the pool's
    // points. An entry without one is its own counter and costs 1.
    const int16_t cost = entry->Pool ? static_cast<int16_t>(entry->Points & 0xFF) : 1;
    // Too few points are lost without resisting: cost 5 with 3 left empties the pool, and the
    // chance is not rolled.
    if (pool->Points < cost) {
      if (pool->Points <= 0) return 0;
      pool->Points = 0;
      drained = true;
    } else {
      pool->Points = static_cast<int16_t>(pool->Points - cost);
    }
    resName = "charge-based resistance";
  } else {
    return 0;
  }
  int resisted = 0;
  if (!drained) {
    resisted = 1;
    if (entry->Chance != 100) {
      const int r = RandomInt(1, 100);
      if (Verbosity >= 3) PrintMessage("Resist roll (%%): %d", r);
      // Chance 30 resists on rolls 1 to 30.
      if (r > entry->Chance) resisted = 0;
    }
    if (resisted && name) {
      PrintMessageNNL("%s resisted by %s", name, resName);
      if (PartyList)
        PrintMessage(" (%s)", NameOf(character));
      else
        PrintNewLine();
    }
  }
  if (entry->Kind == kResItem) {
    const int16_t charges = entry->Points;
    const uint16_t repair = entry->RepItem;
    if (charges) {
      // The inventory calls below take no character, so the owner is made active for them and the
      // former one put back before either return.
      CPCObject* active = ActivePC;
      ActivePC = character;
      const int spent = SpendItemCharges(item, charges);
      const int32_t used = before - item->Quantity;
      if (spent && repair && used > 0) GiveInvItem(repair, used);
      ActivePC = active;
      if (!spent) return 0;
    }
  } else if (pool->Points < 1) {
    if (pool->Kind == kResPointPool)
      RemovePPoolAndRefs(list, pool);
    else
      list->Remove(pool);
  }
  return resisted;
}
