// The cheat commands that change the world and the active character: a
// tile or border value, the party's map and position, the creatures' move
// options, flags, light, wind, combat values and experience, the game or
// the map set back, a dead character raised, an inventory quantity, and a
// zoom-map fight started by hand.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/map_set.h"
#include "data/maps/placed_objects.h"
#include "data/saves/save_dirs.h"
#include "framework/files/os_files.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/saves/trigger_list_file.h"

namespace {

// A sub-menu's key: "? ", the key echoed, the line ended.
int MenuKey() {
  PrintMessageNNL("? ");
  const int key = InputKeyEcho();
  PrintNewLine();
  return key;
}

// Status bar fields the character commands refresh.
enum : uint8_t { kFieldHP = 1, kFieldXP = 3, kFieldHull = 5, kFieldSP = 8 };

// The game is over once its definitions are gone and cannot come back:
// the end menu, without its save, as a failed reload leaves it.
void EndLostGame(CGame& game) {
  // AttackCmd, FireCmd and the other fighting commands return at once while this is 0, so none of
  // them runs without definitions.
  game.GameInPlay = 0;
  if (game.UIControl) {
    game.UIControl->EndMenuSave = 0;
    game.UIControl->GameEnded = 1;
    game.UIControl->UpdatePending = 1;
  }
}

}  // namespace

// One line of input serves two uses: "12" puts tile 12 under the party, and "12 N" makes it the
// fill tile of the north border.
int CGame::CheatAlterTile() {
  PrintMessageNNL("Tile ID? ");
  char* line = nullptr;
  if (!GetInputStringPrefill(&line, nullptr) || !line) return 1;
  unsigned short tile = 0;
  char word[64] = "";
  // The width of 63 leaves room in word for the closing zero. The result counts the fields read: 1
  // for a tile alone, 2 for a tile and a side.
  const int read = sscanf(line, "%hu %63s", &tile, word);
  if (read < 1) return 1;  // no leading number: nothing to set
  if (read < 2) {
    // Cells are stored row by row: on a map 20 wide, a party at X 3, Y 2 stands on cell 43. A
    // party outside the map has no cell to change.
    if (MapCells && PartyX >= 0 && PartyY >= 0 && PartyX < MapWidth && PartyY < MapHeight)
      MapCells[PartyY * MapWidth + PartyX] = tile;
    RedrawPending = 1;
    return 1;
  }
  // The four sides use the even border slots 0, 2, 4 and 6. Only a single letter, in either case,
  // is taken; a longer word such as "North" leaves -1 and is reported as unknown.
  int side = -1;
  if (strlen(word) == 1) {
    switch (toupper(static_cast<unsigned char>(word[0]))) {
      case 'N': side = 0; break;
      case 'E': side = 2; break;
      case 'S': side = 4; break;
      case 'W': side = 6; break;
      default: break;
    }
  }
  if (side < 0) {
    PrintMessage("ERROR (CheatAlterTile): Unknown position: %s", word);
    return 0;
  }
  if (MapObject && MapObject->Borders[side]) MapObject->Borders[side]->FillTile = tile;
  RedrawPending = 1;
  return 1;
}

// When no X is given, ChangeMap gets -1, -1 and a last argument of 1 in place of a cell, and the
// party then takes the map's StartFacing if that is below 255. With an X, a Y is required and the
// facing stays as it was.
int CGame::CheatTeleport() {
  PrintMessageNNL("Map? ");
  uint16_t map = 0;
  if (!InputWord(&map)) return 1;
  PrintMessageNNL("X? ");
  int32_t x = -1, y = -1;
  const bool atCell = InputInt(&x) != 0;
  if (atCell) {
    PrintMessageNNL("Y? ");
    if (!InputInt(&y)) return 1;
  }
  // A map that cannot be loaded, or a cell beyond it, is refused before the
  // party leaves the map it is on.
  if (map != 0 && map != CurrentMapID()) {
    int32_t buffered = -1;
    if (!MapBuffers || !MapBuffers->GetPosByID(map, &buffered)) {
      CGMap* probe = nullptr;
      // The probe is loaded only to see that the map can be read and how large it is. It is
      // deleted whatever the outcome, and ChangeMap then makes the real move.
      const int loads = LoadCreateMap(&probe, ScenarioNum, map) && probe;
      const bool fits = loads && (!atCell || (x < probe->GetWidth() && y < probe->GetHeight()));
      delete probe;
      if (!fits) return 0;
    }
  } else if (atCell && (x >= MapWidth || y >= MapHeight)) {
    return 0;
  }
  if (!ChangeMap(map, atCell ? x : -1, atCell ? y : -1, atCell ? 0 : 1)) return 0;
  if (!atCell && MapObject && MapObject->StartFacing < 255) Facing = MapObject->StartFacing;
  MapEntryTurn = 0;
  VerifyCreatureList();
  return 1;
}

// The return point is read first and popped only once ChangeMap has succeeded, so a failed change
// keeps it for another try.
int CGame::CheatExitMap() {
  uint16_t map = 0;
  int16_t x = 0, y = 0;
  GetReturnMap(&map, &x, &y);
  if (!ChangeMap(map, x, y, 0)) return 0;
  PopReturnMap();
  return 1;
}

int CGame::CheatMoveOptions() {
  PrintMessage("D: Toggle diagonal (%d)", AIDiagonalNow);
  PrintMessage("M: Move type (%d)", AIMoveTypeNow);
  const int key = MenuKey();
  if (key == 'D') {
    AIDiagonalNow = AIDiagonalNow ? 0 : 1;
  } else if (key == 'M') {
    PrintMessageNNL("Value? ");
    int32_t value = 0;
    if (!InputInt(&value)) return 1;
    if (value >= 1)
      AIMoveTypeNow = static_cast<uint8_t>(value);
    else
      PrintMessage("Invalid value %d", value);
  }
  return 1;
}

// The first answer is a flag number with an optional bit from 1 to 8. Without a bit the value
// replaces the whole byte; with one, the value must be 0 or 1 and only that bit changes.
int CGame::CheatSetFlag() {
  PrintMessageNNL("Flag? ");
  char* line = nullptr;
  if (!GetInputStringPrefill(&line, nullptr) || !line) return 1;
  int flag = 0;
  unsigned short bit = 0;
  if (sscanf(line, "%d %hu", &flag, &bit) < 1) return 1;
  PrintMessageNNL("Value? ");
  uint8_t value = 0;
  if (!InputByte(&value)) return 1;
  CBList* flags = ActivePC ? ActivePC->FlagList : nullptr;
  if (!flags) return 0;
  if (bit == 0) return flags->Set(flag, value) ? 1 : 0;
  if (bit > 8 || value > 1) return 0;
  uint8_t byte = 0;
  if (!flags->Get(flag, &byte)) return 0;
  // Bits are counted from 1, so bit 3 gives the mask 0x04 and turns a byte of 0x11 into 0x15. The
  // old byte is read first because Set writes all eight bits.
  const auto mask = static_cast<uint8_t>(1u << (bit - 1));
  byte = value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
  return flags->Set(flag, byte) ? 1 : 0;
}

// Light points left over mean the light is on, so the command puts it out without a question.
// Otherwise it asks how many points to give.
int CGame::CheatLight() {
  if (LightPoints != 0) {
    PrintMessage("LIGHT OFF");
    LightPoints = 0;
    UpdateLightTimer();
    return 1;
  }
  PrintMessage("LIGHT ON");
  PrintMessageNNL("Points? ");
  uint16_t points = 0;
  if (!InputU16(&points)) return 1;
  // The number is read as unsigned but kept as a signed 16-bit value, so 40000 turns into -25536
  // and is refused like 0. The largest number taken is 32767.
  if (static_cast<int16_t>(points) < 1) {
    PrintMessage("Invalid value %d", static_cast<int16_t>(points));
    return 1;
  }
  LightPoints = static_cast<int16_t>(points);
  SetDisplayDarkness(0);
  RedrawPending = 1;
  return 1;
}

int CGame::CheatSetStat() {
  PrintMessage("B: AB");
  PrintMessage("C: AC");
  PrintMessage("H: HP");
  PrintMessage("S: SP");
  PrintMessage("L: XP (additional) and levels (additional)");
  PrintMessage("X: XP (additional)");
  PrintMessage("W: Weight (in milliunits)");
  const int key = MenuKey();
  // strchr also finds the zero that ends its string, so a key of 0 would pass without the second
  // test.
  if (!strchr("BCHSLXW", key) || key == 0) return 1;
  PrintMessageNNL("Value? ");
  int32_t value = 0;
  if (!InputInt(&value)) return 1;
  CPCObject* pc = ActivePC;
  CGCreature* creature = GetActiveCreature();
  CGCreatureDef* def = creature ? creature->Def : nullptr;
  switch (key) {
    case 'B':
      // AB and AC belong to the definition and not to the creature, so any other creature pointing
      // at the same definition would change with it.
      if (def) def->AB = static_cast<int16_t>(value);
      break;
    case 'C':
      if (def) def->AC = static_cast<int16_t>(value);
      break;
    case 'H': {
      CGVehicle* vehicle = pc ? pc->Vehicle : nullptr;
      // In a vehicle that has hit points of its own, H sets the hull. On foot, or in a vehicle
      // whose definition has none, it sets the character's hit points.
      if (vehicle && vehicle->Def && vehicle->Def->HP >= 1) {
        vehicle->CurHP = static_cast<uint16_t>(value);
        UpdateSBField(kFieldHull, value);
      } else if (creature) {
        creature->CurHP = static_cast<int16_t>(value);
        UpdateSBField(kFieldHP, value);
      }
      break;
    }
    case 'S':
      if (pc) {
        pc->SP = static_cast<int16_t>(value);
        UpdateSBField(kFieldSP, pc->SP);
      }
      break;
    case 'X':
      if (pc) {
        ApplyXPToPC(pc, value);
        UpdateSBField(kFieldXP, pc->XP);
      }
      break;
    case 'L': {
      PrintMessageNNL("Levels? ");
      uint16_t levels = 0;
      if (!InputU16(&levels) || levels < 1 || !pc) return 1;
      // Experience goes in before the level calls, and a value of 0 or less leaves it alone. If
      // the class is missing or LevelUp fails, the command stops but keeps what was already
      // applied.
      if (value > 0) {
        ApplyXPToPC(pc, value);
        UpdateSBField(kFieldXP, pc->XP);
      }
      for (int i = 1; i < levels; ++i) {
        if (!pc->Class || !pc->Class->LevelUp(pc, 0)) {
          PrintMessage("Error (CheatSetStat): Could not check level up");
          return 0;
        }
      }
      break;
    }
    case 'W':
      if (pc) pc->Weight = value;
      break;
    default: break;
  }
  return 1;
}

// A Wind of 0 means off, and 1 to 5 are the four directions and calm. Choosing any of these also
// restarts the timer and redraws the status bar below.
int CGame::CheatWind() {
  PrintMessage("T: Toggle On/Off");
  PrintMessage("N: North");
  PrintMessage("E: East");
  PrintMessage("S: South");
  PrintMessage("W: West");
  PrintMessage("C: Calm");
  switch (MenuKey()) {
    case 'N': Wind = 1; break;
    case 'E': Wind = 2; break;
    case 'S': Wind = 3; break;
    case 'W': Wind = 4; break;
    case 'C': Wind = 5; break;
    case 'T':
      // Switching off stores the wind with the map's data and switching on takes it back, so a
      // south wind (3) returns as 3. The bar is drawn here because the shared code below skips a
      // Wind of 0.
      if (Wind != 0) {
        if (MapGameData) MapGameData->Wind = Wind;
        Wind = 0;
        DrawStatusBar();
        WindSetting = 0;
      } else {
        WindSetting = 1;
        Wind = MapGameData ? MapGameData->Wind : 0;
      }
      break;
    default: break;
  }
  if (Wind != 0) {
    WindTimer = 10;
    DrawStatusBar();
  }
  return 1;
}

// Returns 2 when the player declines, 0 on failure and 1 when the game has been reloaded. Nothing
// is freed until the save has succeeded, since that save is what the reload reads.
int CGame::CheatResetGame() {
  PrintMessageNNL("Do you wish to reset the game? ");
  if (AskYesNo() != 1) return 2;
  if (!SaveCurrentGame()) return 0;
  FreeAllDefinitions();
  // From here the map's objects point at definitions that are gone: only a
  // reload of the game just saved can go on, else the game ends. The save
  // is of this version, so the reload needs no version question.
  const int loaded = LoadAllDefinitions();
  ShowConfiguredAnimation();
  if (!loaded || !ReloadGame(nullptr)) {
    EndLostGame(*this);
    return 0;
  }
  MapEntryMode = 0;
  return 1;
}

int CGame::CheatResetMap() {
  // Position and map ID are noted before the load and the position is put back after it, so the
  // party stays on its cell.
  const int32_t x = PartyX, y = PartyY;
  const uint16_t map = CurrentMapID();
  char path[512];
  // The files that hold this map's changed state must be gone before LoadMap runs, or it could
  // find them again. The trigger file is found through MapGameData, so its path too has to be
  // built before the load. A TriggerList of 0 has no file.
  if (GetSaveMapPath(path, sizeof(path), ScenarioNum, map)) ADeleteFile(path);
  if (GetSavedMapPath(path, sizeof(path), ScenarioNum, map)) ADeleteFile(path);
  if (MapGameData && MapGameData->TriggerList != 0 &&
      GetTrigSavePath(path, sizeof(path), ScenarioNum, MapGameData->TriggerList))
    ADeleteFile(path);
  if (GetSaveQMStackPath(path, sizeof(path), ScenarioNum, map)) ADeleteFile(path);
  ItemSecurityDue = 0;
  if (!LoadMap(map)) return 0;
  PartyX = x;
  PartyY = y;
  if (!SetViewPosition(PartyX, PartyY)) return 0;
  // Runs last, so the start script finds the party on its cell and the view already set.
  if (MapGameData && MapGameData->StartScript != 0) RunScriptByID(MapGameData->StartScript, 3);
  RedrawPending = 1;
  return 1;
}

int CGame::CheatHeal() {
  PrintMessage("ARISE CHICKEN, ARISE! :)");
  if (CGCreature* creature = GetActiveCreature()) {
    if (creature->Def) creature->CurHP = creature->Def->HP;
  }
  // Lets the commands that refuse to run while GameInPlay is 0 work again.
  GameInPlay = 1;
  MapShown = 1;
  return 1;
}

// Leaving either question unanswered changes nothing, and an index without an item returns 0. The
// status bar field is updated after the quantity is written, so it shows the new number.
int CGame::CheatSetInvQty() {
  PrintMessageNNL("Index? ");
  int32_t index = 0;
  if (!InputInt(&index)) return 1;
  PrintMessageNNL("Quantity? ");
  int32_t quantity = 0;
  if (!InputInt(&quantity)) return 1;
  CGItem* item = GetInvItemObj(static_cast<uint16_t>(index));
  if (!item) return 0;
  ApplyIncInvItem(item, 0, 0, nullptr);
  item->Quantity = quantity;
  UpdateSBItemField(item);
  return 1;
}

int CGame::CheatZoomMap() {
  ZMEncKey = 0;
  PrintMessageNNL("Def file ID (return for 0)? ");
  uint16_t file = 0;
  // The result is not tested because file is already 0, which is what the prompt promises for a
  // plain return. Only the static fight takes this ID; display mode 2 starts a dynamic one at the
  // party's cell.
  InputWord(&file);
  // One fight at a time: the fight's state holds one outer map.
  if (OnZoomMap) return 0;
  const int entered = DisplayMode == 2 ? DoDynamicZoomMap(PartyX, PartyY, 0, 2, 255, nullptr)
                                       : DoStaticZoomMap(0, 0, 0, 0, 0, file, nullptr);
  return entered ? 1 : 0;
}
