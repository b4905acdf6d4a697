// The game object CGame: the whole state of a running game and the values of
// the scenario configuration. Its methods are defined in files by topic.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/characters/pc_morale.h"
#include "framework/lists/vpi_index.h"
#include "script/script_engine.h"
#include "script/script_object_slot.h"

struct CGameUIControl;
class CTextDisplay;
class CMDisplay;
class CMVDisplay;
class CBADisplay;
class CGMap;
class CBArray;
class CBArraySet;
class CQMap;
class TCRevEntry;
class CTileSet;
class CVPList;
class CVPIList;
class CGTrigger;
class CVPTList;
class CVPILinkedList;
class CWORDList;
class CGTerrainInfo;
class CGEncTable;
class CGEncEntry;
class CMapGameData;
class CPCObject;
class CGCreature;
struct TileOLFXRunOpts;
struct FXDef;
class CGVehicle;
class CGLocation;
class CStagedFiles;
struct ZMEncInfo;
struct ZMPattern;
struct StaticZMOpts;
struct ZMContext;
class CGItem;
class CGLocation;
class CPlugInManager;
class CMapBuffer;
class CGMapBorder;
class CGCreatureDef;
class CGItemDef;
class CGCSpellList;
class CGEffect;
class CGPower;
class CGItemDef;
class CGStore;
class CGTreasureExTable;
class CIContainer;
class CAreaIterator;
class NPCGive;
struct StoreChoice;
struct QMapEntry;
struct UseContainerOpts;

// One slot of the map return stack.
struct CMapReturnPoint {
  uint16_t Map = 0;
  int16_t X = 0;
  int16_t Y = 0;
};

// Bits of RuleFlags.
enum : uint8_t { kRuleNoEvilXP = 0x01, kRuleTurnScriptDelete = 0x02, kRuleZMScreenLock = 0x04 };
// Bits of StateFlags.
enum : uint8_t { kStateKeepScriptTarget = 0x01, kStateMapChanged = 0x08 };
// Bits of AIFlags.
enum : uint8_t { kAIDoGroupRetreat = 0x01, kAIDoGroupDisband = 0x02, kAIAttackersDefended = 0x04 };

class CLoadedScript;
class CScriptCommand;
class CGame;

// A game command of the scripts: 1 when the script goes on, 0 when the
// command failed (the engine then holds ERROR and the line error is printed).
using ScriptCommandHandler = int (*)(CGame* game, CScriptEngine* engine, CScriptCommand* line);
// The handlers by command code; codes 0 to 22 and 99 have none.
constexpr uint16_t kLastScriptCommandCode = 185;
using ScriptCommandTable = std::array<ScriptCommandHandler, kLastScriptCommandCode + 1>;
// The table every game object starts with (world/scripts/script_command_table.cpp).
ScriptCommandTable DefaultScriptCommands();

class CGame {
 public:
  CGame();
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // Lifecycle and displays (world/game_lifecycle.cpp).
  int Init(CGameUIControl* control, CMDisplay* ohDisplay, uint16_t dataSet);
  int AttachTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar, CTextDisplay* roster);
  int AttachFPDisplay(CMVDisplay* display);
  int AttachVMDisplay(CMDisplay* display, CTileSet* altTileSet);
  int SetVMAltDisplayParams(CBArraySet* altFrameSet, uint16_t x, uint16_t y, uint16_t cellsAcross, uint16_t cellsDown);
  int AttachImageDisplay(CBADisplay* display);
  int ResumeGameDisplay();

  // Scenario configuration (data/saves/scenario_config.cpp).
  int ReadConfigFile();
  int LoadScenarioVersion();
  int LoadGameDefaultsLastFile(const char* key);

  // All definitions of the scenario (data/definitions/all_definitions.cpp).
  int LoadAllDefinitions();
  void FreeAllDefinitions();

  // The temporary-change reverse list (world/scripts/tc_rev_playback.cpp).
  int CreateTCRevList();
  // Records one change (kinds and reverse types of world/scripts/tc_rev_list.h); the
  // entry takes the saved object only when it was recorded (1).
  int AddTCRevEntry(uint8_t kind, uint16_t objectID, uint8_t revType, void* savedObject, int32_t slot = -1);
  // A script command's recording of its change, with its word in the three
  // failure lines: the new entry, or null after a failure (the saved object
  // is then freed).
  TCRevEntry* RecordScriptTCRev(const char* word, uint8_t kind, uint16_t objectID, int32_t slot, void* savedObject);
  // Nothing on screen may go on pointing into a frame or tile that a set let
  // go: the displays' screen maps show blank cells until the next redraw,
  // which is requested.
  void DropDisplayedSetObjects();
  int CGProcessTCRevList();
  int CheckProcessTCRevList();
  void RelinkCreatureDefs();

  // The player character (world/character/pc_creation.cpp).
  int CreatePC();
  // fileRead, when given, is 1 only when the file itself was read (the
  // character is made either way).
  int CreatePCFromFile(const char* path, char** scenarioID, int* fileRead = nullptr);

  // The attribute rules of characters (world/character/attribute_rules.cpp).
  int CreateCharSetSecStats(CPCObject* character);
  int AdjustAttrib(uint8_t type, int16_t amount);
  int ResetAttribVals();

  // The active character's inventory (world/items/game_inventory.cpp).
  CGItem* GetInvItemObj(uint16_t defID);
  CGItem* ApplyIncInvItem(CGItem* item, int32_t count, int16_t charges, CGVehicle* vehicle);
  int32_t OverMaxInvItem(CGItem* item, int32_t count);
  int DecInvItemQty(CGItem* item, int32_t count);
  void DecInvItem(CGItem* item);
  void SubInvItemQty(CGItem* item, int32_t count);
  void DecInvItemNoRes(CGItem* item);
  void VerifyWeight();
  int GetVehicleAsItem(CGVehicle* vehicle);
  int GiveInvItem(uint16_t defID, int32_t count);
  int ListPCInvItems(uint8_t style, uint8_t filterClass);
  CGItem* GetPCInvListItem(uint8_t filterClass, int32_t number);
  CGItem* CreateContainerItem(CIContainer* container, int32_t capacity, uint16_t defID, int32_t count);
  int GiveCargo(CGVehicle* vehicle, uint16_t defID, int32_t count);
  CIContainer* GetVehicleContainer(CGVehicle* vehicle);

  // Items on the map, put down and handed out (world/items/map_items.cpp).
  CGItem* CreateItem(uint16_t defID);
  CGItem* CreateApplyItem(uint16_t defID, int16_t x, int16_t y);
  int SetUpItem(CGItem* item, uint16_t defID);
  int PushItemToMap(CGItem* item);
  // Takes the item's own entry off its cell and empties its list slot (the
  // item is not deleted); 0, with nothing changed, when the entry cannot go.
  int RemoveItemFromMap(CGItem* item);
  CGItem* GetItemAt(int32_t x, int32_t y, uint8_t offMapCheck);
  CGItem* GetItemByQMapEntry(const QMapEntry* entry);
  CGItemDef* GetItemDefByKind(uint8_t kind, int32_t n);
  const char* GetEquipSlotName(uint8_t slot, CPCObject* character);
  const char* GetItemDefName(uint16_t defID);
  int CreateGroundItem(uint16_t defID, int32_t quantity);
  int ItemPlaceBlocked(int32_t x, int32_t y);
  int PlaceOverflowItem(CGItemDef* def, int32_t count);
  int GiveItemByGID(uint16_t itemType, int32_t count);

  // Item security (world/items/item_security.cpp).
  int SetCheckItemSecurity();
  int ItemListCheckSecurity();
  int CheckItemSecurityByType(CGItem* item);
  int CheckItemSecurity(CGItem* item, CGItem* container);
  int CheckContainerSecurity(CGItem* container);

  // Charges of items (world/items/item_charges.cpp).
  void UseItemCharge(CGItem* item);
  int SpendItemCharges(CGItem* item, int32_t n);

  // Opening a container through its lock, script and trap (world/items/container_open.cpp).
  int PreprocessGetContainer(CGItem* item);

  // Equipment of the active character (world/character/equipment.cpp).
  int DoReady(CGItemDef* def, uint8_t type);
  int DoWear(CGItemDef* def);

  // The container menu (world/items/container_menu.cpp).
  int UseItemContainer(CGItem* item, UseContainerOpts* options);
  int UseVehicleContainer(CGVehicle* vehicle);
  int UseContainer(CIContainer* container, int32_t capacity, uint8_t mark, UseContainerOpts* options);
  void ListContainer(CIContainer* container, int32_t capacity);
  int PutInContainer(CIContainer* container, int32_t capacity, uint8_t mark);
  int TakeFromContainer(CIContainer* container, int32_t capacity);
  int CombineContainerItem(CIContainer* container);
  int SplitContainerItem(CIContainer* container);
  int ReorderContainerItem(CIContainer* container);
  int DestroyContainerItem(CIContainer* container, int32_t capacity);

  // Vehicles made, placed and readied (world/vehicles/map_vehicles.cpp).
  CGVehicle* CreateVehicle(uint16_t defID);
  CGVehicle* CreateApplyVehicle(uint16_t defID, int16_t x, int16_t y);
  int SetUpVehicle(CGVehicle* vehicle, uint16_t defID);
  int ReadyVehicleAmmo();

  // The player's item commands (commands/item_commands.cpp, commands/use_command.cpp).
  int GetCmd();
  int DropCmd();
  int Ready();
  int WearCmd();
  int IgniteCmd();
  int NegateTimeCmd();
  int Use(uint8_t mode);

  // The bonus of a player character's roll (world/character/roll_bonus.cpp).
  int GetPCRollBonus(int8_t rollKind, CPCObject* character);

  // The status bar (world/view/status_bar.cpp).
  int DrawStatusBar();
  int DrawSBOptionalField(uint8_t code);
  int UpdateSBField(uint8_t code, int32_t value);
  void SetSBRowValue(uint8_t row, int32_t value);
  int ClearSBField(uint8_t code);
  int PrintSBNumber(int32_t value);
  int PrintSBNumberLimit(int32_t value, int32_t limit);
  int UpdateSBItemField(CGItem* item);

  // Display control (world/view/display_control.cpp).
  int RedrawAll();
  int DisplayActiveView();
  uint8_t GetAnimate() const { return Animate; }
  void SetAnimate(uint8_t on) { Animate = on; }
  void ApplyAnimate(uint8_t on);
  // After the configuration has been read: an ANIMATE key switches the
  // overhead display's animation to match.
  void ShowConfiguredAnimation();
  int SetDisplayEnabled(uint8_t on);
  void RestoreTextPause();
  int SetUIModeByDisplay();
  int SetViewPosition(int32_t x, int32_t y);
  int SetViewPosScreenLock(int32_t x, int32_t y);
  int SetDisplayMap(CGMap* map);
  int CreateDisplayOverlay();
  int SetDisplayDarkness(uint8_t on);
  int SetOverlayTileByView(int32_t x, int32_t y, uint16_t ohTile, uint16_t fpTile);
  int SetOverlayTile(int32_t x, int32_t y, uint16_t tile);
  int MoveOverlayTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  int IsViewMapAvailable();
  int OpenViewMap();
  int RedrawViewMap();
  int CloseViewMap();
  int ShowImageFile(const char* fileName, CBArray* image);
  int SetNormalDisplay(CBArray* image);
  int PlaySoundEffect(uint16_t sound, uint8_t mode);
  void ResetMoveSound();

  // Map change, building and set-up (world/maps/map_change.cpp).
  int ChangeMap(uint16_t map, int32_t x, int32_t y, uint8_t useMapFacing);
  int LoadMap(uint16_t map);
  int LoadMapFiles(uint16_t map);
  int InstallMap(CGMap* map);
  int BuildMap();
  int SetUpMap();
  int SetDisplayMode(uint8_t mode);
  int VMSetAltDisplay();
  int CreateMapGameData();
  int UpdateGroupBuffer();
  int LoadSavedObjectList(CVPList** list, char kind);
  int LoadMapObjectList(CVPList** list, char kind);
  uint16_t CurrentMapID() const;

  // Buffering and leaving maps, the return stack (world/maps/map_buffers.cpp).
  int RestoreBufferedMap(CMapBuffer* buffer);
  int SaveCurrentMap();
  // The current map's file written at path (the save stages its files).
  int SaveCurrentMapFile(const char* path, CStagedFiles* staged = nullptr);
  int SaveMapToGroupBuffer(uint16_t group);
  int LeaveMap(uint8_t forceSave);
  // The saving of LeaveMap while the party stays: the map is saved and
  // group-buffered but kept in play.
  int AutoSaveMap();
  int GroupBufferMap();
  // always: whatever the map's MBUFFER and GROUP say.
  int BufferMap(uint8_t always = 0);
  int CreateMapBufferList();
  void FreeMapBufferList(CVPIList* list);
  int GetReturnMap(uint16_t* map, int16_t* x, int16_t* y);
  int PushReturnMap(uint16_t map, int16_t x, int16_t y);
  int PopReturnMap();
  CMapBuffer* GetReturnMapBuffer();

  // The map start string (world/maps/map_start_string.cpp).
  int ProcessMapStartString(const char* text, int8_t side);

  // The quality map, overlay tiles and tiles by display mode (world/maps/map_objects.cpp).
  int CreateQMap();
  int PlaceObjectOnMap(int32_t x, int32_t y, uint16_t ohTile, uint16_t fpTile, uint16_t kind, uint16_t id);
  int RestoreMapObject(uint16_t kind, uint16_t id);
  int RemoveTopObjectAt(int32_t x, int32_t y);
  int RemoveQMapEntryAt(int32_t x, int32_t y, QMapEntry* entry);
  int RemoveObjectFromMap(int32_t x, int32_t y, uint16_t kind, uint16_t id);
  // Takes the object at position id of the kind's list (1-4) off its cell:
  // with deleteFlag it leaves the list and is destroyed, else it is switched
  // off. 0 when there is no such object or a removal fails.
  int RemoveGameObject(uint16_t kind, uint16_t id, uint8_t deleteFlag);
  // A map item taken out of its list while it is still the script's current
  // object: the game keeps it until the outermost script run has ended
  // (FreeDetachedItems), so that no later line reads a freed item.
  void HoldDetachedItem(CGItem* item);
  // Frees the held items, emptying the script's slot when it names one.
  void FreeDetachedItems();
  int RefreshOverlayCell(int32_t x, int32_t y);
  QMapEntry* GetQMapEntry(int32_t x, int32_t y, uint16_t kind, uint8_t offMapCheck);
  int CheckObjectBlocks(uint8_t* empty, int32_t x, int32_t y, uint16_t moveType, uint8_t creaturesBlock,
                        uint16_t* terrain);
  uint16_t GetMapTile(int32_t x, int32_t y);
  uint16_t GetMapTileEx(int32_t x, int32_t y);
  void GetBorderAt(CGMapBorder** record, uint8_t* side, int32_t* x, int32_t* y);
  CGMapBorder* GetSideBorder(uint8_t side);
  const char* GetTileName(uint16_t tile);
  uint16_t GetTileTerrain(uint16_t tile);
  uint16_t GetTileEffectID(uint16_t tile);
  uint8_t GetTileViewType(uint16_t tile);
  uint16_t ChooseOHFPTile(uint16_t ohTile, uint16_t fpTile);
  // {name, view byte, terrain, effect number} of a tile of the display mode's set.
  struct TileInfo {
    const char* Name = nullptr;
    uint8_t ViewType = 0;
    uint16_t Terrain = 0;
    uint16_t EffectID = 0;
  };
  int GetTileInfo(uint16_t tile, TileInfo* info);
  int TriggerBlocksMove(int32_t x, int32_t y, uint16_t moveType);
  uint16_t GetVisibleObjTile(uint16_t ohTile, uint16_t fpTile);
  int GetObjectTiles(uint16_t* ohTile, uint16_t* fpTile, uint16_t kind, uint16_t id);
  int GetObjectTileByMode(uint16_t* tile, uint16_t kind, uint16_t id);
  int PromptDirectionPos(int32_t* x, int32_t* y);

  // Small movement rules the map operations share (world/turns/movement_rules.cpp).
  int ResolveBorderCellXY(int32_t* x, int32_t* y, uint16_t* tile);
  int IsTerrainBlocked(uint16_t terrain, uint16_t moveType);
  int GetForwardOffset(int32_t* dx, int32_t* dy, int32_t distance);

  // Movement and collisions: steps, passability and the wind (world/turns/movement.cpp),
  // border crossings (world/turns/border_move.cpp), shifts off blocked cells and
  // collisions (world/turns/collision_shift.cpp).
  int MovePartyStep(int32_t dx, int32_t dy);
  int MovePartyFree(int32_t dx, int32_t dy);
  int IsCellTerrainBlocked(int32_t x, int32_t y, uint16_t moveType, uint16_t* terrain);
  int IsMoveBlocked(uint16_t moveType, int32_t x, int32_t y);
  int IsAgainstWind(uint8_t windType, uint8_t facing);
  int GetWindDelay(uint8_t windType, uint8_t facing);
  // The move type of the active character's creature; 0 (enters nothing) without one.
  uint16_t GetPartyMoveType();
  // The active character's creature, or null.
  CGCreature* GetActiveCreature();
  int BorderMove(int32_t* x, int32_t* y, CGMapBorder* border, uint8_t side, uint8_t partyStep);
  int CollisionShift(int32_t* x, int32_t* y, uint8_t type);
  int BorderCollisionShift(int32_t* x, int32_t* y, uint8_t type, uint8_t side);
  int FindAdjacentPassableCell(int32_t x, int32_t y, uint16_t moveType, uint16_t* tile, uint16_t* terrain);
  int QMapCollisionMoveEffect(int32_t x, int32_t y);

  // The turn cycle (world/turns/turn_cycle.cpp) and its timers (world/turns/turn_timers.cpp).
  int EndPlayerTurn();
  int EndOfTurn();
  int CMDPrompt();

  // ---- the cheat menu (commands/cheat_menu.cpp) ----
  // One command of one to three keys where the scenario allows cheats.
  int CheatMenu();

  // ---- cheat commands on the object next to the party (commands/cheat_object_commands.cpp) ----
  // Action: 0 STATS, 1 INFO, 2 KILL, 3 REMOVE (creature), 4 BALANCE, 5 ALLY,
  // 6 HP, 7 ANGER, 8 REMOVE (item). 1 done or cancelled, 0 nothing there.
  int CheatObj(uint8_t action);
  int DisplayCreatureStats(CGCreature* creature);
  int CheatCombatBalance(CGCreature* a, CGCreature* b);

  // ---- cheat creation and scripts (commands/cheat_creation_commands.cpp) ----
  int CheatInvincible();
  int CheatGiveFlaggedItems();
  int CheatRunSuffixScript();
  int CheatCreateCreature();
  int CheatCreateItem();
  int CheatCreateVehicle();
  int CheatPlaceTrigger();
  int CheatRunScript();

  // ---- cheat world and character commands (commands/cheat_world_commands.cpp) ----
  int CheatAlterTile();
  int CheatTeleport();
  int CheatExitMap();
  int CheatMoveOptions();
  int CheatSetFlag();
  int CheatLight();
  int CheatSetStat();
  int CheatWind();
  int CheatResetGame();  // 2: the player said no
  int CheatResetMap();
  int CheatHeal();
  int CheatSetInvQty();
  int CheatZoomMap();

  // ---- cheat dumps and game benchmarks (commands/cheat_dumps.cpp) ----
  int CheatTileInfo();
  int CheatGameStateDump();
  int CheatListCreatures();
  int CheatListLocations();
  int CheatListVehicles();
  int CheatListItems();
  int CheatListTriggers();
  int GameBenchmarks();

  // ---- developer consoles (commands/script_console.cpp) ----
  // The script console: one typed script line at a time on ScriptEngine.
  int console();
  // The plug-in console: each typed line to the plug-ins, their answer shown.
  int PluginConsole();
  int ResumeCreatureTurns();
  int RunCreatureTurns(int32_t first);
  int CheckWin();
  void CheckKillResult(CGCreature* creature);
  void CheckPCDeath();
  void CheckPCVehicle();
  void UpdateFoodTimer();
  void PCEat(CPCObject* character);
  void UpdateLightTimer();
  void UpdateWind();
  void UpdateStatusTimers(CGCreature* creature);

  // The retreat from a zoom map the turn cycle and movement ask for
  // (world/zoom/zoom_fight_end.cpp); forced skips the question and the roll.
  int ZoomMapRetreat(uint8_t forced);

  // The flashes of cells and views (world/view/tile_fx.cpp).
  int ShowTileFX(uint16_t type, uint16_t sound, int32_t x, int32_t y);
  int ShowPartyFX(uint16_t type, uint16_t sound);
  int FlashTileFX(uint8_t mode, uint16_t sound, int32_t x, int32_t y, uint8_t post, uint8_t red, uint8_t green,
                  uint8_t blue);
  int TintViewFX(uint8_t mode, uint16_t sound);
  int InvertViewFX(uint8_t mode, uint16_t sound);
  int ShowHitFX(CGCreature* creature);
  int ShowHitFXAt(int32_t x, int32_t y);
  // An overlay tile played over a map cell or the whole screen (world/view/tile_ol_fx_runs.cpp).
  int TileOLFX(int32_t x, int32_t y, uint16_t tileID, int32_t repeats, uint16_t sound, const TileOLFXRunOpts* options);
  int TileOLFXMulti(uint16_t tileID, int32_t repeats, uint16_t sound, const TileOLFXRunOpts* options);

  // The stack-order file (world/maps/qmap_stack_order.cpp).
  int SaveQMapStackOrder();
  // The stack order written at path; *empty 1 (and the file gone) when no
  // cell is stacked.
  int SaveQMapStackOrderFile(const char* path, int* empty);
  int LoadQMapStackOrder();

  // The four object lists of a map (world/maps/map_lists.cpp).
  int CreateCreatureList();
  int ApplyCreatureList();
  int ApplyCreatureListEntry(CGCreature* creature, CGCreatureDef* def, int32_t position);
  int ApplyNPCDef(CGCreature* creature);
  int CreateLocationList();
  int ApplyLocationList();
  int CreateVehicleList();
  int ApplyVehicleList();
  int CreateItemList();
  int ApplyItemList();
  int IsCreaturePeaceful(const CGCreature* creature);

  // The creatures of the map (world/creatures/creatures.cpp).
  CGCreature* CreateCreature(uint16_t defID, uint16_t npcDefID);
  CGCreature* CreateApplyCreature(uint16_t defID, int16_t x, int16_t y, uint16_t npcDefID);
  int SetUpCreature(CGCreature* creature, uint16_t defID);
  int SetUpNPC(CGCreature* creature, uint16_t npcDefID);
  int PushCreatureToMap(CGCreature* creature);
  CGCreature* GetCreatureAt(int32_t x, int32_t y, uint8_t offMapCheck);
  CGCreature* GetCreatureByQMapEntry(const QMapEntry* entry);
  int RunCreatureTrigger();
  int RemoveCreature(CGCreature* creature);
  int RemoveDefeatedCreature(CGCreature* creature, CGVehicle** vehicle);
  int RemoveAllCreatures();
  int VerifyCreatureList();

  // Vehicles put back on the map and found there (world/vehicles/vehicle_places.cpp).
  int PlaceVehicle(CGVehicle* vehicle, int32_t x, int32_t y);
  CGVehicle* GetVehicleAt(int32_t x, int32_t y, uint8_t offMapCheck);
  CGVehicle* GetVehicleByQMapEntry(const QMapEntry* entry);

  // Boarding and leaving vehicles (world/vehicles/vehicle_boarding.cpp).
  int BoardVehicle(CGVehicle* vehicle);
  int ExitVehicle();
  int ForceBoard();
  int BoardSecondaryCraft(uint8_t mode);
  // Takes a free slot of VehicleList for the vehicle (1), before anything
  // else changes, so that a craft about to be left always has its place.
  int ReserveVehicleSlot(CGVehicle* vehicle, int32_t* slot);
  // Puts a vehicle holding its reserved slot on the cell; 0 (the slot
  // emptied again) when the cell takes no object.
  int PlaceVehicleInSlot(CGVehicle* vehicle, int32_t slot, int32_t x, int32_t y);
  // Leaves the ridden craft on the party's cell; 0, still riding, when it cannot stand there.
  int LeaveVehicleHere();

  // Flight of aircraft and space craft (world/vehicles/flight.cpp, world/vehicles/space_flight.cpp).
  int FlyVehicle(CGVehicle* vehicle);
  int SpaceFlight(CGVehicle* vehicle);
  int SpaceLanding(CGVehicle* vehicle);
  int ShowSpaceImage(CBArray* image);
  int ClearSpaceImage(CBArray* image);
  int DrawSpaceSB(int32_t fuel, int32_t xeno, int32_t yako, int32_t zabo);

  // Locations on the map and their use (world/vehicles/locations.cpp, world/vehicles/location_use.cpp).
  CGLocation* CreateApplyLocation(uint16_t defID, int16_t x, int16_t y);
  int SetUpLocation(CGLocation* location, uint16_t defID);
  int PushLocationToMap(CGLocation* location);
  CGLocation* GetLocationAt(int32_t x, int32_t y, uint8_t offMapCheck);
  CGLocation* GetLocationByQMapEntry(const QMapEntry* entry);
  int UseLocationTrigger();
  int UseLocation(CGLocation* location);
  int ShowLocationMessage(const char* text, uint16_t fx, uint16_t sound, uint8_t defFlags);
  int KlimbDescend(uint8_t mode);
  int CheckVehicleUseLocation(CGLocation* location);

  // The vehicle and place commands of the player (commands/vehicle_commands.cpp,
  // commands/place_commands.cpp).
  int Board();
  int LaunchCmd();
  int XitCmd();
  int EnterCmd();
  int KlimbCmd();
  int DescendCmd();
  int JumpCmd();

  // How a creature stands toward the party (world/creatures/creature_attitude.cpp).
  int IsCreatureNonHostile(const CGCreature* creature);

  // Effects: look-ups, running them, terrain effects (world/creatures/effects.cpp).
  CGEffect* GetEffectByID(uint16_t effectID);
  CGEffect* GetTileEffect(uint16_t tile);
  CGEffect* GetCellEffect(int32_t x, int32_t y);
  uint16_t GetCellEffectID(int32_t x, int32_t y);
  CGPower* GetEffectPower(uint16_t effectID);
  int DoEffect(uint16_t effectID, CGCreature* user, CGCreature* target, uint8_t quiet);
  int DoEffectObj(CGEffect* effect, CGCreature* user);
  int DoEffectNPC(uint16_t effectID, CGCreature* target, CGCreature* user, uint8_t* modifiers);
  int DoTerrainEffect(uint16_t effectID, CGCreature* user, CGCreature* creature);

  // Powers on characters (world/creatures/powers.cpp) and on creatures and areas
  // (world/creatures/powers_npc.cpp); saves and charge resistances (world/creatures/power_saves.cpp).
  int DoPower(CGPower* power, CGCreature* user, CGCreature* target, uint8_t* quiet);
  int DoPowerPM(CGPower* power, CGCreature* user);
  int DoPowerNPC(CGPower* power, CGCreature* target, CGCreature* user, uint8_t* modifiers);
  int DoPowerTheft(CGPower* power, CGCreature* thief, CGCreature* target);
  int DoAreaPowerCircle(uint8_t mode, CGPower* power, CGCreature* centre, CGCreature* user, uint8_t* modifiers);
  int32_t GetPowerSave(CGPower* power, uint8_t saveType, CGCreature* creature, CPCObject* character);
  int CheckChargeResistance(uint16_t resID, const char* name, CPCObject* character);

  // Position triggers of terrain and objects (world/saves/position_triggers.cpp).
  void CheckBMapTriggers(CGCreature* creature);
  void CheckObjectTriggers(CGCreature* creature);

  // The rates of the food, light, poison and terrain timers (world/turns/timer_rates.cpp).
  int16_t GetBaseFoodRate();
  int UpdateFoodRate();
  void RescaleFoodTimer(int16_t oldRate);
  int UpdateLightRate();
  void RescaleLightTimer(uint8_t oldRate);
  int UpdatePoisonRate();
  void RescalePoisonTimer(uint8_t oldRate);
  int UpdateTerrainRateDelay();
  void RescaleTerrainRateDelay(uint8_t oldRate);
  int FoldTerrainDelay();
  void ClearTerrainRateDelay();
  // The ridden vehicle's rate factor (1.0 on foot, and for a factor below 0
  // or not finite), and a rate scaled by it and held inside [0, limit].
  double VehicleRateFactor();
  int ScaleByVehicle(int rate, int limit);

  // Line of sight, the target cursor and missiles (world/maps/line_of_sight.cpp,
  // world/creatures/ranged_target.cpp).
  int CheckLOS(uint8_t* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  int CheckViewLOS(uint8_t* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  int SelectRangedTarget(int32_t* dx, int32_t* dy, uint8_t* none, int16_t range);
  int ChooseRangedTarget(int32_t* x, int32_t* y, uint8_t* none, int16_t range);
  int AttackSelectedTarget(const char* label);
  int AnimateMissile(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t code);

  // Circles of visual effects (world/view/fx_circle.cpp).
  int FXCircleIterator(int32_t x, int32_t y, int32_t radius, uint8_t withCentre, uint16_t tileID, uint16_t sound);
  int FXCircleIteratorStdFX(int32_t x, int32_t y, int32_t radius, uint8_t withCentre, const FXDef* fx);
  // Attacks of both sides and the checks after a blow (world/creatures/combat.cpp).
  int DoAttack(CGCreature* attacker, CGCreature* target);
  // 0 error, 1 the turn sequence must stop, 2 go on; the creature may be gone after it.
  int CheckCreatureHP(CGCreature* creature, CGCreature* attacker);
  void CheckRangedRetreat();
  int AttackInDirection();
  // 0 error, 1 handled (no turn to end), 2 the caller ends the turn.
  int AttackAt(int32_t x, int32_t y, uint8_t ranged);
  CGCreature* GetAttackTargetAt(int32_t x, int32_t y, uint8_t quiet);
  // The creature an attack on the cell would hit (none for MOVEEFFECT and NOCOMBAT).
  CGCreature* FindAttackTarget(int32_t x, int32_t y);
  void AngerAttackedCreature(CGCreature* creature);

  // The creatures' own turns (world/creatures/creature_ai.cpp).
  int NPCTurn(CGCreature* creature);
  int NPCMove(CGCreature* creature, int32_t x, int32_t y);
  int IsNPCMoveBlocked(uint16_t moveType, int32_t x, int32_t y);
  int NPCWander(CGCreature* creature);
  int NPCMoveAI4(CGCreature* creature, int32_t sx, int32_t sy, int32_t adx, int32_t ady);
  int NPCMoveAI5(CGCreature* creature, int32_t sx, int32_t sy, int32_t adx, int32_t ady);
  int NPCMoveAI6(CGCreature* creature, int32_t sx, int32_t sy, int32_t adx, int32_t ady);
  int NPCMoveAxes(CGCreature* creature, int32_t sx, int32_t sy, int32_t adx, int32_t ady, uint8_t terrainStops);
  CGCreature* FindLOSTarget(CGCreature* creature, uint8_t* isParty);
  CGCreature* FindLOSTargetAt(CGCreature* creature, int32_t x, int32_t y, uint8_t* isParty);
  int IsCounterToward(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  CGPower* GetCreaturePower(CGCreature* creature);

  // Anger, reputation, morale and leaving the map (world/creatures/creature_morale.cpp).
  int AngerCreature(CGCreature* creature);
  int AngerCreatureGroup(uint8_t group, uint8_t groupOnly);
  void MakeCreatureHostile(CGCreature* creature);
  void ChangeReputation(uint8_t group, int32_t delta);
  void CountHostileCreatures(int32_t* count, uint8_t* allFearless);
  uint16_t CalcRetreatThreshold(int32_t count);
  void CheckGroupRetreat();
  int CreatureLeavesMap(CGCreature* creature);
  void AttackMapVehicle(CGCreature* creature, int32_t sx, int32_t sy);

  // Experience (world/character/experience.cpp).
  int ApplyXPToPC(CPCObject* character, int32_t amount);
  int ApplyXP(int32_t amount);
  int ApplyKillXP(CGCreature* creature);

  // Random encounters (world/creatures/random_encounters.cpp).
  int CheckRandomEncounter();
  int GenerateRandomEnc(CGEncEntry* entry);
  int GetRandomFreePos(int32_t* x, int32_t* y, uint16_t moveType);
  CGEncEntry* GetRandomEncMatch(CGEncTable* table, uint8_t kind, uint16_t number, uint16_t terrain);
  uint16_t GetRandomEncCreature(CGEncTable* table, uint16_t terrain);
  uint16_t GetRandomEncCreatureByID(uint16_t tableNum, uint16_t terrain);

  // Looking, unlocking and magic (world/creatures/player_actions.cpp).
  int LOOK(int32_t x, int32_t y);
  int DoUnlock(int32_t x, int32_t y);
  int CastSSpell();
  int CastCSpell();

  // The zoom-map fight (world/zoom/zoom_fight.cpp): entering it from an attack
  // on the outer map (mode 1 the party's, 2 a creature's), a fixed or a
  // generated zoom map, leaving it, its enemies and its result.
  int EnterZoomMap(int32_t x, int32_t y, CGCreature* creature, uint8_t mode);
  int DoStaticZoomMap(int32_t x, int32_t y, uint16_t enemyDef, uint8_t enemyType, uint8_t mode, uint16_t fileNum,
                      const StaticZMOpts* opts);
  int DoDynamicZoomMap(int32_t x, int32_t y, uint16_t enemyDef, uint8_t partySide, uint8_t enemySide,
                       const uint8_t* noRedraw);
  int ExitZoomMap();
  int CreateZMEnemyGroup(uint16_t defId, uint8_t groupFile, uint8_t side, ZMEncInfo* taken, const ZMPattern* pattern);
  int SetZMEncounterState(int32_t total, CVPList* specList, ZMEncInfo* holder, CGCreatureDef* def);
  // 2 while the fight goes on; on the last enemy's end, the victory (1, 0
  // when the outer map or its creature is gone).
  int ZoomAttackResult(uint8_t resume);
  int TransferItemList(CVPList* items);
  // The steps of a fight (world/zoom/zoom_fight.cpp, world/zoom/zoom_fight_end.cpp):
  // the first-person entry by the enemy's direction, leaving the outer map
  // kept in memory, building the zoom map, the entry's vehicle, split and
  // scripts, putting the outer map back after a failed entry, the retreat's
  // roll (1 escaped), and the return's scripts and redraw.
  int EnterDynamicZoomMap(int32_t x, int32_t y, uint16_t enemyDef, uint8_t mode);
  int LeaveOuterMap();
  int BuildZoomMap(CGMap* map);
  int StartZoomFight(ZMContext* context, uint8_t noRedraw, uint8_t splitDirection, uint16_t zmStartScript);
  int RestoreOuterMap(ZMEncInfo* taken, uint8_t facing);
  int RetreatRoll();
  int ReturnToOuterMap(uint8_t statusBar, uint8_t resume);

  // The save directory of the current game (world/saves/game_save_dirs.cpp).
  int PrepNewGame();

  // The whole-game save and save.dat (world/saves/game_save.cpp).
  int SaveCurrentGame();
  int SaveGameDat();
  int LoadGameDat();
  // save.dat into the file at path (the whole-game save stages its files).
  int SaveGameDatFile(const char* path);

  // Position triggers (world/saves/trigger_checks.cpp).
  void CheckAllPosTriggers(CGCreature* creature);
  int CheckPosTriggers(CGCreature* creature, uint16_t id);
  int LoadMapTriggerList();
  // The current map's trigger of the ID (the first slot holding it), or null.
  CGTrigger* FindTrigger(uint16_t id);

  // Saving the game and named saves (world/saves/named_saves.cpp).
  int AskSaveGame();
  int SaveNamedGame();
  void SetSaveAllowed(uint8_t allowed);
  int SetLoadName(const char* name);
  int SetNamedSavePath(const char* name);
  int GetNamedSavePath(char** path);
  // The command prompt "CMD: ", with the main display's pause count reset.
  int ReturnToPrompt();

  // Repairs of saves damaged by older versions (world/saves/bug_fix_options.cpp).
  int BugFixOption(uint8_t option);

  // The party's flags and danger near it (world/party/party_checks.cpp).
  void SwapPCFlags(CPCObject* a, CPCObject* b);
  int CheckDangerNearby(uint8_t distance);

  // The party: its list, the active character and the members' timers
  // (world/party/party.cpp); the roster (world/view/party_display.cpp).
  int CreateParty();
  int PartyAllowed() const { return PartyMaxSize != 0 ? 1 : 0; }
  int GetPartyMax() const { return PartyMaxSize; }
  int GetInitialPartyMax() const;
  CPCObject* GetLivePM(int32_t position);
  int IsPMAtPos(int32_t x, int32_t y);
  CPCObject* GetPMAtPos(int32_t x, int32_t y);
  int DrawPartyTiles();
  int SetActiveChar(uint8_t position);
  int SwapActivePM(CPCObject* character);
  int CheckSwitchActiveChar();
  int FlashActiveChar();
  int CheckPMConditions();
  int PartyEat();
  int CheckActiveCharDead();
  int ReturnPartyToMap();
  int ClearPartyWaiting();
  int CountPartyMembers(uint8_t mode);
  // Makes member the active character: flags exchanged, tile taken, roster
  // and status bar redrawn.
  void MakeActiveMember(CPCObject* member);
  int PDispUpdate();
  int PDispSetEnabled(uint8_t on);
  int PDispErase();
  int PDispClear();

  // The active character's state (world/party/party_state.cpp): saving puts
  // PartyTile, PartyX, PartyY and DelayTurns into its creature; loading makes
  // the character active and takes them back (the cell only when asked).
  void SavePartyState();
  void LoadPartyState(CPCObject* character, uint8_t withPosition);
  // The scripts' Party command (world/script_commands/script_cmd_party.cpp): a member's cell
  // (the party's for the active one) and a cell brought onto the map across
  // wrapping edges (0 when it stays off it).
  void PartyMemberCell(const CPCObject* character, int32_t* x, int32_t* y) const;
  int ResolveMapCell(int32_t* x, int32_t* y);

  // The party's files in the save directory (world/party/party_files.cpp). The
  // whole-game save hands its staged set, so that the files take their
  // places together with the rest of the save.
  int SaveParty(CVPList* list, CStagedFiles* staged = nullptr);
  CVPList* LoadParty();
  int DeleteStalePartyFiles(CStagedFiles* staged = nullptr);
  int MakePCIdFileName(std::string* path, uint16_t id);
  int SaveCreaturePCData(CStagedFiles* staged = nullptr);

  // Party turns and the split party (world/party/party_turns.cpp).
  int DoSplitParty(uint8_t direction);
  int SplitParty(uint8_t direction);
  int UnsplitPartyValid();
  int UnsplitParty();
  int UnwaitParty();
  int EndPlayerTurnPM();
  int CheckPMMoveTriggers();
  int EndRoundPM();
  int EndPartyTurn();
  int EndOfTurnParty();

  // The PARTY command (commands/party_command.cpp, commands/party_take_inv.cpp).
  int PartyCmd();

  // The object state display (commands/object_state_commands.cpp).
  int ShowObjectStateCmd(uint8_t select, uint8_t filter);
  int ShowGObjectState(uint8_t filter);
  int PartyTakeInv(uint8_t position);

  // The start menu's characters and party (world/party/start_menu_party.cpp).
  int UICreateChar(CPCObject** out);
  int UILoadChar(CPCObject** out);
  int UISaveChar(CPCObject* character);
  int DisplayCharStats(CPCObject* character);
  int ScenarioIDDefined() const { return ScenarioID ? 1 : 0; }
  int UICharStartGame(CPCObject** character);
  int UIPartyAddChar(CVPList** party, CPCObject* character);
  int UIPartyList(CVPList* party);
  int UIPartyRemoveChar(CVPList** party, CPCObject** character);
  int UIPartyReorder(CVPList* party);
  int UIPartyStats(CVPList* party);
  int UIPartyStartGame(CVPList** party);

  // The statistics pages and lists (world/view/stats_commands.cpp).
  int Stats();
  int StatsFS(uint8_t layout, CPCObject* character);
  int StatsList();
  int InventoryListCmd();

  // The zoom-map encounters of the current map (world/zoom/zm_enc_records.cpp):
  // the save stages the map's "egsave" file; building a map reads it back.
  int SaveZMEncList(CStagedFiles* staged, uint16_t map);
  // The record of the enemies left on the zoom map (null when none counts),
  // storing it under ZMEncKey (a null record is fine), and taking the one
  // stored there with the sum of its amounts.
  ZMEncInfo* GetZMEncInfo();
  int StoreZMEncInfo(ZMEncInfo* record);
  ZMEncInfo* TakeZMEncInfo(int32_t* total);

  // Starting play (world/saves/game_play_start.cpp).
  int BeginGamePlay();
  int LoadMapByID(uint16_t map);

  // A new game and the load of the current save (world/saves/new_game.cpp).
  int NewGameDChar();
  int NewGameCreateChar();
  int LoadCurrentGame();

  // Loading a save and restarting from it (world/saves/game_load.cpp).
  int LoadNamedGame(const char* saveDir);
  int LoadSavedGame(const char* saveDir);
  int ReloadGame(const char* saveDir);
  int LoadGameCmd();
  int RestartGameCmd();
  int CheckSaveVersion(const char* saveDir);
  int ConfirmLoadGame(const char* saveDir);

  // Character creation (world/character/character_creation.cpp).
  CPCObject* LoadPCTemplate();
  int CreateCharacter(CPCObject** character);
  int CreateCharInputPrompt(CPCObject* character);
  int CreateCharInstructionsFS();
  int CreateCharInstructionsFSv2();
  uint8_t ShowFSTD();
  void ShowMainTD(uint8_t mode);
  // The full-screen forms (world/character/character_forms.cpp).
  int CreateCharInputFS(CPCObject* character);
  int CreateCharInputFSv2(CPCObject* character);

  // The script runners (world/scripts/script_runners.cpp).
  CLoadedScript* LoadScriptByID(uint16_t script);
  int RunScript(CVPIList* script);
  int RunLoadedScript(CVPIList* script, uint8_t type, uint8_t freeScript);
  int RunScriptByID(uint16_t script, uint8_t type);
  int RunScriptByFile(const char* fileName, uint8_t missingAllowed);
  int RunScriptFP(const char* path, uint8_t type, uint8_t missingAllowed);
  int RunScriptDataFile(const char* fileName, uint8_t type, uint8_t missingAllowed);
  int RunScriptByName(const char* name, uint8_t type, uint8_t missingAllowed);
  int SetTurnScript(uint16_t script);
  int RunTurnScript();
  int CheckRunTurnScript();
  int RunScriptLine(CScriptEngine* engine, CScriptCommand* line, uint8_t redraw);
  // A line run by RunCommands or a template in place of its caller
  // (world/script_commands/script_cmd_calls.cpp): 1, 0 failed, -1 the safety limit stopped
  // the script.
  int RunCalledLine(CScriptEngine* engine, CScriptCommand* line, const char* word);

  // The two game-command executors (world/scripts/script_commands.cpp, world/scripts/script_commands2.cpp).
  int RunScriptCommand(CScriptEngine* engine, CScriptCommand* line);
  int RunScriptCommand2(CScriptEngine* engine, CScriptCommand* line);

  // The game commands of the scripts, one a code, in code order; each in the
  // file of its family. ScriptCommands below leads each code to its own.
  int ScriptCmdCMessage(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSound(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdFX(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTileFX(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDrawTiles(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTeleport(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdAutoSave(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckPos(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCCheckPos(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckMoveAction(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdAlterTiles(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCAlterTiles(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdReplaceTile(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckTile(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPos(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPosItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdAlterPCTile(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckCollision(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckPCTerrainCollision(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckPCTerrain(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPlaceMapObj(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPlaceMapItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdRemoveMapObj(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdMakeMapObj(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdMoveMapObj(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckCreature(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckCreatureEx(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckCreatures(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckMapItemEx(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetCreature(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetMapCreatures(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdAnger(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckCombat(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckZoom(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckZM(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdInitZMEnemies(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdExitZM(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateZMEnemies(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdVerifyRE(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckExitMapBuffer(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdEnterZM(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetZMRetreat(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTrap(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDamage(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreatureDamage(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdAbilCheck(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreatureAbilCheck(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetFlag(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetSFlag(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckFlag(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCCheckFlag(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckFlagSwitch(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetBFlag(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckBFlag(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdFlag(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetLightSource(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetDarkness(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckDarkness(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckVis(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetWind(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetWindCount(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdImage(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckCondition(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdHeal(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdHealVehicle(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSelectTarget(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSelectTargetEx(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdRangeFX(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetAttackTargetCreature(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDamageSelectedTarget(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDoEffectSelectedTarget(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSelectCreateAlly(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateAlly(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdEffect(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdScriptVal(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdStartCircleIterator(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetTargetCircleIterator(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdEndCircleIterator(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckTarget(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdFXCircleIterator(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdFXCircleIteratorEx(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdStartSLineIterator(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetTargetSLineIterator(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckIncap(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCure(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGiveSP(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGiveItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTakeItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTakeItemEx(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPay(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPMessage(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCCheckItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdAccumOfferItem(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckStoredValue(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdAdjustStoredValue(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTreasure(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdMove(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPass(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdWin(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdLook(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdView(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdReady(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdWear(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdBuy(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGet(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSelectAmount(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdUseContainer(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGiveCargo(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSelectCargo(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSellSelectedCargo(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGivePCMB(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGivePointCM(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdRemovePointCM(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGiveCSpells(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGiveCSpellsEx(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckSPCost(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGivePCRes(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPCRes(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdGive(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheck(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckVehicle(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckScriptType(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckMapLoadType(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckTriggerDone(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdRemoveTrigger(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetTrigger(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCheckTriggers(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPlaceTriggers(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTrigger(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSet(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetRedraw(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdNeedRedraw(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSetView(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdTurnResults(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdUtil(CScriptEngine* engine, CScriptCommand* line);
  // The parts of Set PCSP and Util -EXITVEHICLE (world/script_commands/script_cmd_game_values.cpp).
  int ScriptSetPCSP(CScriptEngine* engine, CScriptCommand* line);
  int ScriptUtilExitVehicle(CScriptEngine* engine);
  // The spell tests of GiveCSpells and GiveCSpellsEx: 1 when the active
  // character may learn the spell, else 0 and the result code in *code
  // (world/script_commands/script_cmd_spells.cpp).
  int ScriptSpellVerified(uint16_t spellID, uint8_t* code);
  int ScriptCmdCreateFrame(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateTile(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdEditFrame(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDeleteFrame(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDeleteTile(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateSound(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDeleteSound(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateCreatureDef(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDeleteCreatureDef(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdApplyCreatureTempDefs(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateNPCDef(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDeleteNPCDef(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateVFrame(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdEditVFrame(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDeleteVFrame(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdCreateVTile(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdDeleteVTile(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdSwapCreatureID(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdScript(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdRunCommands(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdRunTemplateCommands(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdInventorySelect(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPICMD(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdPartyIterator(CScriptEngine* engine, CScriptCommand* line);
  int ScriptCmdParty(CScriptEngine* engine, CScriptCommand* line);

  int ReloadZMEncList();
  // Services of later Parts that the map change calls (world/map_change_services_standin.cpp).
  int SetScreenLockingByMap();
  int ClearScreenLocking();
  int AdjustScreenLocking();
  int RecordActivePCPosition();

  // Map set-up of encounters and attacks (world/creatures/random_encounters.cpp,
  // world/creatures/creature_morale.cpp).
  int SetUpRandomEncTable();
  int SetAttackType();
  int SetGroupRetreatThreshold();

  // Experience, treasure, talk and stores (world/items/treasure.cpp, world/items/talk_and_stores.cpp).
  // A container receives the treasure when given; capacity 0 is unlimited.
  int GiveTreasure(uint16_t number, CGTreasureExTable* table, uint8_t kind, CIContainer* container,
                   int32_t capacity = 0);
  int ApplyTreasure(uint16_t number, uint8_t kind);
  // The treasure of the three events that give it: a creature killed by or
  // for the player (its definition's treasure, none while the vehicle fires),
  // a chest opened from the map (the item's treasure ID, else its
  // definition's, with the tables the item carries), and an encounter group
  // beaten on a zoom map (the outer creature's group treasure unless it is
  // marked NOGROUPREWARDS). Each is GiveTreasure's result (1 when nothing is
  // due).
  int GiveKillTreasure(const CGCreature* creature);
  int GiveContainerTreasure(CGItem* chest);
  // The group treasure of a beaten outer creature (none with NOGROUPREWARDS),
  // into the cargo of the vehicle it left when there is one.
  int GiveGroupTreasure(uint16_t number, uint8_t crFlags2, CIContainer* cargo);
  int ApplyTreasureTableEx(uint8_t depth, uint16_t number, CGTreasureExTable* table, uint8_t kind, int32_t* gold,
                           uint8_t* nothing, CIContainer* container, int32_t capacity = 0);
  int DoTalk(CGCreature* creature);
  int ApplyNPCOffer(const NPCGive* offer);
  int DoStore(uint16_t store, CGCreature* creature, uint8_t mode);
  float GetStorePriceFactor(uint8_t percent);
  int ApplyResponseResult(const StoreChoice* result);
  int Sell(const CGStore* store, float priceFactor);

  // Nested extended-table calls one GiveTreasure may still make: a table
  // that names itself with an amount above 1 would otherwise branch without end.
  uint32_t TreasureCallsLeft = 0;

  // The steps of the last whole-game save that ran, in order (for tests).
  std::vector<int> SaveStepLog;

  // ---- the record, in order ----
  uint8_t RuleFlags = 0;
  uint16_t ScenarioNum = 1;
  uint16_t StartMap = 1;
  uint16_t ObjectListSize = 256;
  CGameUIControl* UIControl = nullptr;
  CTextDisplay* MainTextDisplay = nullptr;
  CTextDisplay* FSTextDisplay = nullptr;
  CTextDisplay* SBTextDisplay = nullptr;
  CMDisplay* OHDisplay = nullptr;
  CMVDisplay* FPDisplay = nullptr;
  CMDisplay* VMDisplay = nullptr;
  CBADisplay* ImageDisplay = nullptr;
  uint8_t DisplayMode = 0;
  uint8_t RedrawPending = 0;
  uint8_t DisplayOn = 1;
  uint8_t MapShown = 0;
  uint8_t ScreenLockMode = 0;
  uint8_t Visibility = 0;
  CGMap* MapObject = nullptr;  // owned
  CBArray* MapGrid = nullptr;
  uint16_t* MapCells = nullptr;
  CQMap* QMap = nullptr;  // owned
  int16_t QMapEntrySlots = 256;
  int32_t MapWidth = 0;
  int32_t MapHeight = 0;
  int32_t PartyX = 0;
  int32_t PartyY = 0;
  uint8_t Facing = 0;
  CTileSet* OHTileSet = nullptr;
  CVPIList* FPTileSet = nullptr;  // the first-person display's vector tiles
  CTileSet* VMTileSet = nullptr;
  CBArraySet* VMFrameSet = nullptr;
  CTileSet* VMAltTileSet = nullptr;
  CBArraySet* VMAltFrameSet = nullptr;
  CBArray* ScriptImage = nullptr;  // owned
  uint8_t SoundOn = 1;
  CVPIList* SoundSet = nullptr;
  uint16_t MoveSound = 2;
  uint16_t MissSound = 0;
  uint16_t HitSound = 0;
  uint32_t FXDelay = 1000;
  uint16_t FXAttack = 2;
  CVPList* CreatureDefs = nullptr;
  CVPList* NPCDefs = nullptr;
  CVPList* CreatureList = nullptr;  // owned
  CVPList* LocationDefs = nullptr;
  CVPList* LocationList = nullptr;  // owned
  CVPList* VehicleDefs = nullptr;
  CVPList* VehicleList = nullptr;  // owned
  CVPList* ItemDefs = nullptr;
  CVPList* ItemList = nullptr;  // owned
  CVPIList* TerrainGroups = nullptr;
  CGTerrainInfo* TerrainInfo = nullptr;
  CVPTList* Stores = nullptr;
  CVPList* TreasureTables = nullptr;
  CVPList* TreasureExTables = nullptr;
  CVPList* Effects = nullptr;
  CVPList* ResistanceGroups = nullptr;
  CVPIList* TriggerList = nullptr;  // owned
  CVPList* ZoneTriggers = nullptr;  // owned
  CVPIIndex TriggerIndex;           // the IDs of TriggerList, for the cell checks
  CGEncTable* EncTable = nullptr;   // owned
  CVPIList* ClassDefs = nullptr;
  CVPIList* RaceDefs = nullptr;
  CVPIList* GenderDefs = nullptr;
  CGCSpellList* CSpells = nullptr;
  CPCMorale MoraleSettings;
  CMapGameData* MapGameData = nullptr;  // owned
  uint8_t MapEntryTurn = 1;
  CMapReturnPoint ExitMap1;
  CMapReturnPoint ExitMap2;
  CMapReturnPoint ExitMap3;
  uint8_t BorderDir = 0;
  uint8_t LastMoveKind = 0;
  uint8_t MapEntryMode = 0;
  uint8_t GameInPlay = 0;
  uint8_t Animate = 1;
  uint8_t VMAnimate = 1;
  uint8_t CheatAllowed = 0;
  uint8_t CheatMode = 0;
  uint8_t NPCAIOn = 1;
  uint8_t EncumbranceOn = 0;
  uint8_t RedrawDebug = 0;
  uint8_t ItemSecurityDue = 0;
  uint8_t Verbosity = 2;
  uint8_t TextPause = 0;
  uint8_t StatsLayout = 0;
  uint8_t SBField4 = 0;
  uint8_t SBField5 = 0;
  uint8_t SBFlags = 0;
  char* StrReady = nullptr;
  char* StrWear = nullptr;
  uint16_t CCPoints = 0;
  uint16_t CCMinAttrib = 1;
  uint16_t CCMaxAttrib = 0;
  float CCABMult = 1.0f;
  float CCDDBMult = 1.0f;
  uint16_t CCSaveMod = 0;
  uint16_t CCWeightMult = 0;
  uint16_t PCAttribMod = 0;
  uint8_t Won = 0;
  uint8_t WinType = 0;
  uint16_t WinID = 0;
  uint8_t ExtraTurns = 0;
  uint8_t DelayTurns = 0;
  uint8_t SaveBMap = 0;  // the current map's grid is saved with the game
  uint8_t SlowMoveTurns = 0;
  uint16_t PartyTile = 0;
  CPCObject* ActivePC = nullptr;  // owned unless a party owns it
  uint8_t AIFlags = 3;
  uint8_t AIDiagonal = 1;
  uint8_t AIDiagonalNow = 1;
  uint8_t AIMoveType = 1;
  uint8_t AIMoveTypeNow = 1;
  uint8_t AINoWanderFreq = 4;
  uint8_t AIRetreatType = 0;
  uint8_t AIAttackType = 0;
  uint8_t AttackStateOn = 0;
  uint16_t FindEnemyDist = 1;
  uint16_t EncRange = 1;
  uint8_t GroupRetreat = 25;
  uint8_t ZoomAttackOn = 0;
  uint16_t RetreatedCount = 0;
  uint16_t EncGroup = 0;
  uint16_t ZMEncKey = 0;
  uint8_t ZoomEnemies[3] = {1, 0, 0};  // fixed part, dice, sides
  CGVehicle* ZMVehicle = nullptr;      // owned
  uint16_t EncCount = 0;
  uint16_t ZMOrigTotal = 0;
  uint16_t MoraleThreshold = 0;
  CVPILinkedList* ZMEncInfoList = nullptr;  // owned
  uint8_t ZMFacing = 255;
  int8_t RetreatCheckDelay = -1;
  uint16_t RetreatCheckXP = 0;
  int16_t RetreatCheckBaseXP = 0;
  int16_t RetreatCheckDistInc = -1;
  uint8_t VehicleFireOn = 0;
  int16_t CreatureTurnIndex = 0;
  int16_t LastTargetX = -1;
  int16_t LastTargetY = -1;
  uint8_t FPTurningFree = 0;
  uint8_t ScreenLocked = 0;
  int8_t LockCellX = 0;
  int8_t LockCellY = 0;
  uint8_t LockLastColumn = 0;
  uint8_t LockLastRow = 0;
  uint16_t ItemTerrainCap = 0;
  CWORDList* InvOrderList = nullptr;  // owned
  uint8_t Darkness = 0;
  int16_t LightPoints = 0;
  int16_t LightPower = 0;
  uint8_t LightTimer = 0;
  uint8_t LightRate = 0;
  uint8_t LightPointRate = 1;
  uint8_t LightBaseRate = 0;
  uint8_t LightAmount = 1;
  uint8_t LightRateNow = 0;
  int16_t FoodTimer = 0;
  uint16_t FoodDefaultRate = 0;
  int16_t FoodRate = 0;
  uint8_t NoFoodDamage = 0;
  uint8_t Offer = 100;
  uint8_t EquipType = 0;
  uint8_t VMType = 0;
  uint16_t VMCharTile = 0;
  uint16_t AltViewRect[4] = {0, 0, 0, 0};  // cells across, cells down, x, y
  uint8_t ViewAltMode = 0;
  uint8_t WindSetting = 0;
  uint8_t Wind = 0;
  uint8_t WindTimer = 0;
  uint8_t WindCalm = 20;
  uint8_t PoisonRate = 0;
  uint8_t PoisonDamageRate = 1;
  uint8_t PoisonBaseRate = 0;
  uint8_t PoisonDamageMult = 1;
  uint8_t PoisonPCRate = 0;
  uint8_t TerrainDelay = 0;
  uint16_t TerrainEffect = 0;
  uint8_t TerrainDelayPoints = 0;
  uint8_t TerrainRatePoints = 0;
  uint8_t TerrainRateBase = 0;
  uint8_t TerrainBaseRate = 0;
  uint8_t TerrainRate = 0;
  uint8_t TerrainPRate = 0;
  uint8_t TriggerScriptFlag = 0;
  CScriptEngine ScriptEngine;
  CVPIList* TurnScript = nullptr;
  CScriptEngine* TurnScriptEngine = nullptr;  // owned
  uint8_t ScriptResult = 0;
  uint8_t ScriptRunMode = 0;
  CGCreature* ScriptTarget = nullptr;
  CScriptObjectSlot ScriptObject;
  CAreaIterator* AreaIterator = nullptr;  // owned: the scripts' current walk over cells
  int16_t ScriptObjectX = 0;
  int16_t ScriptObjectY = 0;
  int32_t ScriptValue1 = 0;
  uint32_t ScriptValue2 = 0;
  uint8_t StateFlags = 0;
  uint8_t SFlag = 0;
  uint8_t ScriptOpenedViewMap = 0;
  uint8_t SkipCommandEnd = 0;
  uint8_t ScriptRedraw = 1;
  uint8_t ScriptDepth = 0;
  // The game commands by code; a test may put a handler of its own in a slot.
  ScriptCommandTable ScriptCommands = DefaultScriptCommands();
  // The turn-script engine RunTurnScript is stepping, and one that SetTurnScript
  // let go meanwhile (deleted when that run has left it).
  CScriptEngine* runningTurnEngine = nullptr;
  CScriptEngine* retiredTurnEngine = nullptr;  // owned
  uint16_t BufferGroup = 0;
  CVPIList* MapBuffers = nullptr;  // owned
  uint8_t GroupBufferDir = 0;
  uint8_t GroupBuffered = 0;
  CVPList* TCRevList = nullptr;
  CPlugInManager* PlugIns = nullptr;  // owned
  uint8_t InvOptions = 0;
  uint8_t MapFlags = 0;
  // Set from the start of a map change to the end of the new map's start
  // script: a definition's -APPLY then only re-points the creatures.
  uint8_t MapBeingLoaded = 0;
  char* NamedSavePath = nullptr;   // owned
  char* NamedSavePath2 = nullptr;  // owned
  char* SaveVersion = nullptr;     // owned
  uint8_t CFSave = 1;
  uint8_t OnZoomMap = 0;
  uint8_t TrapUnskilled = 0;
  uint8_t SGOFilter = 0;
  uint8_t CastingMode = 0;
  CVPList* PartyList = nullptr;       // owned
  CVPList* DroppedMembers = nullptr;  // owned: members a smaller party size left out
  uint8_t PartySplit = 0;
  uint8_t PartyMaxSize = 0;
  uint8_t PartyInitialMax = 0;
  uint8_t SplitOrigActive = 0;
  uint8_t PartyFlags = 0;
  uint8_t SplitExit = 0;
  CTextDisplay* PartyDisplay = nullptr;
  uint8_t PartyDisplayOn = 1;
  char* ScenarioID = nullptr;  // owned

  // Counts every map left or loaded, so that a loop over the map's lists can
  // tell that a call changed the map under it.
  uint32_t mapChanges = 0;
  // Count every loading of the trigger lists and every set-up of the
  // encounter table, so that a trigger or encounter whose own script replaced
  // its list or table touches nothing of the old one afterwards.
  uint32_t triggerListLoads = 0;
  uint32_t encTableLoads = 0;
  // Set when the last reading of the configuration held an ANIMATE key: the
  // overhead display then follows it (see ShowConfiguredAnimation).
  uint8_t animateKeyRead = 0;
  // Map items a script took out of their list while they were its current
  // object (owned; see HoldDetachedItem).
  std::vector<CGItem*> detachedItems;
};
