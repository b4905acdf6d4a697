// The scripts' part in the zoom-map fights: tests of the fight's state and
// of the fight being set up, the battle counters of enemies a script places,
// entering and leaving a zoom map, and leaving a fled enemy behind on the
// outer map.
#include <cstring>

#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/maps/terrain_info.h"
#include "data/maps/tile_keywords.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/creatures/creatures.h"
#include "world/game.h"
#include "world/maps/map_buffer.h"
#include "world/maps/q_map.h"
#include "world/script_commands/script_command_args.h"
#include "world/zoom/zoom_fight.h"

int CGame::ScriptCmdCheckZoom(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckZoom";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const char* condition = line->GetArg(0);
  const bool negate = condition[0] == '!';
  if (negate) ++condition;
  bool holds = false;
  if (std::strcmp(condition, "ATTACKTYPE") == 0) {
    holds = ZoomAttackOn != 0;
  } else if (std::strcmp(condition, "ACTIVE") == 0) {
    holds = EncGroup != 0;
  } else {
    PrintMessage("SCRIPT ERROR (CheckZoom): Invalid type \"%s\"", condition);
    return ScriptCommandFail(engine);
  }
  if (holds != negate) return ScriptJumpID(engine, ScriptArgU16(line, 1), kWord);
  return 1;
}

int CGame::ScriptCmdCheckZM(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckZM";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  // Only a zoom map's start scripts have the fight's context in the slot.
  const ZMContext* context = ScriptObject.Get<ZMContext>(ScriptObjectKind::ZoomMapEntry);
  if (!context) {
    PrintMessage("SCRIPT ERROR (CheckZM): Script target object undefined");
    return ScriptCommandFail(engine);
  }
  const char* type = line->GetArg(0);
  uint16_t value = 0;
  if (std::strcmp(type, "ETerrain") == 0) {
    value = context->ETerrain;
  } else if (std::strcmp(type, "PTerrain") == 0) {
    value = context->PTerrain;
  } else if (std::strcmp(type, "TTile") == 0) {
    value = context->TTile;
  } else {
    PrintMessage("SCRIPT ERROR (CheckZM): Invalid type \"%s\"", type);
    return ScriptCommandFail(engine);
  }
  if (value == ScriptArgU16(line, 1)) return ScriptJumpID(engine, ScriptArgU16(line, 2), kWord);
  return 1;
}

int CGame::ScriptCmdInitZMEnemies(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "InitZMEnemies";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  int32_t count = 0;
  if (ScriptArgIs(line, 0, "COUNT")) {
    // The creatures on the map that are not the party's allies.
    for (int32_t p = 1; CreatureList && p <= CreatureList->GetSize(); ++p) {
      const auto* c = static_cast<const CGCreature*>(CreatureList->Get(p));
      if (c && !(c->TargetFlags & 0x08)) ++count;
    }
  } else {
    count = ScriptArgInt(line, 0);
  }
  uint16_t typeCount = 0;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    const bool creature = std::strcmp(option, "-CREATURE") == 0;
    if (!creature && std::strcmp(option, "-TYPECOUNT") != 0) return ScriptInvalidOption(engine, kWord, option);
    if (i + 1 >= line->ArgCount) {
      PrintScriptArgUnderrun(kWord, option);
      return ScriptCommandFail(engine);
    }
    ++i;
    if (creature)
      ScriptValue1 = ScriptArgInt(line, i);
    else
      typeCount = ScriptArgU16(line, i);
  }
  SetZMEncounterState(count, nullptr, nullptr, nullptr);
  if (typeCount) EncCount = typeCount;
  return 1;
}

int CGame::ScriptCmdExitZM(CScriptEngine* engine, CScriptCommand*) {
  if (ZMFacing != 255) {
    Facing = ZMFacing;
    ZMFacing = 255;
  }
  if (!ExitZoomMap()) {
    PrintMessage("SCRIPT ERROR (ExitZM): ZoomMapExit failed");
    return ScriptCommandFail(engine);
  }
  // Leaving the zoom map ends its battle: on the outer map no fight is
  // active, and a kill there is no victory of the zoom map.
  EncGroup = 0;
  DrawStatusBar();
  if (MapGameData && MapGameData->StartScript) {
    const uint8_t redraw = ScriptRedraw;
    RunScriptByID(MapGameData->StartScript, 3);
    ScriptRedraw = redraw;
  }
  RedrawPending = 1;
  return 1;
}

int CGame::ScriptCmdEnterZM(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "EnterZM";
  if (!ZoomAttackOn) {
    PrintMessage("SCRIPT ERROR (EnterZM): ZM not enabled on this map");
    return ScriptCommandFail(engine);
  }
  uint16_t defFile = 0, terrain = 0;
  uint8_t redraw = 0;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-REDRAW") == 0) {
      redraw = 1;
      continue;
    }
    const bool deffile = std::strcmp(option, "-DEFFILE") == 0;
    if (!deffile && std::strcmp(option, "-ETERRAIN") != 0) return ScriptInvalidOption(engine, kWord, option);
    if (i + 1 >= line->ArgCount) {
      PrintScriptArgUnderrun(kWord, option);
      return ScriptCommandFail(engine);
    }
    ++i;
    if (deffile)
      defFile = ScriptArgU16(line, i);
    else
      terrain = ParseTerrainKeyword(line->GetArg(i));
  }
  // The fight stands for no creature of the outer map.
  ZMEncKey = 0;
  if (DisplayMode == 2) {
    const uint8_t noRedraw = redraw ? 0 : 1;
    if (!DoDynamicZoomMap(PartyX, PartyY, 0, 2, 255, &noRedraw)) {
      PrintMessage("SCRIPT ERROR (EnterZM): Could not start dynamic ZM");
      return ScriptCommandFail(engine);
    }
  } else {
    StaticZMOpts opts;
    opts.NoRedraw = redraw ? 0 : 1;
    if (terrain) opts.ETerrain = terrain;
    // The party's cell is the fight's cell (mode 2). A fixed zoom map that
    // could not be started may still answer 1: the zoom map must be current.
    if (!DoStaticZoomMap(PartyX, PartyY, 0, 0, 2, defFile, &opts) || !OnZoomMap) {
      PrintMessage("SCRIPT ERROR (EnterZM): Could not start static ZM");
      return ScriptCommandFail(engine);
    }
  }
  MapEntryTurn = 0;
  return 1;
}

namespace {

// The display mode a buffered map is shown in: 2 first person, else 1.
uint8_t BufferedDisplayMode(const CMapBuffer* buffer) { return buffer->Map->ViewMode == 2 ? 2 : 1; }

// A creature of the definition put onto the outer map at the party's return
// cell, in the buffer kept for that map. A creature that fails on the way
// is taken off whatever it reached and destroyed, so the buffer never keeps
// a creature without its cell entry and tile. 0 on failure (printed).
int LeaveRetreatingCreature(CGame* game, uint16_t defID) {
  constexpr const char* kPrefix = "SCRIPT ERROR (SetZMRetreat -CREATURE): ";
  auto fail = [&](const char* what) {
    PrintMessage("%s%s", kPrefix, what);
    return 0;
  };
  CGCreature* creature = game->CreateCreature(defID, 0);
  if (!creature) {
    PrintMessage("SCRIPT ERROR (SetZMRetreat -CREATURE): Could not create creature object for type %d", defID);
    return 0;
  }
  uint16_t map = 0;
  int16_t x = 0, y = 0;
  if (!game->GetReturnMap(&map, &x, &y) || map == 0) {
    delete creature;
    return fail("Could not get exit map");
  }
  SetCreaturePosHome(creature, x, y);
  auto* buffer = game->MapBuffers ? static_cast<CMapBuffer*>(game->MapBuffers->GetByID(map)) : nullptr;
  if (!buffer) {
    delete creature;
    return fail("Could not get map buffer");
  }
  if (!buffer->Creatures || !buffer->Map || !buffer->QMap || !buffer->Overlay) {
    delete creature;
    return fail("Map buffer missing required object");
  }
  int32_t position = 0;
  if (!buffer->Creatures->Add(&position, creature)) {
    delete creature;
    return fail("Could not add to list");
  }
  creature->ObjID = static_cast<uint16_t>(position);

  // From here on a failure undoes what was done in the buffer.
  QMapEntry* entry = nullptr;
  uint8_t oldOverlay[4] = {};
  bool overlaySet = false;
  const uint16_t oldKey = game->ZMEncKey;
  const uint8_t oldMode = game->DisplayMode;
  auto undo = [&](const char* what) {
    game->DisplayMode = oldMode;
    if (overlaySet) buffer->Overlay->SetPixel(oldOverlay, x, y);
    if (entry) {
      int depth = 0;
      buffer->QMap->RemoveEntry(&depth, x, y, entry, 1);
    }
    buffer->Creatures->Set(position, nullptr);
    delete creature;
    game->ZMEncKey = oldKey;
    return fail(what);
  };

  entry = buffer->QMap->Add(x, y, kQMCreature, creature->ObjID);
  if (!entry) return undo("Could not add to qmap");

  // The creature's tile as the outer map shows it.
  CGCreatureDef* def = creature->Def;
  game->DisplayMode = BufferedDisplayMode(buffer);
  const uint16_t tile = game->GetVisibleObjTile(def->Tile, def->VTile);
  game->DisplayMode = oldMode;
  uint8_t pixel[4] = {static_cast<uint8_t>(tile & 0xFF), static_cast<uint8_t>(tile >> 8), 0, 0};
  if (buffer->Overlay->depth < 1 || buffer->Overlay->depth > 4 || !buffer->Overlay->GetPixel(oldOverlay, x, y) ||
      !buffer->Overlay->SetPixel(pixel, x, y))
    return undo("Could not add to overlay map");
  overlaySet = true;

  game->ZMEncKey = creature->ObjID;
  creature->Delay = 1;

  // It is slowed by the terrain it stands on there.
  CBArray* grid = buffer->Map->Grid;
  if (!grid) return undo("Could not get map from OMap");
  uint8_t cell[4] = {};
  if (grid->depth != 2 || !grid->GetPixel(cell, x, y)) return undo("Could not get OMap tile");
  game->DisplayMode = BufferedDisplayMode(buffer);
  const uint16_t terrain = game->GetTileTerrain(static_cast<uint16_t>(cell[0] | (cell[1] << 8)));
  game->DisplayMode = oldMode;
  const uint8_t slow = game->TerrainInfo ? game->TerrainInfo->GetCapability(def->TCap, terrain) : 0;
  creature->Delay = static_cast<uint8_t>(creature->Delay + slow);
  creature->CrFlags2 |= CGCreature::kNoGroupRewards;
  return 1;
}

}  // namespace

int CGame::ScriptCmdSetZMRetreat(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetZMRetreat";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  for (int i = 0; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-CREATURE")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    if (i + 1 >= line->ArgCount) {
      PrintScriptArgUnderrun(kWord, "-CREATURE");
      return ScriptCommandFail(engine);
    }
    ++i;
    const uint16_t defID =
        ScriptArgIs(line, i, "TARGET") ? static_cast<uint16_t>(ScriptValue1 & 0xFFFF) : ScriptArgU16(line, i);
    if (!LeaveRetreatingCreature(this, defID)) return ScriptCommandFail(engine);
  }
  return 1;
}
