// The objects placed on maps (creatures, locations, vehicles, items), their
// initialisation from a definition, their names, and their list free routines.
#pragma once

#include <cstdint>

class CGCreatureDef;
class CGNPCDef;
class CGLocationDef;
class CGVehicleDef;
class CGItemDef;
class CIContainer;
class CVPList;

// Base of creatures, locations and vehicles.
class CGObject {
 public:
  CGObject() = default;
  virtual ~CGObject() = default;
  CGObject(const CGObject&) = delete;
  CGObject& operator=(const CGObject&) = delete;

  uint16_t ObjID = 0;
  uint8_t State = 0;  // 1: switched off
  int16_t X = -1;
  int16_t Y = -1;
  uint8_t ObjFacing = 255;
};

class CGCreature : public CGObject {
 public:
  enum : uint8_t { kDefender = 0x01, kAgroLOS = 0x02 };  // CrFlags
  enum : uint8_t {                                       // CrFlags2
    kPeaceful = 0x02,
    kTempDef = 0x04,
    kTempRepDef = 0x08,
    kNoGroupRewards = 0x10,
    kMet = 0x20,
    kOwnsDef = 0x40,
    kSaveSPC = 0x80,
  };

  CGCreature() = default;
  ~CGCreature() override;

  // Takes the definition and fills what is still unset from it; 0 for a null
  // definition (only ObjID is set then).
  int Init(uint16_t objID, CGCreatureDef* def);
  // The NPC name unless it is hidden and the creature not yet met, else the
  // definition's name.
  const char* GetName() const;
  // The NPC name whenever there is one, else the definition's name.
  const char* GetRealName() const;

  uint16_t DefID = 0;
  CGCreatureDef* Def = nullptr;  // owned only with kOwnsDef
  uint16_t NPCDefID = 0;
  CGNPCDef* NPCDef = nullptr;
  uint8_t AIMode = 0;
  uint8_t Retreat = 0;
  uint8_t AIDir = 0;
  uint8_t Delay = 0;
  int16_t AnchorX = -1;
  int16_t AnchorY = -1;
  int16_t AIDist = 0;
  uint8_t TargetFlags = 0;
  uint8_t CrFlags = 0;
  uint8_t TargetGroup = 0;
  int16_t CurHP = 0;
  uint8_t Cond1 = 0;
  uint8_t Cond2 = 0;
  uint16_t Cond4 = 0;
  uint8_t Sleep[2] = {0, 0};
  uint16_t Cond3 = 0;
  uint8_t Poison = 0;
  uint8_t CrFlags2 = 0;
  uint8_t GroupID = 0;
  int16_t Credit = 0;
};

class CGLocation : public CGObject {
 public:
  enum : uint8_t { kEnter = 0x01, kExit = 0x02, kCheckTriggers = 0x04, kVerifyNM = 0x08 };

  CGLocation() = default;
  ~CGLocation() override;

  int Init(uint16_t objID, CGLocationDef* def);
  // The own name when set, else the definition's.
  const char* GetName() const;

  char* OwnName = nullptr;
  uint16_t DefID = 0;
  CGLocationDef* Def = nullptr;
  uint8_t LType = 0;
  uint16_t TargetMap = 0;
  int16_t TargetX = -1;
  int16_t TargetY = -1;
  uint8_t TargetFacing = 255;
  uint8_t CShift = 0;
  uint8_t PosType = 0;
  uint8_t DirType = 0;
  uint8_t LFlags = 0;
  char* LMessage = nullptr;
  uint16_t Next = 0;
  uint8_t DoTriggers = 0;
  uint8_t DoAutoSave = 0;
  uint16_t LScript = 0;
  uint16_t LinkID = 0;
  uint8_t FilledIn = 0;  // 1 once KLIMB or DESCEND filled in the link map or type from the map
};

class CGVehicle : public CGObject {
 public:
  CGVehicle() = default;
  ~CGVehicle() override;

  int Init(uint16_t objID, CGVehicleDef* def);
  const char* GetName() const;

  uint16_t DefID = 0;
  CGVehicleDef* Def = nullptr;
  uint16_t CurHP = 0;
  uint8_t VDefender = 0;
  uint16_t Ammo = 0;
  // The cargo container of a vehicle whose definition holds cargo. Owned
  // whenever set, so freeing it never depends on the definition.
  CIContainer* Cargo = nullptr;
  char* VName = nullptr;
};

// A stack of items on a map or in an inventory. It begins like CGObject but
// keeps its definition ID where the others keep a facing.
class CGItem {
 public:
  enum : uint8_t { kSecCheck = 0x01, kUsed = 0x02, kLookScript = 0x04 };  // ItemFlags

  CGItem() = default;
  ~CGItem();
  CGItem(const CGItem&) = delete;
  CGItem& operator=(const CGItem&) = delete;

  int Init(uint16_t objID, CGItemDef* def);
  // Gives the item contents made for an item of the given type (CONTAINER:
  // a treasure table, VEHICLE: a vehicle, ICONTAINER: a container); what it
  // held before is freed. The type is kept so that the contents are freed as
  // what they are, whatever the definition says by then.
  void SetContents(uint8_t itemType, void* contents);
  void FreeContents();

  uint16_t ObjID = 0;
  uint8_t State = 0;
  int16_t X = -1;
  int16_t Y = -1;
  uint16_t DefID = 0;
  CGItemDef* Def = nullptr;
  int32_t Quantity = 0;
  int16_t CurCharges = 0;
  uint8_t ItemFlags = 0;
  uint8_t IDefender = 0;
  uint8_t RefType = 0;
  uint16_t RefID = 0;
  uint16_t RefID2 = 0;
  uint8_t BParam = 0;
  void* Contents = nullptr;  // owned, as ContentsKind says
  uint8_t ContentsKind = 0;  // the item type the contents were made for; 0 none
};

// A copy of a placed creature that shares its definitions. The copy never
// owns the source's definition.
int CopyCreature(const CGCreature* source, CGCreature* destination);

// Delete every object at positions 1..size, then the list. Null does nothing.
void FreeCreatureList(CVPList* list);
void FreeLocationList(CVPList* list);
void FreeVehicleList(CVPList* list);
void FreeItemList(CVPList* list);
