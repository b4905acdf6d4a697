// The attribute rules: the values a new character takes from its attributes,
// race, class and gender, the change of one attribute, and the recomputing of
// everything that follows from them.
#include "world/character/attribute_rules.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_array.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// These index Attributes and the AttribMods arrays. AdjustAttrib refuses any type above kCHA, so
// kCHA has to stay the last value.
enum { kSTR = 0, kAGI = 1, kSTA = 2, kINT = 3, kWIS = 4, kCHA = 5 };

// Limits a result to 16 bits instead of letting it wrap: 40000 becomes 32767. Callers add up in 32
// or 64 bits first, so the sum is still exact when it gets here.
int16_t S16(int64_t v) { return static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v); }

// A character without a class record is read as one with an empty class.
const CGClassDef& ClassOf(const CPCObject* pc) {
  // Static, so the returned reference stays valid after the call.
  static const CGClassDef kNone;
  return pc->Class ? *pc->Class : kNone;
}

// The vehicle armour value: (AGI + INT) / 2, the vehicle's own and the
// scenario's modifier; only while it is in use (not negative).
void UpdateVehicleAC(CPCObject* pc, uint16_t attribMod) {
  if (pc->VehicleAC < 0) return;
  const CGVehicleDef* def = pc->Vehicle ? pc->Vehicle->Def : nullptr;
  const int32_t own = def ? def->AC : 0;
  // The halving drops the fraction: AGI 13 and INT 10 give 11, and with 2 from the vehicle and a
  // modifier of 1 the value is 14.
  pc->VehicleAC = S16((pc->Attributes[kAGI] + pc->Attributes[kINT]) / 2 + own + attribMod);
}

// The refusal of a change that went against the direction of the amount.
bool WrongWay(int16_t amount, int32_t d) { return (amount > 0 && d < 0) || (amount < 0 && d >= 1); }

}  // namespace

// Truncation works toward zero on both sides: 15 x 0.5 gives 7 and -15 x 0.5 gives -7. The limits
// are tested before the cast because converting an out-of-range value to an integer is undefined
// in C++.
int32_t ScaleAttribute(int32_t attribute, float factor) {
  const double product = static_cast<double>(static_cast<float>(attribute) * factor);
  // NaN fails both comparisons below and would reach the cast, so it is caught here.
  if (std::isnan(product)) return 0;
  if (product >= 2147483647.0) return INT32_MAX;
  if (product <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(product);
}

// With STA 12, STR 14 and multiplier 5 the limit is 26 x 5 x 1000 = 130000. Only the sum of the
// two attributes counts, so callers may pass them in either order.
int32_t WeightLimitOf(int32_t sta, int32_t str, int32_t multiplier) {
  const int64_t limit = (static_cast<int64_t>(sta) + str) * multiplier * 1000;
  return static_cast<int32_t>(limit > INT32_MAX ? INT32_MAX : limit < INT32_MIN ? INT32_MIN : limit);
}

void ClampPCCombatStats(CPCObject* pc) {
  if (!pc) return;
  if (pc->BaseAC < 0) pc->BaseAC = 0;
  if (pc->BaseAB < 0) pc->BaseAB = 0;
  if (pc->BaseDDB < 0) {
    // The least roll is one per die. With 2 dice a bonus of -2 stays, as the least damage is 0,
    // while -3 is raised to -2 below. Without sides there is no roll to offset, and the bonus
    // becomes 0.
    if (pc->BaseDiceSides >= 1 && pc->BaseDiceCount + pc->BaseDDB >= 0) return;
    pc->BaseDDB = pc->BaseDiceSides >= 1 ? S16(-static_cast<int32_t>(pc->BaseDiceCount)) : 0;
  }
}

void AddLevelBonus(int32_t* value, int32_t level, uint8_t divisor, int32_t increment) {
  if (!value || level < 1) return;
  // Only full steps count: level 7 with divisor 3 gives 2 steps, so an increment of 2 adds 4. A
  // level below the divisor adds nothing.
  const int64_t steps = divisor != 0 ? level / divisor : level;
  const int64_t sum = *value + steps * increment;
  *value = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}

// Turns the entered attributes into a finished character. The modifiers are added into Attributes
// in place, so it must run once per character, after the entry; a second run would add them again.
// Race and gender are looked up before anything is written, so a 0 result leaves the character as
// it was. Trouble with spells or inventory only prints a warning.
int CGame::CreateCharSetSecStats(CPCObject* pc) {
  if (!pc || !pc->Creature || !pc->Creature->Def) return 0;
  const CGClassDef* race = RaceDefs ? static_cast<CGClassDef*>(RaceDefs->GetByID(pc->RaceID)) : nullptr;
  if (!race) {
    PrintMessage("ERROR (CreateCharSetSecStats): Races definition undefined (required)");
    return 0;
  }
  const CGClassDef* gender = GenderDefs ? static_cast<CGClassDef*>(GenderDefs->GetByID(pc->GenderID)) : nullptr;
  if (!gender) {
    PrintMessage("ERROR (CreateCharSetSecStats): Gender definition undefined (required)");
    return 0;
  }
  const CGClassDef& cls = ClassOf(pc);
  CGCreatureDef* def = pc->Creature->Def;

  // The first tile that is not 0 wins, in the order class, race, gender. If all three are 0, the
  // BaseTile already in the character stays.
  if (cls.ClassTile != 0)
    pc->BaseTile = static_cast<uint16_t>(cls.ClassTile);
  else if (race->ClassTile != 0)
    pc->BaseTile = static_cast<uint16_t>(race->ClassTile);
  else if (gender->ClassTile != 0)
    pc->BaseTile = static_cast<uint16_t>(gender->ClassTile);
  def->Tile = pc->BaseTile;

  int16_t* a = pc->Attributes;
  // This must come before everything below, which reads the attributes with their modifiers
  // included.
  for (int i = 0; i < 6; ++i)
    a[i] = S16(static_cast<int32_t>(a[i]) + gender->AttribMods[i] + race->AttribMods[i] + cls.AttribMods[i]);

  // STA counts in full here, while AGI and STR are scaled for AB and DDB. Race 1, class 2 and STA
  // 12 give 15.
  pc->BaseAC = S16(static_cast<int32_t>(race->ACMod) + cls.ACMod + a[kSTA]);
  pc->BaseAB = S16(static_cast<int64_t>(ScaleAttribute(a[kAGI], CCABMult)) + race->ABMod + cls.ABMod);
  pc->BaseDiceCount = race->DiceMod;
  pc->BaseDiceSides = race->SidesMod;
  pc->BaseDDB = S16(static_cast<int64_t>(ScaleAttribute(a[kSTR], CCDDBMult)) + race->DDBMod + cls.DDBMod);
  // Clamped before the copy into the definition, so both start out equal. AdjustAttrib and
  // ResetAttribVals later move the two by the same differences.
  ClampPCCombatStats(pc);

  def->AC = pc->BaseAC;
  def->AB = pc->BaseAB;
  def->Damage[0] = pc->BaseDiceCount;
  def->Damage[1] = pc->BaseDiceSides;
  def->Damage[2] = pc->BaseDDB;
  def->Saves[0] = S16(static_cast<int32_t>(cls.SaveMods[0]) + CCSaveMod + a[kAGI]);
  def->Saves[1] = S16(static_cast<int32_t>(cls.SaveMods[1]) + CCSaveMod + a[kSTA]);
  def->Saves[2] = S16(static_cast<int32_t>(cls.SaveMods[2]) + CCSaveMod + a[kWIS]);

  def->HP = S16(static_cast<int32_t>(race->HPMod) + cls.HPMod);
  pc->Creature->CurHP = def->HP;

  // With no SPAttrib the character keeps the SP and SPMax it came with.
  if (cls.SPAttrib != 0) {
    const int16_t sp = pc->Class ? CalcSPFromAttrib(pc, cls.SPMod) : 0;
    pc->SP = sp;
    // SPMax is unsigned, so a negative SP is stored as 0 here instead of wrapping to a large
    // number.
    pc->SPMax = static_cast<uint16_t>(sp < 0 ? 0 : sp);
  }

  // A spell list the character already has is kept, and the start spells are then not added.
  if (cls.CasterType == 1 && !pc->Spells) {
    pc->Spells = new (std::nothrow) CWordArray;
    if (!pc->Spells) {
      PrintMessage("WARNING (CreateCharSetSecStats): Could not create known spells list");
    } else if (cls.StartSpells && cls.StartSpellCount > 0 &&
               !pc->Spells->AddArray(cls.StartSpells, cls.StartSpellCount)) {
      PrintMessage("WARNING (CreateCharSetSecStats): Could not set start spells for known spells list");
    }
  }

  // Weight and its limit are set only once the inventory has been initialized against the item and
  // vehicle definitions.
  if (pc->Inventory && pc->Inventory->InitList(ItemDefs, VehicleDefs)) {
    pc->MaxWeight = WeightLimitOf(a[kSTR], a[kSTA], CCWeightMult);
    pc->Weight = GetInvWeight(pc->Inventory);
  } else {
    PrintMessage("WARNING (CreateCharSetSecStats): Failed to initialize inventory");
  }
  return 1;
}

// Changes one attribute of ActivePC and moves the dependent values by the difference instead of
// recomputing them. Anything the creature's definition holds on top of the base values is
// therefore preserved.
int CGame::AdjustAttrib(uint8_t type, int16_t amount) {
  CPCObject* pc = ActivePC;
  if (type > kCHA) {
    PrintMessage("ERROR (AdjustAttrib): Invalid type %d", type);
    return 0;
  }
  if (!pc || !pc->Creature || !pc->Creature->Def) return 0;
  CGCreatureDef* def = pc->Creature->Def;
  const int32_t old = pc->Attributes[type];
  int32_t now = old + amount;
  if (now < 1) now = 1;
  if (now > INT16_MAX) now = INT16_MAX;
  pc->Attributes[type] = static_cast<int16_t>(now);
  // The change that took effect, which may be smaller than the amount: 3 lowered by 5 stops at 1,
  // so s is -2.
  const int32_t s = now - old;

  switch (type) {
    case kSTR: {
      // Both totals are scaled and then subtracted, because scaling the amount alone would lose
      // fractions. At factor 0.5, going from 10 to 11 adds 0 and from 11 to 12 adds 1, while 1 x
      // 0.5 would give 0 each time.
      const int32_t d = ScaleAttribute(now, CCDDBMult) - ScaleAttribute(old, CCDDBMult);
      if (WrongWay(amount, d)) {
        PrintMessage(amount > 0 ? "ERROR (AdjustAttrib STR): Invalid DDB increase %d"
                                : "ERROR (AdjustAttrib STR): Invalid DDB decrease %d",
                     d);
        return 0;
      }
      pc->BaseDDB = S16(static_cast<int64_t>(pc->BaseDDB) + d);
      def->Damage[2] = S16(static_cast<int64_t>(def->Damage[2]) + d);
      break;
    }
    case kAGI: {
      const int32_t d = ScaleAttribute(now, CCABMult) - ScaleAttribute(old, CCABMult);
      if (WrongWay(amount, d)) {
        PrintMessage(amount > 0 ? "ERROR (AdjustAttrib DEX): Invalid AB increase %d"
                                : "ERROR (AdjustAttrib DEX): Invalid AB decrease %d",
                     d);
        return 0;
      }
      pc->BaseAB = S16(static_cast<int64_t>(pc->BaseAB) + d);
      def->AB = S16(static_cast<int64_t>(def->AB) + d);
      if (WrongWay(amount, s)) {
        PrintMessage(amount > 0 ? "ERROR (AdjustAttrib DEX): Invalid REF save increase %d"
                                : "ERROR (AdjustAttrib DEX): Invalid REF save decrease %d",
                     s);
        return 0;
      }
      // The save takes the attribute unscaled, so it moves by s and not by d.
      def->Saves[0] = S16(static_cast<int32_t>(def->Saves[0]) + s);
      break;
    }
    case kSTA:
      if (WrongWay(amount, s)) {
        PrintMessage(amount > 0 ? "ERROR (AdjustAttrib CON): Invalid AC increase %d"
                                : "ERROR (AdjustAttrib CON): Invalid AC decrease %d",
                     s);
        return 0;
      }
      pc->BaseAC = S16(static_cast<int32_t>(pc->BaseAC) + s);
      def->AC = S16(static_cast<int32_t>(def->AC) + s);
      if (WrongWay(amount, s)) {
        PrintMessage(amount > 0 ? "ERROR (AdjustAttrib CON): Invalid FORT save increase %d"
                                : "ERROR (AdjustAttrib CON): Invalid FORT save decrease %d",
                     s);
        return 0;
      }
      def->Saves[1] = S16(static_cast<int32_t>(def->Saves[1]) + s);
      break;
    // Leaves the switch instead of returning, so that the vehicle armour below is updated.
    case kINT: break;
    case kWIS:
      if (WrongWay(amount, s)) {
        PrintMessage(amount > 0 ? "ERROR (AdjustAttrib WIS): Invalid WILL save increase %d"
                                : "ERROR (AdjustAttrib WIS): Invalid WILL save decrease %d",
                     s);
        return 0;
      }
      def->Saves[2] = S16(static_cast<int32_t>(def->Saves[2]) + s);
      // Neither the weight limit nor the vehicle armour depends on WIS, so nothing is left to do.
      return 1;
    default:  // CHA
      return 1;
  }
  if (type == kSTR || type == kSTA)
    pc->MaxWeight = WeightLimitOf(pc->Attributes[kSTA], pc->Attributes[kSTR], CCWeightMult);
  if (type == kAGI || type == kINT) UpdateVehicleAC(pc, PCAttribMod);
  return 1;
}

// Recomputes ActivePC's values from attributes, level, race and class. The attributes already
// contain their modifiers from CreateCharSetSecStats, so AttribMods is not added again. All
// look-ups come first, and a failure changes nothing.
int CGame::ResetAttribVals() {
  CPCObject* pc = ActivePC;
  if (!pc) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC object");
    return 0;
  }
  const CGClassDef* cls = pc->Class;
  if (!cls) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC class object");
    return 0;
  }
  const CGClassDef* race = RaceDefs ? static_cast<CGClassDef*>(RaceDefs->GetByID(pc->RaceID)) : nullptr;
  if (!race) {
    PrintMessage("ERROR (ResetAttribVals): Could not get race object %d", pc->RaceID);
    return 0;
  }
  if (!pc->Creature) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC creature object");
    return 0;
  }
  CGCreatureDef* def = pc->Creature->Def;
  if (!def) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC creature definition object");
    return 0;
  }
  const int16_t* a = pc->Attributes;
  const int32_t level = pc->Level;

  int32_t v = race->ACMod + cls->ACMod + a[kSTA];
  AddLevelBonus(&v, level, cls->LevelACDiv, cls->LevelAC);
  // Carries over what the definition has beyond the base: with AC 18, BaseAC 15 and a new base of
  // 17, AC becomes 20. It needs the old BaseAC, so the base is stored afterwards. AB and DDB below
  // follow the same order.
  def->AC = S16(static_cast<int64_t>(def->AC) + v - pc->BaseAC);
  pc->BaseAC = S16(v);

  v = ScaleAttribute(a[kAGI], CCABMult) + race->ABMod + cls->ABMod;
  AddLevelBonus(&v, level, cls->LevelABDiv, cls->LevelAB);
  def->AB = S16(static_cast<int64_t>(def->AB) + v - pc->BaseAB);
  pc->BaseAB = S16(v);

  v = ScaleAttribute(a[kSTR], CCDDBMult) + race->DDBMod + cls->DDBMod;
  AddLevelBonus(&v, level, cls->LevelDDBDiv, cls->LevelDDB);
  def->Damage[2] = S16(static_cast<int64_t>(def->Damage[2]) + v - pc->BaseDDB);
  pc->BaseDDB = S16(v);

  // Same pairing as in CreateCharSetSecStats: saves 0, 1 and 2 go with AGI, STA and WIS.
  const int kSaveAttribs[3] = {kAGI, kSTA, kWIS};
  for (int i = 0; i < 3; ++i) {
    int32_t save = cls->SaveMods[i] + CCSaveMod + a[kSaveAttribs[i]];
    AddLevelBonus(&save, level, cls->LevelSaveDivs[i], cls->LevelSaves[i]);
    // Saves are replaced outright, not moved by a difference, so additions made to them elsewhere
    // do not survive this call.
    def->Saves[i] = S16(save);
  }

  pc->MaxWeight = WeightLimitOf(a[kSTA], a[kSTR], CCWeightMult);
  UpdateVehicleAC(pc, PCAttribMod);
  return 1;
}
