// Definition records: what each owns, the copies, the list free routines and
// deletion by ID.
#include "data/definitions/object_defs.h"

#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/definitions/item_res_def.h"
#include "data/maps/enc_table.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/strings.h"

// Frees what definition records own and copies creature and NPC definitions between records. A
// derived destructor releases its own members first, and the base destructor then frees Name and
// Look. The copy functions clear what the destination owns before they fill it, and pass names and
// looks through SetOwnedString, so two records do not share one string. Flag bits mark the two
// members, PCObject and Res, that a record may point to without owning. The list functions add the
// concrete type that an untyped list entry lacks.
CGObjectDef::~CGObjectDef() {
  delete[] Look;
  delete[] Name;
}

CGCreatureDef::~CGCreatureDef() {
  delete Power;
  // Without the flag the object belongs elsewhere and is only pointed to. Deleting it here would
  // leave its owner with a dead pointer.
  if (DefFlags & kOwnsPCObject) delete PCObject;
}

NPCOffer::~NPCOffer() {
  delete[] SuccessText;
  delete[] FailText;
}

NPCGive::~NPCGive() {
  delete[] SuccessText;
  delete[] FailText;
}

CGNPCDef::~CGNPCDef() {
  delete[] SConv;
  delete Offer;
  delete Give;
}

CGLocationDef::~CGLocationDef() {
  delete[] BMessage;
  delete[] AMessage;
}

CGItemDef::~CGItemDef() {
  delete[] IMessage;
  // The bit sits in IFlags, not IFlags2. A new record starts with kGettable alone, so setting Res
  // without also setting kOwnsRes leaves the resource alive here.
  if (IFlags & kOwnsRes) delete Res;
  delete Spell;
}

int SetOwnedString(char** holder, const char* text) {
  if (!holder) return 0;
  // The old text goes before the new one is copied, so text must not point into the string that
  // the holder owns.
  delete[] * holder;
  *holder = nullptr;
  if (!text) return 1;
  *holder = AllocString(text);
  return *holder ? 1 : 0;
}

namespace {

void CopyBase(const CGObjectDef& source, CGObjectDef& destination) {
  // The DefID comes along too, so a copy meant for another list position needs its own number
  // afterwards.
  destination.DefID = source.DefID;
  destination.Type = source.Type;
  destination.Tile = source.Tile;
  destination.VTile = source.VTile;
  SetOwnedString(&destination.Name, source.Name);
  SetOwnedString(&destination.Look, source.Look);
}

}  // namespace

int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* destination) {
  // A copy onto itself must stop here, or the next lines would delete the record's own Power. Null
  // arguments also return 1, so the result does not show that a copy was made.
  if (!source || !destination || source == destination) return 1;
  delete destination->Power;
  destination->Power = nullptr;
  // This must test the destination's old flags, before DefFlags is overwritten further down.
  // PCObject is dangling from here until it is set to null at the end.
  if (destination->DefFlags & CGCreatureDef::kOwnsPCObject) delete destination->PCObject;
  CopyBase(*source, *destination);
  destination->TCap = source->TCap;
  destination->AIMode = source->AIMode;
  destination->CFlags = source->CFlags;
  destination->HP = source->HP;
  destination->AC = source->AC;
  destination->AB = source->AB;
  for (int i = 0; i < 3; ++i) destination->Damage[i] = source->Damage[i];
  destination->Range = source->Range;
  destination->RangeFX = source->RangeFX;
  destination->AttackDelay = source->AttackDelay;
  for (int i = 0; i < 3; ++i) destination->Saves[i] = source->Saves[i];
  destination->CombatFlags = source->CombatFlags;
  destination->XP = source->XP;
  destination->Treasure = source->Treasure;
  destination->BoardFlags = source->BoardFlags;
  destination->BoardID = source->BoardID;
  destination->BoardID2 = source->BoardID2;
  destination->Wind = source->Wind;
  destination->EGroup = source->EGroup;
  destination->EGTreasure = source->EGTreasure;
  destination->AREffect = source->AREffect;
  destination->EPower = source->EPower;
  destination->Resistance = source->Resistance;
  destination->KillScript = source->KillScript;
  destination->RefID = source->RefID;
  destination->CType[0] = source->CType[0];
  destination->CType[1] = source->CType[1];
  destination->PLevel = source->PLevel;
  // The player character stays with the one definition that owns it.
  destination->DefFlags = source->DefFlags & ~CGCreatureDef::kOwnsPCObject;
  destination->PCObject = nullptr;
  return 1;
}

int CopyNPCDef(const CGNPCDef* source, CGNPCDef* destination) {
  if (!source || !destination || source == destination) return 1;
  delete[] destination->SConv;
  destination->SConv = nullptr;
  delete destination->Offer;
  destination->Offer = nullptr;
  delete destination->Give;
  destination->Give = nullptr;
  CopyBase(*source, *destination);
  destination->CConv = source->CConv;
  destination->Store = source->Store;
  destination->AIMode = source->AIMode;
  destination->Anchor = source->Anchor;
  destination->NPCFlags = source->NPCFlags;
  return 1;
}

// The list holds untyped pointers, so the caller must choose the function that matches the list's
// kind.
void FreeCreatureDefList(CVPList* list) { FreeRecordList<CGCreatureDef>(list); }
void FreeNPCDefList(CVPList* list) { FreeRecordList<CGNPCDef>(list); }
void FreeLocationDefList(CVPList* list) { FreeRecordList<CGLocationDef>(list); }
void FreeVehicleDefList(CVPList* list) { FreeRecordList<CGVehicleDef>(list); }
void FreeItemDefList(CVPList* list) { FreeRecordList<CGItemDef>(list); }

int DeleteCreatureDefByID(CVPList* list, uint16_t id) { return DeleteRecordByID<CGCreatureDef>(list, id); }
int DeleteNPCDefByID(CVPList* list, uint16_t id) { return DeleteRecordByID<CGNPCDef>(list, id); }
