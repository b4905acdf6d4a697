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

  char* Name = nullptr;   // owned
  int16_t ClassTile = 0;  // 0: none
  uint8_t LevelType = 0;
  int32_t XPBase = 0;
  int16_t AttribMods[6] = {0, 0, 0, 0, 0, 0};  // STR, AGI, STA, INT, WIS, CHA
  // A new character's combat values, and what a level adds to them.
  int16_t HPMod = 0;
  int16_t ACMod = 0;
  int16_t ABMod = 0;
  int16_t DiceMod = 0;
  int16_t SidesMod = 0;
  int16_t DDBMod = 0;
  int16_t LevelHP = 0;
  int16_t LevelAC = 0;
  int16_t LevelAB = 0;
  int16_t LevelDice = 0;
  int16_t LevelSides = 0;
  int16_t LevelDDB = 0;
  // A level gain counts only at levels divisible by its divisor (0: every level).
  uint8_t LevelACDiv = 0;
  uint8_t LevelABDiv = 0;
  uint8_t LevelDDBDiv = 0;
  int16_t SaveMods[3] = {0, 0, 0};  // REF, FORT, WILL
  int16_t LevelSaves[3] = {0, 0, 0};
  uint8_t LevelSaveDivs[3] = {0, 0, 0};
  uint8_t* ItemTypes = nullptr;  // owned; null: every type
  int16_t ItemTypeCount = 0;
  uint8_t SPAttrib = 0;
  uint8_t SPMod = 0;           // percentage of the attribute at creation (0: 100)
  uint8_t SPLevelMod = 0;      // and at each level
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
// The ID of the first record, in list order, whose name begins with the first
// length characters of text (case-sensitive); 0 when none.
uint16_t FindClassDefID(CVPIList* list, const char* text, int length);

// Reads one list of "classes.dat": the classes without a section word, the
// races after "RACES", the genders after "GENDER". Null on any failure.
CVPIList* LoadCreateClassList(const char* path, const char* section);
// LoadCreateClassList on "DATA%d\classes.dat".
CVPIList* LoadClassList(uint16_t scenario, const char* section);
// Deletes every record of the list, then the list.
void FreeClassDefList(CVPIList* list);

// The spell points the class's spell-point attribute (1 INT, 2 WIS) gives at
// the percentage (0 counts as 100); 0 for a class without one.
int16_t CalcSPFromAttrib(const CPCObject* character, uint8_t percentage);

// Prints one line "<id>-<name>" for every record; 0 without a list.
int PrintClassDefList(CVPIList* list);
