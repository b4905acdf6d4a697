// CGClassDef: a character class, race or gender, and the name lookup of a list of them.
#pragma once

#include <cstdint>

class CPCObject;
class CVPIList;

class CGClassDef {
 public:
  CGClassDef() = default;
  ~CGClassDef();
  CGClassDef(const CGClassDef&) = delete;
  CGClassDef& operator=(const CGClassDef&) = delete;

  // Gains one level when the character's experience has reached the
  // threshold of its level: 0 for a class that does not level (XP base 0),
  // else 1. Announce mode 1 names the character; others address the player
  // and wait for a key.
  int LevelUp(CPCObject* character, uint8_t announceMode);
  // 1 when the class has no item-type list or the type is in it.
  int IsItemTypeAllowed(uint8_t itemType) const;
  // 1 when the spell is in the class's spell list (0 without one).
  int IsSpellAllowed(uint16_t spellID) const;

  char* Name = nullptr;  // owned
  uint16_t BaseTile = 0;
  uint8_t LevelType = 0;
  int32_t XPBase = 0;
  uint16_t Attributes[6] = {0, 0, 0, 0, 0, 0};
  uint16_t BaseHP = 0;
  int16_t BaseAC = 0;
  int16_t BaseAB = 0;
  uint16_t BaseDiceCount = 0;
  uint16_t BaseDiceSides = 0;
  int16_t BaseDDB = 0;
  uint16_t LevelHP = 0;
  int16_t LevelAC = 0;
  int16_t LevelAB = 0;
  uint16_t LevelDiceCount = 0;
  uint16_t LevelDiceSides = 0;
  int16_t LevelDDB = 0;
  uint8_t ACStep = 0;
  uint8_t ABStep = 0;
  uint8_t DDBStep = 0;
  uint16_t BaseSaves[3] = {0, 0, 0};   // REF, FORT, WILL
  uint16_t LevelSaves[3] = {0, 0, 0};
  uint8_t SaveSteps[3] = {0, 0, 0};
  uint8_t* ItemTypes = nullptr;  // owned; null: every type
  int16_t ItemTypeCount = 0;
  uint8_t SPAttrib = 0;
  uint8_t SPMod[2] = {0, 0};
  uint16_t* Spells = nullptr;  // owned
  int16_t SpellCount = 0;
  uint16_t* StartSpells = nullptr;  // owned
  int16_t StartSpellCount = 0;
  uint8_t CasterType = 0;
  uint8_t CasterSaveMod = 0;
  uint8_t CasterDurMod[2] = {0, 0};
  int16_t PCMMax[2] = {0, 0};
  uint8_t Traps = 0;
};

// The name of the record with that ID; "None" without a list or record.
const char* GetClassDefName(CVPIList* list, uint16_t id);

// The spell points the class's spell-point attribute (1 INT, 2 WIS) gives at
// the percentage (0 counts as 100); 0 for a class without one.
int16_t CalcSPFromAttrib(const CPCObject* character, uint8_t percentage);
