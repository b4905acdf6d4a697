// Leaving a map: keeping it in memory or in the group buffer directory, or
// saving it; restoring a buffered map; the map return stack.
#include <new>

#include "data/maps/enc_table.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/object_list_file.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "data/saves/save_dirs.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/debug.h"
#include "framework/files/staged_files.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_linked_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/map_buffer.h"
#include "world/maps/q_map.h"
#include "world/saves/trigger_list_file.h"

namespace {
// Moves the current map between the game and CMapBuffer records, which MapBuffers holds by map
// number. LeaveMap saves the game where the map's settings ask for it, then BufferMap hands the
// map's objects to a record and clears the game's pointers; RestoreBufferedMap moves them back.
// Maps not taken into memory can be written to their group's directory instead. At any time either
// the game or one record owns the objects. Three ExitMap slots form a small stack of maps to
// return to.
constexpr int32_t kMapBufferSlots = 256;
}  // namespace

// The record owns whatever it still points to. Code that takes a part out must set its pointer to
// null, or the part is freed here while in use.
CMapBuffer::~CMapBuffer() {
  delete Map;
  delete GameData;
  delete QMap;
  delete Overlay;
  FreeCreatureList(Creatures);
  FreeVehicleList(Vehicles);
  FreeLocationList(Locations);
  FreeItemList(Items);
  delete EncTable;
  FreeTriggerList(TriggerList);
  FreeTriggerZoneList(ZoneTriggers);
  FreeZMEncList(ZMEncInfoList);
}

// Can be called again at any time: an existing list is kept.
int CGame::CreateMapBufferList() {
  if (MapBuffers) return 1;
  auto* list = new (std::nothrow) CVPIList;
  if (!list || !list->Init(kMapBufferSlots, 0)) {
    delete list;
    return 0;
  }
  MapBuffers = list;
  return 1;
}

// Frees the records and empties their slots. The list object itself is not deleted.
void CGame::FreeMapBufferList(CVPIList* list) {
  if (!list) return;
  for (int32_t pos = 0; pos < list->GetSize(); ++pos) {
    delete static_cast<CMapBuffer*>(list->Get(pos));
    list->Remove(pos);
  }
}

// Frees what the game still holds and takes over the parts of b. The emptied record is not deleted
// here. A failure after the takeover returns 0 with the new map's parts already in the game.
int CGame::RestoreBufferedMap(CMapBuffer* b) {
  if (!b) return 0;
  delete MapObject;
  MapObject = b->Map;
  delete MapGameData;
  MapGameData = b->GameData;
  delete QMap;
  QMap = b->QMap;
  FreeCreatureList(CreatureList);
  CreatureList = b->Creatures;
  FreeVehicleList(VehicleList);
  VehicleList = b->Vehicles;
  FreeLocationList(LocationList);
  LocationList = b->Locations;
  FreeItemList(ItemList);
  ItemList = b->Items;
  delete EncTable;
  EncTable = b->EncTable;
  FreeTriggerList(TriggerList);
  TriggerList = b->TriggerList;
  FreeTriggerZoneList(ZoneTriggers);
  ZoneTriggers = b->ZoneTriggers;
  FreeZMEncList(ZMEncInfoList);
  ZMEncInfoList = b->ZMEncInfoList;
  // Kept in a local until a display accepts it, so every early return below has to delete it.
  CBArray* overlay = b->Overlay;
  // From here on the game owns the parts. Without these resets, deleting b would free the map
  // being played.
  b->Map = nullptr;
  b->GameData = nullptr;
  b->QMap = nullptr;
  b->Creatures = b->Vehicles = b->Locations = b->Items = nullptr;
  b->EncTable = nullptr;
  b->TriggerList = nullptr;
  b->ZoneTriggers = nullptr;
  b->ZMEncInfoList = nullptr;
  b->Overlay = nullptr;
  OnZoomMap = b->OnZoomMap;
  // The group follows the map that was restored, with 0 for none.
  BufferGroup = MapGameData ? MapGameData->Group : 0;

  if (!MapObject || !SetDisplayMode(MapObject->ViewMode) || !SetDisplayMap(MapObject)) {
    delete overlay;
    return 0;
  }
  // These are shortcuts into MapObject and must be set again whenever it changes. Without cells
  // the map cannot be used.
  MapGrid = MapObject->Grid;
  MapWidth = MapObject->GetWidth();
  MapHeight = MapObject->GetHeight();
  MapCells = MapGrid && MapGrid->data ? reinterpret_cast<uint16_t*>(MapGrid->data) : nullptr;
  if (!MapCells) {
    delete overlay;
    return 0;
  }
  // A negative start position becomes 0.
  PartyX = MapObject->StartX < 0 ? 0 : MapObject->StartX;
  PartyY = MapObject->StartY < 0 ? 0 : MapObject->StartY;
  // A StartFacing of 255 means none is given: the facing then becomes 0, except in display mode 2,
  // where the present one stays.
  if (MapObject->StartFacing < 255)
    Facing = MapObject->StartFacing;
  else if (DisplayMode != 2)
    Facing = 0;
  // The display takes the layer over again.
  int handed = DisplayMode == 2 ? (FPDisplay && FPDisplay->SetOverlay(overlay))
                                : (OHDisplay && OHDisplay->SetOverlay(overlay, 1));
  if (!handed) delete overlay;
  CheckProcessTCRevList();
  return SetUpMap();
}

// Every part is written through the staging object, and Commit is reached only if all of them
// succeeded.
int CGame::SaveCurrentMap() {
  char path[64];
  if (!GetSaveMapPath(path, sizeof(path), ScenarioNum, CurrentMapID())) return 0;
  CStagedFiles staged;
  if (!SaveCurrentMapFile(staged.Stage(path), &staged)) return 0;
  return staged.Commit();
}

int CGame::SaveCurrentMapFile(const char* path, CStagedFiles* staged) {
  // After a failed build a missing record or list counts as empty.
  if (MapGameData) {
    // These values change in the game during play and are copied into the record first, so that
    // the file gets the current ones. A Wind of 0 leaves the record's value alone.
    if (EncTable) MapGameData->EncCount = EncTable->GetCount();
    MapGameData->CRTurn = CreatureTurnIndex;
    if (Wind) MapGameData->Wind = Wind;
  }
  CMapGameData empty;
  if (!SaveMapGameDat(MapGameData ? MapGameData : &empty, path)) return 0;
  if (!SaveObjectList(CreatureList, 'C', path)) return 0;
  if (!SaveObjectList(VehicleList, 'V', path)) return 0;
  if (!SaveObjectList(ItemList, 'I', path)) return 0;
  return SaveCreaturePCData(staged);
}

int CGame::SaveMapToGroupBuffer(uint16_t group) {
  // A group entered through a map without FBUFFER has no directory yet.
  if (!GroupBufferDir || group != BufferGroup) {
    if (!CreateBufferDir(group)) return 0;
    if (group == BufferGroup) GroupBufferDir = 1;
  }
  uint16_t map = CurrentMapID();
  if (!CreateOLBufferFile(group, map)) return 0;
  if (!SaveObjectListBufferMap(CreatureList, 'C', group, map)) return 0;
  if (!SaveObjectListBufferMap(VehicleList, 'V', group, map)) return 0;
  return SaveObjectListBufferMap(ItemList, 'I', group, map);
}

namespace {

// The saving and buffering that leaving a map performs. The memory buffer
// takes the map object, its lists and the quality map out of the game, so
// it is left out when the party stays on the map (keepMap).
int SaveAndBufferMap(CGame& game, uint8_t forceSave, bool keepMap) {
  const CMapGameData* data = game.MapGameData;
  if (!data) return 1;
  // With UseCBuffering 0 the map is both saved and buffered. Otherwise the first time, while
  // GroupBuffered is not set, it is saved, and buffered only for the value 2; once GroupBuffered
  // is set it is buffered without a save.
  bool save = true, buffer = true;
  if (data->UseCBuffering != 0) {
    if (!game.GroupBuffered) {
      save = true;
      buffer = data->UseCBuffering == 2;
    } else {
      save = false;
    }
  }
  // forceSave overrides the skipped save of a buffered group, but not a map whose Save is off.
  // Saving has to come before BufferMap, which empties the game's pointers.
  if ((forceSave == 1 || save) && data->Save) {
    if (!game.SaveCurrentGame()) {
      PrintMessage("ERROR: Failed to save game");
      return 0;
    }
  }
  if (buffer) {
    // Once BufferMap has taken the map, MapGameData is null and GroupBufferMap returns at once. A
    // map kept in memory is therefore not written to the group directory as well.
    if (!keepMap) game.BufferMap();
    game.GroupBufferMap();
  }
  return 1;
}

}  // namespace

int CGame::LeaveMap(uint8_t forceSave) {
  // Counted on every call, even if the save then fails.
  ++mapChanges;
  return SaveAndBufferMap(*this, forceSave, false);
}

int CGame::AutoSaveMap() { return SaveAndBufferMap(*this, 0, true); }

int CGame::GroupBufferMap() {
  // Needs both the map's FBuffer setting and a group; lacking either is no error.
  if (!MapGameData || !MapGameData->FBuffer || BufferGroup == 0) return 1;
  if (!SaveMapToGroupBuffer(BufferGroup)) {
    PrintMessage("ERROR: Failed to buffer map");
    return 0;
  }
  return 1;
}

// With always set, the map is buffered even without MBuffer or a group.
int CGame::BufferMap(uint8_t always) {
  if (!MapGameData || !MapObject) return 1;
  if (!always && (!MapGameData->MBuffer || BufferGroup == 0)) return 1;
  // Read while the map's objects are still in place; it is the key of the record below.
  uint16_t map = CurrentMapID();
  DebugPrint("Memory buffering map %d", map);
  if (!MapBuffers && !CreateMapBufferList()) return 0;
  // The last point at which a failure leaves the game's map untouched, since no pointer has moved
  // yet.
  auto* b = new (std::nothrow) CMapBuffer;
  if (!b) return 0;
  MapGameData->CRTurn = CreatureTurnIndex;
  b->Map = MapObject;
  b->GameData = MapGameData;
  b->QMap = QMap;
  b->Creatures = CreatureList;
  b->Vehicles = VehicleList;
  b->Locations = LocationList;
  b->Items = ItemList;
  b->EncTable = EncTable;
  b->TriggerList = TriggerList;
  b->ZoneTriggers = ZoneTriggers;
  b->ZMEncInfoList = ZMEncInfoList;
  b->OnZoomMap = OnZoomMap;
  // The record owns the objects now. If these pointers stayed set, the next restore would delete
  // what the record still holds.
  MapObject = nullptr;
  MapGameData = nullptr;
  QMap = nullptr;
  CreatureList = VehicleList = LocationList = ItemList = nullptr;
  EncTable = nullptr;
  TriggerList = nullptr;
  ZoneTriggers = nullptr;
  ZMEncInfoList = nullptr;
  MapGrid = nullptr;
  MapCells = nullptr;
  // The layer belongs to whichever display is in use. It is fetched first and then detached, so
  // that the record alone holds it.
  if (DisplayMode == 2) {
    b->Overlay = FPDisplay ? FPDisplay->GetOverlay() : nullptr;
    if (FPDisplay) FPDisplay->DetachOverlay();
  } else if (OHDisplay) {
    b->Overlay = OHDisplay->GetOverlay();
    OHDisplay->DetachOverlay();
  }
  // No buffered map is lost: a record of the same map is replaced, else a
  // free slot is taken, else the list grows.
  int32_t pos = -1;
  if (MapBuffers->GetPosByID(map, &pos)) {
    // Deleting the old record frees all the parts it held before the new one takes its slot.
    delete static_cast<CMapBuffer*>(MapBuffers->Get(pos));
    MapBuffers->Set(pos, map, b);
    return 1;
  }
  if (MapBuffers->AddToEmptySlot(map, b)) return 1;
  if (MapBuffers->Grow(kMapBufferSlots) && MapBuffers->AddToEmptySlot(map, b)) return 1;
  delete b;
  return 0;
}

// Reads the highest slot in use without removing it. On an empty stack it gives ExitMap1 with map
// 0. Each output may be null.
int CGame::GetReturnMap(uint16_t* map, int16_t* x, int16_t* y) {
  const CMapReturnPoint* top = &ExitMap1;
  if (ExitMap3.Map)
    top = &ExitMap3;
  else if (ExitMap2.Map)
    top = &ExitMap2;
  if (map) *map = top->Map;
  if (x) *x = top->X;
  if (y) *y = top->Y;
  return 1;
}

int CGame::PushReturnMap(uint16_t map, int16_t x, int16_t y) {
  // Slots fill in the order 1, 2, 3, and map 0 marks a free one. With all three taken, a further
  // push overwrites ExitMap3 and keeps the two older ones.
  CMapReturnPoint* slot = ExitMap2.Map ? &ExitMap3 : (!ExitMap1.Map ? &ExitMap1 : &ExitMap2);
  slot->Map = map;
  slot->X = x;
  slot->Y = y;
  return 1;
}

// Clears the highest slot in use. On an empty stack it only clears ExitMap1 again.
int CGame::PopReturnMap() {
  if (ExitMap3.Map)
    ExitMap3 = CMapReturnPoint{};
  else if (!ExitMap2.Map)
    ExitMap1 = CMapReturnPoint{};
  else
    ExitMap2 = CMapReturnPoint{};
  return 1;
}

// The record stays in MapBuffers, so the caller must not delete it. One already emptied by a
// restore has no GameData and is treated as not found.
CMapBuffer* CGame::GetReturnMapBuffer() {
  uint16_t map = 0;
  GetReturnMap(&map, nullptr, nullptr);
  if (!MapBuffers || !map) return nullptr;
  auto* b = static_cast<CMapBuffer*>(MapBuffers->GetByID(map));
  return b && b->GameData ? b : nullptr;
}
