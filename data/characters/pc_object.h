// CPCObject: a player character, with the creature that stands for it on the
// map, its inventory, vehicle, spells, morale, modifiers, resistances and
// flags; and PCLoadInfo, the options and results of one load of a PC file.
#pragma once

#include <cstdint>

class CBList;
class CFixedArray;
class CGClassDef;
class CGCreature;
class CGInventory;
class CGVehicle;
class CPCResList;
class CPointCounterModList;
class CWordArray;

enum : uint32_t {
  kPCSleepEx = 0x01,  // the sleep is the extended kind
  kPCWaiting = 0x02,  // a party member waiting on the map
};

class CPCObject {
 public:
  CPCObject() = default;
  // Deletes, in this order, the spell list, the inventory, the morale
  // categories, the point-counter and resistance lists, the creature's
  // definition, the creature, the vehicle and the flag list. The class is
  // deleted only when the character was given one of its own.
  ~CPCObject();
  CPCObject(const CPCObject&) = delete;
  CPCObject& operator=(const CPCObject&) = delete;

  // A new creature definition (AI mode 9, the mark of a player character), a
  // creature made from it with object ID 0, and an empty inventory. 0 when
  // any cannot be made.
  int Init();
  // Makes the character own the class definition it points to (the empty
  // "None" class of a character without a class); an earlier owned one goes.
  void SetOwnedClass(CGClassDef* classDef);

  uint16_t MapID = 0;
  uint16_t BaseTile = 0;
  uint16_t BaseMoveTerrain = 0;
  uint16_t ClassID = 0;
  CGClassDef* Class = nullptr;  // owned only when ownsClass_
  uint16_t RaceID = 0;
  uint8_t GenderID = 0;
  int16_t Attributes[6] = {0, 0, 0, 0, 0, 0};  // STR, AGI, STA, INT, WIS, CHA
  int16_t BaseAC = 0;
  int16_t BaseAB = 0;
  int16_t BaseDiceCount = 0;
  int16_t BaseDiceSides = 0;
  int16_t BaseDDB = 0;
  int32_t Level = 0;
  int32_t XP = 0;
  int16_t SP = 0;
  uint16_t SPMax = 0;
  CWordArray* Spells = nullptr;      // owned
  CGInventory* Inventory = nullptr;  // owned
  uint16_t Weapon = 0;
  uint16_t Armor = 0;
  uint16_t Shield = 0;
  uint16_t Ammo = 0;
  uint16_t ReadySpell = 0;
  int32_t MaxWeight = 0;
  int32_t Weight = 0;
  int16_t Morale = 0;
  CFixedArray* MoraleCategories = nullptr;   // owned; i16 values
  CPointCounterModList* PointCMs = nullptr;  // owned
  CPCResList* Resistances = nullptr;         // owned
  int16_t VehicleAC = -1;
  uint8_t WeaponAmmoType = 0;
  uint8_t AmmoType = 0;
  uint16_t PCID = 0;
  uint8_t SavedMoveDir = 0;
  uint8_t SavedTerrainDelay = 0;
  uint16_t SavedTerrainEffect = 0;
  uint8_t SavedTerrainDelayPoints = 0;
  uint8_t SavedTerrainRatePoints = 0;
  uint32_t PCFlags = 0;
  // Owned with its definition: the creature itself never marks the
  // definition as its own, so the character is its one owner.
  CGCreature* Creature = nullptr;
  CGVehicle* Vehicle = nullptr;  // owned
  CBList* FlagList = nullptr;    // owned

 private:
  bool ownsClass_ = false;
};

class PCLoadInfo {
 public:
  PCLoadInfo() = default;
  ~PCLoadInfo() { delete[] ScenarioID; }
  PCLoadInfo(const PCLoadInfo&) = delete;
  PCLoadInfo& operator=(const PCLoadInfo&) = delete;

  int16_t MinInvSize = 0;      // the least capacity of the inventory's item list
  char* ScenarioID = nullptr;  // owned: the text of SCENID:, when the file had one
};
