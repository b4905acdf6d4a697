// The game object's construction, initialisation, attachment of the displays
// and teardown.
#include "data/characters/pc_object.h"
#include "data/maps/enc_table.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/text_display.h"
#include "script/plugin_api.h"
#include "script/plugin_manager.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/party/party_list.h"
#include "world/saves/trigger_list_file.h"
#include "world/scripts/area_iterator.h"
#include "world/scripts/tc_rev_list.h"

// Every field starts at the default its declaration gives it; the embedded
// morale settings and script engine are constructed with the object.
CGame::CGame() = default;

int CGame::Init(CGameUIControl* control, CMDisplay* ohDisplay, uint16_t dataSet) {
  UIControl = control;
  OHDisplay = ohDisplay;
  ScenarioNum = dataSet;
  OHTileSet = ohDisplay ? ohDisplay->GetTileSet() : nullptr;
  // Without the buffered-map list no map could be left, so the game cannot run.
  if (!CreateMapBufferList()) return 0;
  int loaded = LoadAllDefinitions();
  ShowConfiguredAnimation();
  return loaded;
}

int CGame::AttachTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar,
                              CTextDisplay* roster) {
  MainTextDisplay = main;
  FSTextDisplay = fullScreen;
  SBTextDisplay = sidebar;
  PartyDisplay = roster;
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(TextPause);
  return 1;
}

int CGame::AttachFPDisplay(CMVDisplay* display) {
  FPDisplay = display;
  FPTileSet = display ? display->GetVTileSet() : nullptr;
  return 1;
}

int CGame::AttachVMDisplay(CMDisplay* display, CTileSet* altTileSet) {
  VMDisplay = display;
  VMTileSet = display ? display->GetTileSet() : nullptr;
  VMFrameSet = display ? display->GetFrameSet() : nullptr;
  VMAltTileSet = altTileSet;
  if (display) display->SetAnimate(VMAnimate);
  return 1;
}

int CGame::SetVMAltDisplayParams(CBArraySet* altFrameSet, uint16_t x, uint16_t y, uint16_t cellsAcross,
                                 uint16_t cellsDown) {
  VMAltFrameSet = altFrameSet;
  AltViewRect[0] = cellsAcross;
  AltViewRect[1] = cellsDown;
  AltViewRect[2] = x;
  AltViewRect[3] = y;
  ViewAltMode = 2;
  return 1;
}

int CGame::AttachImageDisplay(CBADisplay* display) {
  ImageDisplay = display;
  return 1;
}

int CGame::ResumeGameDisplay() {
  SetUIModeByDisplay();
  RedrawAll();
  return DrawStatusBar();
}

CGame::~CGame() {
  delete AreaIterator;
  AreaIterator = nullptr;
  FreeDetachedItems();
  // The party owns the active character when there is one.
  if (PartyList) {
    FreePartyList(PartyList);
    PartyList = nullptr;
    ActivePC = nullptr;
  }
  delete ActivePC;
  ActivePC = nullptr;
  FreePartyList(DroppedMembers);
  DroppedMembers = nullptr;

  FreeCreatureList(CreatureList);
  CreatureList = nullptr;
  FreeLocationList(LocationList);
  LocationList = nullptr;
  FreeVehicleList(VehicleList);
  VehicleList = nullptr;
  FreeItemList(ItemList);
  ItemList = nullptr;
  FreeTriggerList(TriggerList);
  TriggerList = nullptr;
  FreeTriggerZoneList(ZoneTriggers);
  ZoneTriggers = nullptr;

  delete EncTable;
  EncTable = nullptr;
  delete MapObject;
  MapObject = nullptr;
  delete QMap;
  QMap = nullptr;
  delete MapGameData;
  MapGameData = nullptr;
  delete ScriptImage;
  ScriptImage = nullptr;
  if (TurnScriptEngine) TurnScriptEngine->Reset();
  delete TurnScriptEngine;
  TurnScriptEngine = nullptr;
  delete retiredTurnEngine;
  retiredTurnEngine = nullptr;

  if (MapBuffers) FreeMapBufferList(MapBuffers);
  delete MapBuffers;
  MapBuffers = nullptr;
  delete ZMVehicle;
  ZMVehicle = nullptr;
  FreeZMEncList(ZMEncInfoList);
  ZMEncInfoList = nullptr;
  delete PlugIns;
  PlugIns = nullptr;
  // The plug-in interface must not go on working on a game that is gone.
  if (GetAPIGame() == this) SetAPIGame(nullptr);

  delete[] NamedSavePath;
  NamedSavePath = nullptr;
  delete[] NamedSavePath2;
  NamedSavePath2 = nullptr;
  delete[] SaveVersion;
  SaveVersion = nullptr;
  delete InvOrderList;
  InvOrderList = nullptr;
  delete[] ScenarioID;
  ScenarioID = nullptr;

  // Changes the playback could not undo are freed with their saved objects.
  CGProcessTCRevList();
  FreeTCRevList(TCRevList);
  TCRevList = nullptr;
  FreeAllDefinitions();
  ScriptEngine.Reset();
}
