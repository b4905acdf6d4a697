// The scripts' tests of what lies at a cell: CheckTile, CheckCollision,
// CheckPCTerrainCollision and CheckPCTerrain.
#include <cstring>

#include "data/maps/tile_keywords.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Lets a script branch on what a cell holds: each command reads a cell or tile number, tests it,
// and either jumps to the tag given on the line or returns 1 so that the next line runs. Bad
// arguments fail the script, while an unmet -NB or -EMPTY condition ends in the engine's
// incomplete result instead. Coordinates are checked against the map's size before the occupancy
// lookup, and tiles at shifted cells are read through GetMapTileEx.
bool OnMap(const CGame& game, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < game.MapWidth && y < game.MapHeight;
}

// 1 when no object stands at the cell; 0 for an occupied cell or one off the map.
int CellEmpty(const CGame& game, int32_t x, int32_t y) {
  if (!OnMap(game, x, y)) return 0;
  // Without a QMap there is nothing to record occupants, so a cell on the map counts as empty.
  return game.QMap ? game.QMap->IsCellEmpty(x, y) : 1;
}

}  // namespace

int CGame::ScriptCmdCheckTile(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckTile";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  const uint16_t tile = ScriptArgU16(line, 0);
  int i = 1;
  int32_t x = 0, y = 0;
  if (!ReadScriptPosition(*this, line, &i, &x, &y, kWord)) return ScriptCommandFail(engine);
  // The position may take a varying number of words, so the tag's index is known only now and the
  // count is tested again.
  if (!CheckScriptArgs(line, i + 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t tag = ScriptArgU16(line, i++);
  bool negate = false, offset = false;
  const int count = line->ArgCount;
  for (; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-NOT") == 0) {
      negate = true;
    } else if (strcmp(arg, "-XOS") == 0 || strcmp(arg, "-YOS") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      (arg[1] == 'X' ? x : y) += ScriptArgInt(line, ++i);
      offset = true;
    } else if (strcmp(arg, "-NB") == 0) {
      // Tests the cell as shifted so far: "-XOS 1 -NB" checks the neighbour, "-NB -XOS 1" the
      // starting cell.
      if (!OnMap(*this, x, y)) return ScriptCommandIncomplete(engine);
    } else if (strcmp(arg, "-EMPTY") == 0) {
      if (!CellEmpty(*this, x, y)) return ScriptCommandIncomplete(engine);
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  // A cell off the map is never read from the grid: it is resolved through
  // the border links, as with offsets.
  const uint16_t here = offset || !OnMap(*this, x, y) ? GetMapTileEx(x, y) : GetMapTile(x, y);
  // Without -NOT a match jumps; with it only a mismatch does, since the comparison is flipped by
  // negate.
  if ((here == tile) != negate) return ScriptJumpID(engine, tag, kWord);
  return 1;
}

int CGame::ScriptCmdCheckCollision(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckCollision";
  if (!CheckScriptArgs(line, 4, kWord)) return ScriptCommandFail(engine);
  if (!ScriptArgIs(line, 0, "EMPTY")) {
    PrintMessage("SCRIPT ERROR (CheckCollision): Invalid type \"%s\"", line->GetArg(0));
    return ScriptCommandFail(engine);
  }
  // The jump is taken for an occupied cell or one off the map; an empty cell lets the script run
  // on.
  if (!CellEmpty(*this, ScriptArgInt(line, 1), ScriptArgInt(line, 2)))
    return ScriptJumpID(engine, ScriptArgU16(line, 3), kWord);
  return 1;
}

int CGame::ScriptCmdCheckPCTerrainCollision(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 2, "CheckPCTerrainCap")) return ScriptCommandFail(engine);
  // Judges the tile number given on the line, not the cell the party stands on.
  if (IsTerrainBlocked(GetTileTerrain(ScriptArgU16(line, 0)), GetPartyMoveType()))
    return ScriptJumpTag(engine, line->GetArg(1), "CheckPCTerrainCollision");
  return 1;
}

int CGame::ScriptCmdCheckPCTerrain(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckPCTerrain";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const uint16_t terrain = ParseTerrainKeyword(line->GetArg(0));
  // Read as signed 16-bit values, so a stored 65535 becomes -1.
  int32_t x = static_cast<int16_t>(PartyX), y = static_cast<int16_t>(PartyY);
  const int count = line->ArgCount;
  for (int i = 2; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-XOS") != 0 && strcmp(arg, "-YOS") != 0) return ScriptInvalidOption(engine, kWord, arg);
    if (i + 1 >= count) {
      PrintScriptArgUnderrun(kWord, arg);
      return ScriptCommandFail(engine);
    }
    (arg[1] == 'X' ? x : y) += ScriptArgInt(line, ++i);
  }
  // More than two arguments means an offset was given, as other options have already returned.
  const uint16_t tile = count > 2 ? GetMapTileEx(x, y) : GetMapTile(x, y);
  if (GetTileTerrain(tile) == terrain) return ScriptJumpID(engine, ScriptArgU16(line, 1), kWord);
  return 1;
}
