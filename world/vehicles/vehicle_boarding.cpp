// Boarding and leaving vehicles: the character's tile, movement type and
// vehicle AC, the timers' rates and the running sound follow the craft; a
// stored craft boarded from the inventory or the cargo; a boarding forced
// where the character cannot stand.

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

// The character's creature definition, which carries the movement type and
// tile the party moves with.
CGCreatureDef* PartyDef(CGame* game) {
  CGCreature* creature = game->GetActiveCreature();
  return creature ? creature->Def : nullptr;
}

}  // namespace

int CGame::ReserveVehicleSlot(CGVehicle* vehicle, int32_t* slot) {
  *slot = 0;
  return vehicle && VehicleList && VehicleList->Add(slot, vehicle) ? 1 : 0;
}

int CGame::PlaceVehicleInSlot(CGVehicle* vehicle, int32_t slot, int32_t x, int32_t y) {
  vehicle->ObjID = static_cast<uint16_t>(slot);
  vehicle->X = static_cast<int16_t>(x);
  vehicle->Y = static_cast<int16_t>(y);
  vehicle->State = 0;
  const uint16_t oh = vehicle->Def ? vehicle->Def->Tile : 0, fp = vehicle->Def ? vehicle->Def->VTile : 0;
  if (!PlaceObjectOnMap(x, y, oh, fp, kQMVehicle, vehicle->ObjID)) {
    VehicleList->Set(slot, nullptr);
    return 0;
  }
  return 1;
}

int CGame::LeaveVehicleHere() {
  CGVehicle* old = ActivePC ? ActivePC->Vehicle : nullptr;
  if (!old) return 0;
  int32_t slot = 0;
  if (!ReserveVehicleSlot(old, &slot)) return 0;
  if (!ExitVehicle()) {
    VehicleList->Set(slot, nullptr);
    // Left all the same (its sound would not stop): back aboard.
    if (!ActivePC->Vehicle) BoardVehicle(old);
    return 0;
  }
  if (!PlaceVehicleInSlot(old, slot, PartyX, PartyY)) {
    // The craft cannot stand on the cell: the character keeps it.
    ActivePC->Vehicle = nullptr;
    BoardVehicle(old);
    return 0;
  }
  return 1;
}

int CGame::BoardVehicle(CGVehicle* vehicle) {
  if (!vehicle || !vehicle->Def || !ActivePC) return 0;
  if (ActivePC->Vehicle && !LeaveVehicleHere()) return 0;
  // Noted after the old craft was left, so that each timer is rescaled once.
  const int16_t oldFood = FoodRate;
  const uint8_t oldLight = LightRateNow, oldPoison = PoisonPCRate, oldTerrain = TerrainRate;

  const CGVehicleDef* def = vehicle->Def;
  ActivePC->Vehicle = vehicle;
  if (CGCreatureDef* pcDef = PartyDef(this)) {
    pcDef->TCap = def->TCap;
    pcDef->Tile = def->Tile;
  }
  PartyTile = def->Tile;
  if (def->AC >= 0)
    ActivePC->VehicleAC =
        static_cast<int16_t>((ActivePC->Attributes[1] + ActivePC->Attributes[3]) / 2 + PCAttribMod + def->AC);

  FoodRate = static_cast<int16_t>(ScaleByVehicle(FoodRate, 32767));
  RescaleFoodTimer(oldFood);
  LightRateNow = static_cast<uint8_t>(ScaleByVehicle(LightRateNow, 255));
  RescaleLightTimer(oldLight);
  PoisonPCRate = static_cast<uint8_t>(ScaleByVehicle(PoisonPCRate, 255));
  RescalePoisonTimer(oldPoison);
  TerrainRate = static_cast<uint8_t>(ScaleByVehicle(TerrainRate, 255));
  TerrainPRate = TerrainRate > 0 ? static_cast<uint8_t>(TerrainRate - 1) : 0;
  RescaleTerrainRateDelay(oldTerrain);

  MoveSound = def->VSound[0];
  if (def->VSound[1] != 0 && !PlaySoundEffect(def->VSound[1], 3)) return 0;
  return 1;
}

int CGame::ExitVehicle() {
  CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  if (!vehicle) return 0;
  ActivePC->Vehicle = nullptr;
  if (CGCreatureDef* pcDef = PartyDef(this)) {
    pcDef->TCap = ActivePC->BaseMoveTerrain;
    pcDef->Tile = ActivePC->BaseTile;
  }
  PartyTile = ActivePC->BaseTile;
  ActivePC->VehicleAC = -1;

  const int16_t oldFood = FoodRate;
  FoodRate = GetBaseFoodRate();
  RescaleFoodTimer(oldFood);
  const uint8_t oldLight = LightRateNow;
  LightRateNow = LightBaseRate;
  RescaleLightTimer(oldLight);
  const uint8_t oldPoison = PoisonPCRate;
  PoisonPCRate = PoisonBaseRate;
  RescalePoisonTimer(oldPoison);
  const uint8_t oldTerrain = TerrainRate;
  TerrainRate = TerrainBaseRate;
  TerrainPRate = TerrainRate > 0 ? static_cast<uint8_t>(TerrainRate - 1) : 0;
  RescaleTerrainRateDelay(oldTerrain);

  ResetMoveSound();
  const uint16_t running = vehicle->Def ? vehicle->Def->VSound[1] : 0;
  if (running != 0 && !PlaySoundEffect(running, 4)) return 0;
  return 1;
}

int CGame::ForceBoard() {
  if (!ActivePC || ActivePC->Vehicle) return 1;
  QMapEntry* top = GetQMapEntry(PartyX, PartyY, kQMVehicle, 0);
  CGVehicle* vehicle = top ? RecordAt<CGVehicle>(VehicleList, top->ID) : nullptr;
  if (!vehicle || !IsCellTerrainBlocked(PartyX, PartyY, GetPartyMoveType(), nullptr)) return 1;
  const int32_t slot = vehicle->ObjID;
  // The vehicle's own entry goes, never what lies on top of it.
  if (!RemoveObjectFromMap(PartyX, PartyY, kQMVehicle, top->ID)) {
    PrintMessage("ERROR (ForceBoard): Failed");
    return 0;
  }
  VehicleList->Set(slot, nullptr);
  if (!BoardVehicle(vehicle)) {
    PrintMessage("ERROR (ForceBoard): Failed");
    // Not boarded: the craft goes back to its cell.
    if (ActivePC->Vehicle != vehicle) {
      int32_t back = 0;
      if (!ReserveVehicleSlot(vehicle, &back) || !PlaceVehicleInSlot(vehicle, back, PartyX, PartyY)) delete vehicle;
    }
    return 0;
  }
  return 2;
}

int CGame::BoardSecondaryCraft(uint8_t mode) {
  SetTDAutoPause(0);
  CGVehicle* current = ActivePC ? ActivePC->Vehicle : nullptr;
  PrintMessage("0 (or <RETURN>): Select none");
  PrintMessage("Vehicles in standard inventory:");
  // The listings number the stored craft as the player's own order shows
  // them, the cargo's on after the inventory's.
  const int32_t inventoryCount = ListPCInvItems(1, kItemTypeVehicle);
  if (inventoryCount == 0) PrintMessage("None");
  CIContainer* cargo = current && current->Def && current->Def->CargoCap > 0 ? current->Cargo : nullptr;
  int32_t cargoCount = 0;
  if (cargo) {
    PrintMessage("Vehicles in cargo:");
    cargoCount = cargo->List(kItemTypeVehicle, static_cast<int16_t>(inventoryCount));
    if (cargoCount == 0) PrintMessage("None");
  }
  if (inventoryCount + cargoCount == 0) return 3;
  PrintMessageNNL("Which? ");
  int32_t number = 0;
  if (!InputInt(&number) || number == 0) return 3;
  if (number < 1 || number > inventoryCount + cargoCount) {
    PrintMessage("INVALID SELECTION");
    return 2;
  }
  const bool fromCargo = number > inventoryCount;
  uint32_t listedPos = 0;
  CGItem* item = fromCargo ? cargo->GetListed(&listedPos, kItemTypeVehicle, number - inventoryCount)
                           : GetPCInvListItem(kItemTypeVehicle, number);
  if (!item) {
    PrintMessage(fromCargo ? "ERROR (BoardSecondaryCraft): Cargo selection mismatch"
                           : "ERROR (BoardSecondaryCraft): Inventory selection mismatch");
    return 0;
  }
  if (!item->Contents || item->ContentsKind != kItemTypeVehicle) {
    PrintMessage("ERROR (BoardSecondaryCraft): Item not applied to inventory");
    return 0;
  }
  auto* craft = static_cast<CGVehicle*>(item->Contents);
  if (mode != 2 && craft->Def && IsMoveBlocked(craft->Def->TCap, PartyX, PartyY)) {
    PrintMessage("NOT HERE!");
    return 2;
  }
  // The stored item and the old craft's place are found before anything
  // changes, so that a failure loses no craft.
  const int cargoPos = static_cast<int>(listedPos);
  int32_t slot = 0;
  if (current && mode != 1 && !ReserveVehicleSlot(current, &slot)) {
    PrintMessage("ERROR (BoardSecondaryCraft): Could not place vehicle on map");
    return 0;
  }
  if (current && !ExitVehicle()) {
    if (slot) VehicleList->Set(slot, nullptr);
    // Left all the same (its sound would not stop): back aboard.
    if (!ActivePC->Vehicle) BoardVehicle(current);
    PrintMessage("ERROR (BoardSecondaryCraft): Exit failed");
    return 0;
  }
  // The craft leaves its item before it is boarded, so that no two owners hold it.
  if (fromCargo) {
    cargo->Contents->Remove(cargoPos);
    if (current && current->Def && current->Def->CargoCap != 0 && item->Def)
      cargo->Weight -= static_cast<int32_t>(item->Def->Weight * static_cast<uint32_t>(item->Quantity));
    item->Contents = nullptr;
    item->ContentsKind = 0;
    delete item;
  } else {
    item->Contents = nullptr;
    item->ContentsKind = 0;
    DecInvItem(item);
  }
  // A boarding that fails on its sound has still taken the craft aboard.
  const bool boarded = BoardVehicle(craft) != 0;
  if (!boarded) {
    PrintMessage("ERROR (BoardSecondaryCraft): Board failed");
    if (ActivePC->Vehicle != craft) delete craft;
  }
  RedrawPending = 1;
  // The old craft: an escape replaces a destroyed one; from the vehicle menu
  // it takes the place kept for it on the party's cell.
  if (current) {
    if (mode == 1) {
      delete current;
    } else if (!PlaceVehicleInSlot(current, slot, PartyX, PartyY)) {
      PrintMessage("ERROR (BoardSecondaryCraft): Could not place vehicle on map");
      delete current;
      return 0;
    }
  }
  return boarded ? 1 : 0;
}
