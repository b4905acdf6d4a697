// CGClassDef: a character class, race or gender, and the name lookup of a list of them.
#pragma once

#include <cstdint>

class CVPIList;

class CGClassDef {
 public:
  CGClassDef() = default;
  ~CGClassDef();
  CGClassDef(const CGClassDef&) = delete;
  CGClassDef& operator=(const CGClassDef&) = delete;

  // 1 when the class has no item-type list or the type is in it.
  int IsItemTypeAllowed(uint8_t itemType) const;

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
