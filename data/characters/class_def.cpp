// The class record and the name lookup of a class, race or gender list.
#include "data/characters/class_def.h"

#include <cstdint>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"

// Raises a character's level and answers questions about a class record: its name, its ID by name
// prefix, and the item types and spells it permits. LevelUp tests the experience threshold, then
// writes the combat gains both to the character's base values and to the definition behind its
// creature, and asks CalcSPFromAttrib for the spell points to add. The list functions cast the
// items of a CVPIList to CGClassDef, so the list must hold such records. The destructor frees the
// name and the arrays, which the record owns.
CGClassDef::~CGClassDef() {
  delete[] Name;
  delete[] ItemTypes;
  delete[] Spells;
  delete[] StartSpells;
}

const char* GetClassDefName(CVPIList* list, uint16_t id) {
  if (!list) return "None";
  auto* record = static_cast<CGClassDef*>(list->GetByID(id));
  return record && record->Name ? record->Name : "None";
}

uint16_t FindClassDefID(CVPIList* list, const char* text, int length) {
  if (!list || !text || length < 0) return 0;
  const size_t n = static_cast<size_t>(length);
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    auto* record = static_cast<CGClassDef*>(list->Get(i));
    // A length of 0 compares nothing and so matches the first named record. A length beyond the
    // end of text demands the whole name: "Elf" with length 4 matches "Elf" but not "Elfin".
    if (record && record->Name && std::strncmp(record->Name, text, n) == 0) return list->GetID(i);
  }
  return 0;
}

int PrintClassDefList(CVPIList* list) {
  if (!list) return 0;
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    auto* record = static_cast<CGClassDef*>(list->Get(i));
    if (record) PrintMessage("%d-%s", list->GetID(i), record->Name ? record->Name : "");
  }
  return 1;
}

namespace {

// Level gains are added with saturation: a value never wraps past its range.
int16_t AddSaturated16(int32_t value, int32_t add) {
  // The callers pass 16-bit values, so the 32-bit sum cannot overflow before it is limited: 32760
  // plus 10 gives 32767.
  int32_t sum = value + add;
  return static_cast<int16_t>(sum > INT16_MAX ? INT16_MAX : sum < INT16_MIN ? INT16_MIN : sum);
}

uint16_t AddWrapU16(uint16_t value, int32_t add) { return static_cast<uint16_t>(value + add); }

// The zero test must come first, as a remainder by zero is undefined.
bool StepAllows(uint8_t step, int32_t level) { return step == 0 || level % step == 0; }

}  // namespace

// At most one level is gained per call, and 1 comes back whether or not the threshold was reached.
int CGClassDef::LevelUp(CPCObject* character, uint8_t announceMode) {
  if (XPBase == 0 || !character) return 0;
  // With XPBase 1000 at level 2 the threshold is 3 * 1000 = 3000, or 4 * 3 * 1000 = 12000 for
  // LevelType 1.
  const int64_t l = character->Level;
  // In 64 bits: a high level times a large base would overflow 32.
  const int64_t threshold = LevelType == 1 ? (l + 2) * (l + 1) * XPBase : (l + 1) * XPBase;
  if (static_cast<int64_t>(character->XP) < threshold) return 1;
  const int32_t n = character->Level + 1;
  character->Level = n;
  // The divisors are tested against the level being entered, so a divisor of 2 grants its gain on
  // the step from 1 to 2.
  const int32_t ac = StepAllows(LevelACDiv, n) ? LevelAC : 0;
  const int32_t ab = StepAllows(LevelABDiv, n) ? LevelAB : 0;
  const int32_t ddb = StepAllows(LevelDDBDiv, n) ? LevelDDB : 0;
  int32_t saves[3];
  for (int i = 0; i < 3; ++i) saves[i] = StepAllows(LevelSaveDivs[i], n) ? LevelSaves[i] : 0;
  CGCreature* creature = character->Creature;
  CGCreatureDef* def = creature ? creature->Def : nullptr;
  if (def) def->HP = AddSaturated16(def->HP, LevelHP);
  if (creature) creature->CurHP = AddSaturated16(creature->CurHP, LevelHP);
  character->BaseAC = static_cast<int16_t>(character->BaseAC + ac);
  character->BaseAB = static_cast<int16_t>(character->BaseAB + ab);
  character->BaseDiceCount = static_cast<int16_t>(character->BaseDiceCount + LevelDice);
  character->BaseDiceSides = static_cast<int16_t>(character->BaseDiceSides + LevelSides);
  character->BaseDDB = static_cast<int16_t>(character->BaseDDB + ddb);
  if (def) {
    def->AC = AddWrapU16(def->AC, ac);
    def->AB = AddWrapU16(def->AB, ab);
    def->Damage[0] = AddWrapU16(def->Damage[0], LevelDice);
    def->Damage[1] = AddWrapU16(def->Damage[1], LevelSides);
    def->Damage[2] = AddWrapU16(def->Damage[2], ddb);
    for (int i = 0; i < 3; ++i) def->Saves[i] = AddWrapU16(def->Saves[i], saves[i]);
  }
  if (SPAttrib) {
    const int16_t gain = CalcSPFromAttrib(character, SPLevelMod);
    const int32_t max = character->SPMax + gain;
    character->SPMax = static_cast<uint16_t>(max < 0 ? 0 : max > UINT16_MAX ? UINT16_MAX : max);
    character->SP = AddSaturated16(character->SP, gain);
  }
  if (announceMode == 1) {
    PrintMessage("%s has reached level %d!", def && def->Name ? def->Name : "", n);
  } else {
    PrintMessage("You have reached level %d!", n);
    PressAnyKey();
  }
  return 1;
}

int CGClassDef::IsItemTypeAllowed(uint8_t itemType) const {
  if (!ItemTypes) return 1;
  for (int16_t i = 0; i < ItemTypeCount; ++i)
    if (ItemTypes[i] == itemType) return 1;
  return 0;
}

int CGClassDef::IsSpellAllowed(uint16_t spellID) const {
  if (!Spells) return 0;
  for (int16_t i = 0; i < SpellCount; ++i)
    if (Spells[i] == spellID) return 1;
  return 0;
}

int16_t CalcSPFromAttrib(const CPCObject* character, uint8_t percentage) {
  if (!character || !character->Class) return 0;
  const int32_t percent = percentage == 0 ? 100 : percentage;
  int32_t attribute = 0;
  switch (character->Class->SPAttrib) {
    case 1: attribute = character->Attributes[3]; break;
    case 2: attribute = character->Attributes[4]; break;
    default: return 0;
  }
  // The fraction is dropped: an attribute of 15 at 50 percent gives 7.
  return static_cast<int16_t>(attribute * percent / 100);
}
