// Readying weapons, shields and ammunition and wearing armour on the active
// character: the slots and the combat values of its creature definition.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// The weapon's values over the base values, with the ammunition's on top
// when one is given.
void ApplyWeapon(CPCObject* pc, CGCreatureDef* cd, const CGItemDef* w, const CGItemDef* a) {
  // The weapon's numbers are laid over the Base values rather than added to what the definition
  // holds, so calling this again for another weapon replaces the old one and never stacks.
  cd->AB = static_cast<uint16_t>(w->WeaponValues[0] + pc->BaseAB);
  cd->Damage[0] = w->WeaponValues[1];
  cd->Damage[1] = w->WeaponValues[2];
  // NDMult is a percentage of BaseDDB and the division drops the fraction: BaseDDB 3 with NDMult
  // 150 adds 450 / 100 = 4 to the weapon's own value.
  cd->Damage[2] = static_cast<uint16_t>(w->WeaponValues[3] + (w->NDMult * pc->BaseDDB) / 100);
  cd->Range = w->WeaponValues[4];
  cd->RangeFX = w->IRangeFX;
  cd->AttackDelay = w->WeaponValue6;
  cd->AREffect = w->IEffect;
  pc->WeaponAmmoType = w->AmmoType;
  if (!a) return;
  // The ammunition adds to the values written just above, so this part has to come after them. Its
  // effects replace the weapon's only where they are not 0.
  cd->AB = static_cast<uint16_t>(cd->AB + a->WeaponValues[0]);
  cd->Damage[2] = static_cast<uint16_t>(cd->Damage[2] + a->WeaponValues[3]);
  cd->Range = static_cast<uint16_t>(cd->Range + a->WeaponValues[4]);
  if (a->IRangeFX) cd->RangeFX = a->IRangeFX;
  if (a->IEffect) cd->AREffect = a->IEffect;
}

void RemoveWeapon(CPCObject* pc, CGCreatureDef* cd) {
  cd->AB = static_cast<uint16_t>(pc->BaseAB);
  cd->Damage[0] = static_cast<uint16_t>(pc->BaseDiceCount);
  cd->Damage[1] = static_cast<uint16_t>(pc->BaseDiceSides);
  cd->Damage[2] = static_cast<uint16_t>(pc->BaseDDB);
  cd->Range = 0;
  cd->RangeFX = 0;
  cd->AttackDelay = 0;
  cd->AREffect = 0;
  pc->WeaponAmmoType = 0;
}

}  // namespace

// Type 6 readies a weapon, 8 a shield and 9 ammunition; a null def empties that slot.
int CGame::DoReady(CGItemDef* def, uint8_t type) {
  if (type != 6 && type != 8 && type != 9) {
    PrintMessage("ERROR (DoReady): Invalid type (%d)", type);
    return 0;
  }
  CPCObject* pc = ActivePC;
  CGCreatureDef* cd = pc && pc->Creature ? pc->Creature->Def : nullptr;
  if (!cd) return 0;
  CGItemDef* weapon = pc->Weapon ? RecordAt<CGItemDef>(ItemDefs, pc->Weapon) : nullptr;
  CGItemDef* ammo = pc->Ammo ? RecordAt<CGItemDef>(ItemDefs, pc->Ammo) : nullptr;
  auto takeOffShield = [&]() {
    if (!pc->Shield) return 1;
    CGItemDef* shield = RecordAt<CGItemDef>(ItemDefs, pc->Shield);
    if (!shield) {
      PrintMessage("ERROR (Ready): Could not get definition object (%d)", pc->Shield);
      return 0;
    }
    // AC is a running total, so the shield's share comes off before its slot is cleared;
    // afterwards nothing would tell how much to subtract.
    cd->AC = static_cast<uint16_t>(cd->AC - shield->ArmorValue);
    pc->Shield = 0;
    return 1;
  };
  if (type == 6) {
    if (!def) {
      if (pc->Weapon) {
        RemoveWeapon(pc, cd);
        pc->Weapon = 0;
      }
      return 1;
    }
    // The shield goes first: if its definition cannot be found, the call ends before the weapon
    // slot or its values change.
    if ((def->IFlags & CGItemDef::kTwoHanded) && !takeOffShield()) return 0;
    pc->Weapon = def->DefID;
    ApplyWeapon(pc, cd, def, ammo && pc->AmmoType == def->AmmoType ? ammo : nullptr);
    return 1;
  }
  if (type == 8) {
    if (def && pc->Weapon) {
      // Without its definition the readied weapon cannot be tested for two hands, so the shield is
      // refused.
      if (!weapon) {
        PrintMessage("ERROR (Ready): Could not get definition object (%d)", pc->Weapon);
        return 0;
      }
      if (weapon->IFlags & CGItemDef::kTwoHanded) {
        RemoveWeapon(pc, cd);
        pc->Weapon = 0;
      }
    }
    if (!takeOffShield()) return 0;
    if (def) {
      pc->Shield = def->DefID;
      cd->AC = static_cast<uint16_t>(cd->AC + def->ArmorValue);
    }
    return 1;
  }
  if (def) {
    // The weapon is applied afresh with the new ammunition, which drops the bonuses of the
    // ammunition used before.
    if (weapon && pc->WeaponAmmoType == def->AmmoType) ApplyWeapon(pc, cd, weapon, def);
    pc->Ammo = def->DefID;
    pc->AmmoType = def->AmmoType;
    return 1;
  }
  const bool fitted = ammo && weapon && pc->WeaponAmmoType == ammo->AmmoType;
  pc->Ammo = 0;
  pc->AmmoType = 0;
  // Applying the weapon alone takes the ammunition's bonuses out again.
  if (fitted) ApplyWeapon(pc, cd, weapon, nullptr);
  return 1;
}

int CGame::DoWear(CGItemDef* def) {
  CPCObject* pc = ActivePC;
  CGCreatureDef* cd = pc && pc->Creature ? pc->Creature->Def : nullptr;
  if (!cd) return 0;
  // Old armour comes off before the new goes on: AC 14 with armour worth 4 becomes 10, then 16
  // with armour worth 6. A failed lookup leaves AC and slot alone.
  if (pc->Armor) {
    CGItemDef* worn = RecordAt<CGItemDef>(ItemDefs, pc->Armor);
    if (!worn) {
      PrintMessage("ERROR (DoWear): Could not get definition object (%d)", pc->Armor);
      return 0;
    }
    cd->AC = static_cast<uint16_t>(cd->AC - worn->ArmorValue);
    pc->Armor = 0;
  }
  if (def) {
    pc->Armor = def->DefID;
    cd->AC = static_cast<uint16_t>(cd->AC + def->ArmorValue);
  }
  return 1;
}
