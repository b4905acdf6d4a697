// The definition records of creatures, NPC personalities, locations, vehicles
// and items, and the operations on definitions and definition lists.
#pragma once

#include <cstdint>

class CGPower;
class CPCObject;
class CVPList;
struct ItemResDef;

// Base of every definition. A definition list is a CVPList whose 1-based
// position is the DefID.
class CGObjectDef {
 public:
  CGObjectDef() = default;
  virtual ~CGObjectDef();
  CGObjectDef(const CGObjectDef&) = delete;
  CGObjectDef& operator=(const CGObjectDef&) = delete;

  char* Name = nullptr;
  uint16_t DefID = 0;
  char* Look = nullptr;
  uint16_t Type = 0;
  uint16_t Tile = 0;
  uint16_t VTile = 0;
};

class CGCreatureDef : public CGObjectDef {
 public:
  enum : uint8_t { kMoveEffect = 0x01 };                                                // CFlags
  enum : uint8_t { kDefender = 0x01, kFearless = 0x02, kZoomRanged = 0x04 };            // CombatFlags
  enum : uint8_t { kBoardGiven = 0x01, kVehicleGiven = 0x02, kBoardTile = 0x04 };       // BoardFlags
  enum : uint8_t { kTempReplacement = 0x01, kTemporary = 0x02, kOwnsPCObject = 0x04 };  // DefFlags

  CGCreatureDef() = default;
  ~CGCreatureDef() override;

  uint16_t TCap = 0;
  uint8_t AIMode = 0;
  uint8_t CFlags = 0;
  int16_t HP = 0;
  int16_t AC = 0;
  int16_t AB = 0;
  int16_t Damage[3] = {0, 0, 0};  // dice, sides, bonus
  uint16_t Range = 0;
  uint16_t RangeFX = 0;
  uint8_t AttackDelay = 0;
  int16_t Saves[3] = {0, 0, 0};  // REF, FORT, WILL
  uint8_t CombatFlags = 0;
  int32_t XP = 0;
  uint16_t Treasure = 0;
  uint8_t BoardFlags = 0;
  uint16_t BoardID = 0;
  uint16_t BoardID2 = 0;
  uint8_t Wind = 0;
  uint16_t EGroup = 0;
  uint16_t EGTreasure = 0;
  uint16_t AREffect = 0;
  uint16_t EPower = 0;
  CGPower* Power = nullptr;  // owned
  uint16_t Resistance = 0;
  uint16_t KillScript = 0;
  uint16_t RefID = 0;
  uint8_t CType[2] = {0, 0};
  uint8_t PLevel = 0;
  uint8_t DefFlags = 0;
  CPCObject* PCObject = nullptr;  // owned only with kOwnsPCObject
};

// What an NPC does when it is offered gold.
class NPCOffer {
 public:
  NPCOffer() = default;
  ~NPCOffer();
  NPCOffer(const NPCOffer&) = delete;
  NPCOffer& operator=(const NPCOffer&) = delete;

  uint16_t Kind = 0;
  uint16_t ResultID = 0;
  int32_t Amount = 0;
  int32_t MinGold = 0;
  uint8_t Chance = 0;
  uint16_t NeedFlag = 0;
  char* SuccessText = nullptr;
  char* FailText = nullptr;
  uint16_t OnceFlag = 0;
};

// What an NPC gives when it is talked to.
class NPCGive {
 public:
  NPCGive() = default;
  ~NPCGive();
  NPCGive(const NPCGive&) = delete;
  NPCGive& operator=(const NPCGive&) = delete;

  uint16_t Kind = 0;
  uint16_t ResultID = 0;
  int32_t Amount = 0;
  uint16_t NeedFlag = 0;
  char* SuccessText = nullptr;
  char* FailText = nullptr;
  uint16_t OnceFlag = 0;
};

class CGNPCDef : public CGObjectDef {
 public:
  enum : uint8_t { kNoCheckRep = 0x01, kCombatTalk = 0x02, kNoCombat = 0x04, kHideName = 0x08, kNoSetMet = 0x10 };

  CGNPCDef() = default;
  ~CGNPCDef() override;

  char* SConv = nullptr;
  uint16_t CConv = 0;
  uint16_t Store = 0;
  uint8_t AIMode = 0;
  uint8_t Anchor = 0;
  uint8_t NPCFlags = 0;
  NPCOffer* Offer = nullptr;  // owned
  NPCGive* Give = nullptr;    // owned
};

class CGLocationDef : public CGObjectDef {
 public:
  enum : uint8_t { kVehicles = 0x01, kNoBaseTile = 0x02, kAMessageDark = 0x04, kEnter = 0x08 };

  CGLocationDef() = default;
  ~CGLocationDef() override;

  uint8_t LocType = 0;
  uint8_t TriggerMark = 0;
  uint8_t LocFlags = 0;
  char* BMessage = nullptr;
  char* AMessage = nullptr;
  uint16_t LSound[2] = {0, 0};
  uint16_t LFX[2] = {0, 0};
  uint16_t Wait = 0;
  uint8_t CBuffering = 0;
};

class CGVehicleDef : public CGObjectDef {
 public:
  CGVehicleDef() = default;
  ~CGVehicleDef() override = default;

  uint16_t TCap = 0;
  uint16_t VLTerrain = 0;
  uint16_t Items[3] = {0, 0, 0};
  float RateMult = 1.0f;
  uint16_t VValue = 0;
  uint8_t Wind = 0;
  int32_t CargoCap = 0;
  uint16_t ItemDef = 0;
  uint16_t VSound[2] = {0, 0};
  uint16_t HP = 0;
  int16_t AC = -1;
  uint8_t VType = 0;
};

// The spell of a spell item; SValue1 to SValue5 are the numbers of its line.
class ItemSpell {
 public:
  uint16_t SpellKind = 0;
  uint16_t SValue3 = 0;
  uint16_t SValue4 = 0;
  uint16_t SValue5 = 0;
  uint16_t SPM[3] = {0, 0, 0};
  uint8_t Pure = 0;
  uint16_t SValue1 = 0;
  uint16_t SValue2 = 0;
};

class CGItemDef : public CGObjectDef {
 public:
  enum : uint8_t {
    kCore = 0x01,
    kWeapon = 0x02,
    kArmor = 0x04,
    kGettable = 0x08,
    kTwoHanded = 0x10,
    kNoDark = 0x20,
    kOwnsRes = 0x40,
    kHidden = 0x80,
  };
  enum : uint8_t { kCoverUse = 0x01 };  // IFlags2

  CGItemDef() = default;
  ~CGItemDef() override;

  uint8_t IFlags = kGettable;
  uint8_t IFlags2 = 0;
  uint32_t Weight = 0;  // thousandths of the weight unit
  char* IMessage = nullptr;
  uint32_t Max = 0;
  uint8_t UseCharges = 1;
  uint16_t Charges = 0;
  uint16_t PowerID = 0;
  int32_t Capacity = 0;
  uint8_t Security = 0;
  uint16_t ArmorValue = 0;
  uint16_t WeaponValues[5] = {0, 0, 0, 0, 0};
  uint16_t IRangeFX = 0;
  uint8_t WeaponValue6 = 0;
  uint8_t NDMult = 100;
  uint8_t AmmoType = 0;
  uint16_t ISound[2] = {0, 0};
  uint16_t RefID = 0;
  uint16_t ITreasure = 0;
  uint16_t IEffect = 0;
  uint16_t IScript = 0;
  uint16_t GScript = 0;
  uint8_t IType = 0;
  uint8_t BParam = 0;
  ItemResDef* Res = nullptr;   // owned with kOwnsRes
  ItemSpell* Spell = nullptr;  // owned
};

// Frees the held text and stores a copy of text (null leaves it null).
// 0 when the copy cannot be made (the holder is then null), else 1.
int SetOwnedString(char** holder, const char* text);

// The destination becomes a copy of the source with its own Name and Look
// and no Power. The copy never owns the source's player character: it keeps
// neither the owner flag nor the pointer. What the destination held is freed.
int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* destination);
// The same for NPC definitions, with SConv, Offer and Give left null.
int CopyNPCDef(const CGNPCDef* source, CGNPCDef* destination);

// Delete every definition at positions 1..size, then the list. Null does nothing.
void FreeCreatureDefList(CVPList* list);
void FreeNPCDefList(CVPList* list);
void FreeLocationDefList(CVPList* list);
void FreeVehicleDefList(CVPList* list);
void FreeItemDefList(CVPList* list);

// Empties position id and deletes its definition: 1; 0 when the position
// holds none (an id beyond the list is logged by the list).
int DeleteCreatureDefByID(CVPList* list, uint16_t id);
int DeleteNPCDefByID(CVPList* list, uint16_t id);
