// Changing the current map: where each part comes from, building the map in
// its fixed order, setting up its rules, and the display mode.
#include <new>

#include "data/characters/pc_object.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/map_set.h"
#include "data/maps/object_list_file.h"
#include "data/maps/placed_objects.h"
#include "data/saves/save_dirs.h"
#include "display/m_display.h"
#include "framework/debug.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/map_buffer.h"

// Moves the party to a cell of the current map or of another one, rebuilding the map state when
// the map changes. ChangeMap leaves the old map and calls LoadMap, which takes the new one from
// memory if it is buffered there and otherwise reads it with LoadMapFiles and sets it up with
// BuildMap. The build order matters: the map game data decides the group buffer, both decide where
// the object lists come from, and SetUpMap applies the map's rules last. The steps share the
// fields of CGame and report 1 for success and 0 for failure.
uint16_t CGame::CurrentMapID() const { return MapObject ? MapObject->MapID : 0; }

int CGame::ChangeMap(uint16_t map, int32_t x, int32_t y, uint8_t useMapFacing) {
  const uint8_t facing = Facing;
  // Map 0 and the current map's own ID both mean a move within the current map, with no scripts
  // and no loading.
  const bool changed = map != 0 && map != CurrentMapID();
  if (changed) {
    // The exit script has to run before LeaveMap, while the old map and its data are still in
    // place.
    if (MapGameData && MapGameData->ExitScript) RunScriptByID(MapGameData->ExitScript, 4);
    LeaveMap(0);
    SetCheckItemSecurity();
    if (!LoadMap(map)) return 0;
    // Set only after loading, because SetUpMap resets MapEntryMode to 0 while the map is built.
    MapEntryMode = 3;
  }
  // The party never stands off its map: a cell at or past the (new) map's
  // width or height is refused before the party moves.
  if (x >= MapWidth || y >= MapHeight) return 0;
  // A negative coordinate keeps the present one, which after a map change is the map's start cell
  // set by InstallMap.
  if (x >= 0) PartyX = x;
  if (y >= 0) PartyY = y;
  // Loading may have turned the party to the map's start facing; the facing saved on entry is put
  // back unless the caller wants the map's.
  if (!useMapFacing) Facing = facing;
  // The map's start script sees the character on its arrival cell; the
  // position is recorded again at the end, as the script may move the party.
  RecordActivePCPosition();
  if (changed) {
    int ok = MapObject && (MapObject->Flags & kMapLockView) ? SetScreenLockingByMap() : SetViewPosition(PartyX, PartyY);
    if (!ok) return 0;
    if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  } else if (!SetViewPosScreenLock(PartyX, PartyY)) {
    return 0;
  }
  RedrawPending = 1;
  FoldTerrainDelay();
  RecordActivePCPosition();
  return 1;
}

// The active character keeps the party's map, cell and facing, so that its
// file puts a loaded game back there.
int CGame::RecordActivePCPosition() {
  if (!ActivePC) return 0;
  ActivePC->MapID = CurrentMapID();
  // The map ID is recorded even for a character without a creature; only cell and facing need one.
  if (CGCreature* creature = ActivePC->Creature) {
    creature->X = PartyX;
    creature->Y = PartyY;
    creature->ObjFacing = Facing;
  }
  return 1;
}

int CGame::LoadMap(uint16_t map) {
  if (map == 0) return 0;
  ++mapChanges;
  int32_t pos = -1;
  if (MapBuffers && MapBuffers->GetPosByID(map, &pos) && MapBuffers->Get(pos)) {
    DebugPrint("Loading from memory buffer map %d", map);
    auto* buffer = static_cast<CMapBuffer*>(MapBuffers->Get(pos));
    // The buffer leaves the list before it is restored, since it is deleted below whether or not
    // the restore works and the list must not keep its pointer.
    MapBuffers->Remove(pos);
    int ok = RestoreBufferedMap(buffer);
    delete buffer;  // its parts now belong to the game
    if (!ok) return 0;
    // Bit 2 marks a map that came from a memory buffer; the path through the files clears it.
    MapFlags |= 2;
    return 1;
  }
  if (!LoadMapFiles(map) || !BuildMap()) return 0;
  MapFlags &= static_cast<uint8_t>(~2);
  return 1;
}

int CGame::LoadMapFiles(uint16_t map) {
  DebugPrint("Loading map %d", map);
  CGMap* made = nullptr;
  if (!LoadCreateMap(&made, ScenarioNum, map) || !made) return 0;
  if (!InstallMap(made)) {
    // InstallMap may already have handed the map to MapObject when it fails, and then the game
    // owns it and it must not be deleted here.
    if (MapObject != made) delete made;
    return 0;
  }
  return 1;
}

int CGame::InstallMap(CGMap* map) {
  if (!map || !map->Grid || !map->Grid->data) return 0;
  if (!SetDisplayMode(map->ViewMode)) return 0;
  if (map->StartX < 0) map->StartX = 0;
  if (map->StartY < 0) map->StartY = 0;
  if (!SetDisplayMap(map)) return 0;
  // The old map is deleted only once the display has accepted the new one, so an earlier failure
  // leaves MapObject as it was. Installing the same map again must not delete it.
  if (MapObject != map) delete MapObject;
  MapObject = map;
  // MapGrid and MapCells point into the map object and are valid only as long as MapObject is.
  MapGrid = map->Grid;
  MapWidth = map->GetWidth();
  MapHeight = map->GetHeight();
  MapCells = reinterpret_cast<uint16_t*>(MapGrid->data);
  if (!MapCells) return 0;
  PartyX = map->StartX;
  PartyY = map->StartY;
  // A start facing of 255 means the map sets none: the party then faces 0, except in display mode
  // 2, where it keeps its facing.
  if (map->StartFacing < 255)
    Facing = map->StartFacing;
  else if (DisplayMode != 2)
    Facing = 0;
  return 1;
}

// The quality map and overlay must exist before the apply steps write to them. Locations are
// applied first and creatures last, so in a shared cell the creature's overlay tile is the last
// one set. A failure up to ApplyCreatureList ends the build; the steps after it only print a
// message.
int CGame::BuildMap() {
  auto fail = [](const char* message) {
    PrintMessage("%s", message);
    return 0;
  };
  if (!CreateQMap()) return fail("ERROR: Could not create quality map");
  if (!CreateDisplayOverlay()) return fail("ERROR: Could not create overlay map");
  if (!CreateMapGameData()) return fail("ERROR: Could not create map game data");
  UpdateGroupBuffer();
  CheckProcessTCRevList();
  if (!CreateCreatureList()) return fail("ERROR: Could not create creature list");
  if (!CreateLocationList()) return fail("ERROR: Could not create location list");
  if (!CreateVehicleList()) return fail("ERROR: Could not create vehicle list");
  if (!CreateItemList()) return fail("ERROR: Could not create item list");
  if (!ApplyLocationList()) return fail("ERROR: Could not apply location list");
  if (!ApplyItemList()) return fail("ERROR: Could not apply item list");
  if (!ApplyVehicleList()) return fail("ERROR: Could not apply vehicle list");
  if (!ApplyCreatureList()) return fail("ERROR: Could not apply creature list");
  if (!LoadQMapStackOrder()) PrintMessage("WARNING: Could not load stack order");
  if (!ItemListCheckSecurity()) PrintMessage("ERROR: Could not apply item list");
  if (!SetUpRandomEncTable()) PrintMessage("WARNING: Could not create random encounter table");
  if (!LoadMapTriggerList()) PrintMessage("WARNING: Could not create trigger list");
  ReloadZMEncList();
  OnZoomMap = 0;
  return SetUpMap();
}

// Tries the saved game data first, then the scenario's data by name or by map ID, and at last
// makes a blank record, so only a failed allocation returns 0.
int CGame::CreateMapGameData() {
  delete MapGameData;
  MapGameData = nullptr;
  uint16_t map = CurrentMapID();
  MapGameData = LoadMapGameDatSaveMap(ScenarioNum, map);
  if (!MapGameData) {
    MapGameData = MapObject && MapObject->GameDataName ? LoadMapGameDatDataNamed(ScenarioNum, MapObject->GameDataName)
                                                       : LoadMapGameDatDataMap(ScenarioNum, map);
  }
  if (!MapGameData) MapGameData = new (std::nothrow) CMapGameData;
  return MapGameData ? 1 : 0;
}

int CGame::UpdateGroupBuffer() {
  // The flag skips the update for one call only and is cleared here.
  if (GroupBuffered) {
    GroupBuffered = 0;
    return 1;
  }
  const uint16_t g = MapGameData ? MapGameData->Group : 0;
  DebugPrint("Group buffer: %d", g);
  // Moving between maps of the same group keeps the buffered maps. Going from group 3 to group 5
  // frees them, deletes group 3's directory if one was made, and records 5.
  if (g == BufferGroup) return 1;
  if (BufferGroup != 0) {
    DebugPrint("Deleting group buffer %d", BufferGroup);
    FreeMapBufferList(MapBuffers);
    if (GroupBufferDir) {
      DeleteBufferDir(BufferGroup);
      GroupBufferDir = 0;
    }
  }
  // The directory is deleted before it is created so that files from an earlier visit to the group
  // are not read as current.
  if (MapGameData && MapGameData->FBuffer && g != 0) {
    DebugPrint("Deleting group buffer %d", g);
    DeleteBufferDir(g);
    DebugPrint("Creating group buffer %d", g);
    CreateBufferDir(g);
    GroupBufferDir = 1;
  }
  BufferGroup = g;
  return 1;
}

// Looks for the newest state first: the group buffer, then the saved game, then the map's original
// data.
int CGame::LoadSavedObjectList(CVPList** list, char kind) {
  uint16_t map = CurrentMapID();
  if (MapGameData && MapGameData->FBuffer && BufferGroup != 0 && LoadObjectListBufferMap(list, kind, BufferGroup, map))
    return 1;
  if (LoadObjectListSaveMap(list, kind, ScenarioNum, map) && *list) return 1;
  return LoadMapObjectList(list, kind);
}

int CGame::LoadMapObjectList(CVPList** list, char kind) {
  uint16_t map = CurrentMapID();
  int read = MapObject && MapObject->GameDataName
                 ? LoadObjectListDataNamed(list, kind, ScenarioNum, MapObject->GameDataName)
                 : LoadObjectListDataMap(list, kind, ScenarioNum, map);
  if (read && *list) return 1;
  // A map without stored objects still gets an empty list, so callers have a list to work with
  // after a success.
  auto* empty = new (std::nothrow) CVPList;
  if (!empty || !empty->Init(ObjectListSize)) {
    delete empty;
    return 0;
  }
  *list = empty;
  return 1;
}

int CGame::SetUpMap() {
  // A walk over the party does not go on across a map change.
  if (ScriptObject.Kind() == ScriptObjectKind::PartyIterator) ScriptObject.Clear();
  if (!SetTurnScript(MapGameData ? MapGameData->TurnScript : 0)) PrintMessage("WARNING: Could not set turn script");
  // Bit 1 of StateFlags carries the script's target and values across one map setup; it is cleared
  // right after, so the next setup resets them.
  if (!(StateFlags & 1)) {
    ScriptTarget = nullptr;
    ScriptObjectX = 0;
    ScriptObjectY = 0;
    ScriptValue1 = 0;
    ScriptValue2 = 0;
  }
  StateFlags &= static_cast<uint8_t>(~1);
  // Stands in for missing game data so that the rules below need no null tests; what is written to
  // it is lost on return.
  CMapGameData empty;
  CMapGameData* g = MapGameData ? MapGameData : &empty;
  // With Dark 1 any light point is enough. With Dark 3 the light must also have power 3, so light
  // points with LightPower 2 still leave the map dark.
  if (g->Dark != 0 && (LightPoints < 1 || (g->Dark > 1 && LightPower < g->Dark))) SetDisplayDarkness(1);
  UpdateFoodRate();
  UpdateLightRate();
  UpdatePoisonRate();
  UpdateTerrainRateDelay();
  if (WindSetting) {
    // A wind already blowing carries over to a map with wind; the map's own value is used only
    // when there was none, and a map without wind stops it.
    if (g->Wind != 0) {
      if (Wind == 0) Wind = g->Wind;
    } else {
      Wind = 0;
    }
  }
  if (g->ExitMap != 0) ExitMap1 = CMapReturnPoint{g->ExitMap, g->ExitX, g->ExitY};
  AIMoveTypeNow = g->AIMoveType ? g->AIMoveType : AIMoveType;
  SetAttackType();
  EncRange = FindEnemyDist;
  RetreatedCount = 0;
  if (MapObject && (MapObject->Flags & kMapRoomRules) && !(g->Flags & CMapGameData::kNoGroupRetreat))
    SetGroupRetreatThreshold();
  else
    MoraleThreshold = 0;
  MapFlags &= static_cast<uint8_t>(~8);
  CreatureTurnIndex = g->CRTurn;
  if (g->Flags & CMapGameData::kDoTriggers)
    MapFlags |= 4;
  else
    MapFlags &= static_cast<uint8_t>(~4);
  LastTargetX = -1;
  LastTargetY = -1;
  MapEntryMode = 0;
  MapEntryTurn = 1;
  FoldTerrainDelay();
  ClearScreenLocking();
  if (PartySplit) UnsplitParty();
  // Maps with room rules and no split setting get 3, stored in the map's game data.
  if (MapObject && (MapObject->Flags & kMapRoomRules) && g->PartySplit == 0) g->PartySplit = 3;
  SplitExit = 0;
  PartyFlags &= static_cast<uint8_t>(~4);
  g->Flags |= CMapGameData::kInitDone;
  return 1;
}

int CGame::SetDisplayMode(uint8_t mode) {
  // Values outside 1 and 2 fall back to the overhead mode, so 0 and 7 both become 1.
  if (mode == 0 || mode > 2) mode = 1;
  if (mode == DisplayMode) return 1;
  DisplayActiveView();
  PDispErase();
  PartyDisplayOn = 0;
  DisplayMode = mode;
  SetUIModeByDisplay();
  if (UIControl) {
    UIControl->UpdatePending = 1;
    UIControl->RosterRefresh = 1;
  }
  if (mode == 1) {
    if (!OHDisplay) {
      PrintMessage("ERROR: OH map display undefined");
      return 0;
    }
    // Diagonal AI moves follow the setting in the overhead mode only; the first-person mode turns
    // them off.
    AIDiagonalNow = AIDiagonal;
    MoveSound = 2;
  } else {
    if (!FPDisplay) {
      PrintMessage("ERROR: FP map display undefined");
      return 0;
    }
    AIDiagonalNow = 0;
    MoveSound = 0;
  }
  if (VMDisplay && VMTileSet && VMAltTileSet && VMType != 1 && VMType != 2) {
    if (VMAltFrameSet) VMSetAltDisplay();
    // Without an alternative frame set the first-person mode uses the normal one. A failure here
    // is only reported, as the mode itself has changed.
    int ok = mode == 2 ? VMDisplay->SetTileFrameSets(VMAltTileSet, VMAltFrameSet ? VMAltFrameSet : VMFrameSet)
                       : VMDisplay->SetTileFrameSets(VMTileSet, VMFrameSet);
    if (!ok) PrintMessage("ERROR: Could not set view map tileset");
  }
  return 1;
}

int CGame::VMSetAltDisplay() {
  if (!VMDisplay || DisplayMode != ViewAltMode) return 1;
  int across = 0, down = 0, x = 0, y = 0;
  VMDisplay->GetCellCount(&across, &down);
  VMDisplay->GetScreenPos(&x, &y);
  // The stored rectangle is copied before the current one overwrites it, which makes this a swap.
  // Its order is columns, rows, x, y, while Init takes the position first.
  const uint16_t previous[4] = {AltViewRect[0], AltViewRect[1], AltViewRect[2], AltViewRect[3]};
  AltViewRect[0] = static_cast<uint16_t>(across);
  AltViewRect[1] = static_cast<uint16_t>(down);
  AltViewRect[2] = static_cast<uint16_t>(x);
  AltViewRect[3] = static_cast<uint16_t>(y);
  // Naming the other mode makes the next swap happen on the switch back: after a swap in mode 2
  // this is 1.
  ViewAltMode = DisplayMode == 1 ? 2 : 1;
  if (!VMDisplay->Init(previous[2], previous[3], previous[0], previous[1], VMDisplay->scale)) {
    PrintMessage("ERROR (VMSetAltDisplay): Reinit failed");
    return 0;
  }
  return 1;
}
