// Placed objects: what each owns, initialisation from a definition, names,
// the creature copy and the list free routines.
#include "data/maps/placed_objects.h"

#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/treasure_ex_table.h"
#include "data/keyword_tables.h"
#include "data/maps/enc_table.h"
#include "data/record_list.h"

// Ties placed objects to the definitions they are made from and manages what each object owns.
// Init stores the definition pointer and copies starting values into fields that still hold their
// unset value, so state filled in beforehand survives. The name getters then prefer an object's
// own or NPC text over the definition's. Destructors free owned strings, cargo and contents, but a
// creature's definition goes only with kOwnsDef, a flag CopyCreature has to settle anew for each
// copy.
CGCreature::~CGCreature() {
  if (CrFlags2 & kOwnsDef) delete Def;
}

int CGCreature::Init(uint16_t objID, CGCreatureDef* def) {
  ObjID = objID;
  Def = def;
  if (!def) return 0;
  DefID = def->DefID;
  // Zero counts as unset: with a definition HP of 30, a creature already at 12 stays at 12 and one
  // at 0 starts at 30.
  if (CurHP == 0) CurHP = def->HP;
  if (AIMode == 0) AIMode = def->AIMode;
  if (def->CombatFlags & CGCreatureDef::kDefender) CrFlags |= kDefender;
  // One negative coordinate replaces both: an anchor of (-1, 7) on a creature at (10, 4) becomes
  // (10, 4). X and Y must therefore be set before Init runs.
  if (AnchorX < 0 || AnchorY < 0) {
    AnchorX = X;
    AnchorY = Y;
  }
  if (def->DefFlags & CGCreatureDef::kTempReplacement) CrFlags2 |= kTempRepDef;
  if (def->DefFlags & CGCreatureDef::kTemporary) CrFlags2 |= kTempDef;
  return 1;
}

const char* CGCreature::GetName() const {
  // A hidden name of an unmet creature falls through to the definition's name, so the result can
  // change once kMet is set.
  if (NPCDef && NPCDef->Name && (!(NPCDef->NPCFlags & CGNPCDef::kHideName) || (CrFlags2 & kMet))) return NPCDef->Name;
  return Def ? Def->Name : nullptr;
}

const char* CGCreature::GetRealName() const {
  if (NPCDef && NPCDef->Name) return NPCDef->Name;
  return Def ? Def->Name : nullptr;
}

CGLocation::~CGLocation() {
  delete[] LMessage;
  delete[] OwnName;
}

int CGLocation::Init(uint16_t objID, CGLocationDef* def) {
  ObjID = objID;
  Def = def;
  if (!def) return 0;
  DefID = def->DefID;
  return 1;
}

const char* CGLocation::GetName() const {
  if (OwnName) return OwnName;
  return Def ? Def->Name : nullptr;
}

CGVehicle::~CGVehicle() {
  delete Cargo;
  delete[] VName;
}

int CGVehicle::Init(uint16_t objID, CGVehicleDef* def) {
  ObjID = objID;
  Def = def;
  if (!def) return 0;
  DefID = def->DefID;
  if (CurHP == 0) CurHP = def->HP;
  return 1;
}

const char* CGVehicle::GetName() const {
  if (VName) return VName;
  return Def ? Def->Name : nullptr;
}

CGItem::~CGItem() { FreeContents(); }

int CGItem::Init(uint16_t objID, CGItemDef* def) {
  ObjID = objID;
  Def = def;
  if (!def) return 0;
  DefID = def->DefID;
  if (CurCharges == 0) CurCharges = static_cast<int16_t>(def->Charges);
  return 1;
}

void CGItem::SetContents(uint8_t itemType, void* contents) {
  // Runs before the null check, so passing null simply empties the item. The new contents must not
  // be the object already held, since that is deleted here.
  FreeContents();
  if (!contents) return;
  Contents = contents;
  ContentsKind = itemType;
}

void CGItem::FreeContents() {
  // Contents is a void pointer, so the kind has to pick the real type for the right destructor to
  // run.
  switch (ContentsKind) {
    case kItemTypeContainer: delete static_cast<CGTreasureExTable*>(Contents); break;
    case kItemTypeVehicle: delete static_cast<CGVehicle*>(Contents); break;
    case kItemTypeIContainer: delete static_cast<CIContainer*>(Contents); break;
    default: break;
  }
  // Clearing both fields makes a repeated call harmless, such as the destructor's after an
  // explicit one.
  Contents = nullptr;
  ContentsKind = 0;
}

int CopyCreature(const CGCreature* source, CGCreature* destination) {
  // Null arguments also return 1, so the result does not tell whether anything was copied.
  if (!source || !destination || source == destination) return 1;
  // A definition the destination owned goes, unless the source shares it,
  // in which case the destination stays its one owner.
  bool keepOwnership = false;
  // Must precede the assignments below, which overwrite both the flag and the pointer tested here.
  if (destination->CrFlags2 & CGCreature::kOwnsDef) {
    if (destination->Def == source->Def)
      keepOwnership = true;
    else
      delete destination->Def;
  }
  destination->ObjID = source->ObjID;
  destination->State = source->State;
  destination->X = source->X;
  destination->Y = source->Y;
  destination->ObjFacing = source->ObjFacing;
  destination->DefID = source->DefID;
  destination->Def = source->Def;
  destination->NPCDefID = source->NPCDefID;
  destination->NPCDef = source->NPCDef;
  destination->AIMode = source->AIMode;
  destination->Retreat = source->Retreat;
  destination->AIDir = source->AIDir;
  destination->Delay = source->Delay;
  destination->AnchorX = source->AnchorX;
  destination->AnchorY = source->AnchorY;
  destination->AIDist = source->AIDist;
  destination->TargetFlags = source->TargetFlags;
  destination->CrFlags = source->CrFlags;
  destination->TargetGroup = source->TargetGroup;
  destination->CurHP = source->CurHP;
  destination->Cond1 = source->Cond1;
  destination->Cond2 = source->Cond2;
  destination->Cond4 = source->Cond4;
  destination->Sleep[0] = source->Sleep[0];
  destination->Sleep[1] = source->Sleep[1];
  destination->Cond3 = source->Cond3;
  destination->Poison = source->Poison;
  // Source flags 0x60 (kMet and kOwnsDef) arrive as 0x20; otherwise both destructors would delete
  // one definition. A definition the source owns must outlive the copy's use of it.
  destination->CrFlags2 = source->CrFlags2 & ~CGCreature::kOwnsDef;
  if (keepOwnership) destination->CrFlags2 |= CGCreature::kOwnsDef;
  destination->GroupID = source->GroupID;
  destination->Credit = source->Credit;
  return 1;
}

void FreeCreatureList(CVPList* list) { FreeRecordList<CGCreature>(list); }
void FreeLocationList(CVPList* list) { FreeRecordList<CGLocation>(list); }
void FreeVehicleList(CVPList* list) { FreeRecordList<CGVehicle>(list); }
void FreeItemList(CVPList* list) { FreeRecordList<CGItem>(list); }
