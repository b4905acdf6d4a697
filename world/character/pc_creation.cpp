// Making the game's character from a PC file: CreatePC and CreatePCFromFile.
#include <new>

#include "data/characters/class_def.h"
#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

constexpr uint16_t kTerrainLand = 5;

// Members are compared by address, not by content. A missing list or character counts as not held.
bool PartyHolds(const CVPList* party, const CPCObject* pc) {
  if (!party || !pc) return false;
  for (int32_t i = 0; i < party->GetSize(); ++i)
    if (party->GetList()[i] == pc) return true;
  return false;
}

// IDs count from 1, so ID 1 reads element 0; ID 0 and IDs past the end of the list give null.
template <typename Def>
Def* DefAt(CVPList* list, uint16_t id) {
  if (!list || id < 1 || id > list->GetSize()) return nullptr;
  return static_cast<Def*>(list->GetList()[id - 1]);
}

}  // namespace

int CGame::CreatePC() { return CreatePCFromFile(nullptr, nullptr); }

int CGame::CreatePCFromFile(const char* path, char** scenarioID, int* fileRead) {
  if (fileRead) *fileRead = 0;
  // A member of the party belongs to the party list, which frees it.
  if (!PartyHolds(PartyList, ActivePC)) delete ActivePC;
  // Cleared at once, so that a failing return further down leaves no pointer to the freed
  // character.
  ActivePC = nullptr;
  auto* pc = new (std::nothrow) CPCObject;
  if (!pc || !pc->Init()) {
    delete pc;
    return 0;
  }
  PCLoadInfo info;
  // The size is held at 32767 because the field it goes into is a signed 16-bit number.
  if (ItemDefs) info.MinInvSize = static_cast<int16_t>(ItemDefs->GetSize() > 32767 ? 32767 : ItemDefs->GetSize());
  int loaded = path ? LoadPC(pc, path, &info) : LoadPCDefault(pc, ScenarioNum, &info);
  if (fileRead) *fileRead = loaded ? 1 : 0;
  // A failed load does not stop the creation: the character goes on with what Init gave it and
  // land as its move terrain. Only *fileRead tells the caller.
  if (!loaded) {
    if (path)
      PrintMessage("WARNING (Create PC): Could not load PC from %s", path);
    else
      PrintMessage("WARNING (Create PC): Could not load PC");
    pc->BaseMoveTerrain = kTerrainLand;
  }

  // A class found by ID still belongs to ClassDefs, while the "None" class is made for this
  // character alone and handed over through SetOwnedClass.
  if (pc->ClassID != 0) {
    pc->Class = ClassDefs ? static_cast<CGClassDef*>(ClassDefs->GetByID(pc->ClassID)) : nullptr;
  } else {
    auto* none = new (std::nothrow) CGClassDef;
    if (none) SetOwnedString(&none->Name, "None");
    pc->SetOwnedClass(none);
  }

  if (ItemDefs) {
    if (!pc->Inventory || !pc->Inventory->InitList(ItemDefs, VehicleDefs))
      PrintMessage("WARNING (Create PC): Failed to initialize inventory");
  } else {
    delete pc->Inventory;
    pc->Inventory = nullptr;
  }

  if (CGVehicle* vehicle = pc->Vehicle) {
    CGVehicleDef* def = DefAt<CGVehicleDef>(VehicleDefs, vehicle->DefID);
    vehicle->Def = def;
    if (def) MoveSound = def->VSound[0];
    // Cargo is linked only when the vehicle's definition was found and has room for it. A failure
    // here ends the creation, unlike the inventory's, which only warns.
    if (vehicle->Cargo && def && def->CargoCap > 0) {
      if (!vehicle->Cargo->Contents || !InitLLInv(vehicle->Cargo->Contents, ItemDefs, VehicleDefs)) {
        delete pc;
        return 0;
      }
    }
  }

  if (!pc->FlagList) {
    pc->FlagList = new (std::nothrow) CBList;
    if (!pc->FlagList) {
      delete pc;
      return 0;
    }
  }

  PartyTile = pc->Creature->Def->Tile;
  // Set after the last failing return, so ActivePC is either a finished character or null.
  ActivePC = pc;
  if (scenarioID && info.ScenarioID) {
    *scenarioID = info.ScenarioID;
    // The string now belongs to the caller; clearing the pointer here leaves it with a single
    // holder.
    info.ScenarioID = nullptr;
  }
  return 1;
}
