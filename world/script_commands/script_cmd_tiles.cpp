// The scripts' changes of the map's tiles: AlterTiles, CAlterTiles,
// ReplaceTile and AlterPCTile.
#include <algorithm>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/lists/b_array.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Fills the rectangle of a grid of 16-bit cells; the corners lie inside it.
// The first row is filled cell by cell and copied into the others.
void FillCells(uint16_t* cells, int32_t width, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t tile) {
  // Reversed corners write nothing. AlterTiles relies on this, since it checks that its corners
  // are on the map but not their order.
  if (!cells || x2 < x1 || y2 < y1) return;
  // Both corners belong to the rectangle: columns 2 to 5 are 4 cells.
  const int32_t count = x2 - x1 + 1;
  // The row is widened before the multiplication so that the product cannot overflow 32 bits. In a
  // grid 100 wide, column 5 of row 3 is cell 305.
  uint16_t* first = cells + static_cast<int64_t>(y1) * width + x1;
  std::fill_n(first, count, tile);
  for (int32_t y = y1 + 1; y <= y2; ++y)
    std::memcpy(cells + static_cast<int64_t>(y) * width + x1, first, static_cast<size_t>(count) * sizeof(uint16_t));
}

// "SCRIPT ERROR (%s): Width out of range (%d, width %d)" or its Height line
// when the column or row lies off the map; 1 when both lie on it.
int CheckOnMap(const CGame& game, const char* word, int32_t x, int32_t y) {
  if (x < 0 || x >= game.MapWidth) {
    PrintMessage("SCRIPT ERROR (%s): Width out of range (%d, width %d)", word, x, game.MapWidth);
    return 0;
  }
  if (y < 0 || y >= game.MapHeight) {
    PrintMessage("SCRIPT ERROR (%s): Height out of range (%d, height %d)", word, y, game.MapHeight);
    return 0;
  }
  return 1;
}

// Row 0 stands in for the row, so on a map with at least one row only the column is judged.
int CheckColumn(const CGame& game, const char* word, int32_t x) { return CheckOnMap(game, word, x, 0); }
int CheckRow(const CGame& game, const char* word, int32_t y) {
  if (y < 0 || y >= game.MapHeight) {
    PrintMessage("SCRIPT ERROR (%s): Height out of range (%d, height %d)", word, y, game.MapHeight);
    return 0;
  }
  return 1;
}

// A word in the place of a coordinate that is an option word: it reads as
// 0 and begins with "-".
bool IsOptionWord(const CScriptCommand* line, int position) {
  // A negative number is still a coordinate: "-3" reads as -3 and is no option word, while "-OL"
  // reads as 0 and is one.
  const char* arg = line->GetArg(position);
  return arg && arg[0] == '-' && ScriptArgInt(line, position) == 0;
}

}  // namespace

int CGame::ScriptCmdAlterTiles(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "AlterTiles";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  const uint16_t tile = ScriptArgU16(line, 0);
  const int32_t x1 = ScriptArgInt(line, 1), y1 = ScriptArgInt(line, 2);
  // A missing end coordinate falls back to the start. "AlterTiles 9 2 3" changes one cell, and
  // "AlterTiles 9 2 3 6" changes columns 2 to 6 of row 3.
  const int32_t x2 = line->ArgCount >= 4 ? ScriptArgInt(line, 3) : x1;
  const int32_t y2 = line->ArgCount >= 5 ? ScriptArgInt(line, 4) : y1;
  // The tests stop at the first coordinate out of range, so one message is printed and no cell has
  // been written yet.
  if (!CheckColumn(*this, kWord, x1) || !CheckRow(*this, kWord, y1) || !CheckColumn(*this, kWord, x2) ||
      !CheckRow(*this, kWord, y2))
    return ScriptCommandFail(engine);
  FillCells(MapCells, MapWidth, x1, y1, x2, y2, tile);
  RedrawPending = 1;
  return 1;
}

int CGame::ScriptCmdCAlterTiles(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CAlterTiles";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const uint16_t tile = ScriptArgU16(line, 0);
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool target = false;
  // Index of the first option word: 2 after PC or TARGET, 3 after one corner, 5 after two.
  int i = 2;
  if (ScriptArgIs(line, 1, "PC")) {
    x1 = x2 = PartyX;
    y1 = y2 = PartyY;
  } else if (ScriptArgIs(line, 1, "TARGET")) {
    x1 = x2 = ScriptObjectX;
    y1 = y2 = ScriptObjectY;
    target = true;
  } else {
    // An option word here would otherwise read as coordinate 0 and change the wrong cell.
    if (IsOptionWord(line, 1)) {
      PrintMessage("SCRIPT ERROR (CAlterTiles): Arg must be X coordinate, invalid: %s", line->GetArg(1));
      return ScriptCommandFail(engine);
    }
    if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
    if (IsOptionWord(line, 2)) {
      PrintMessage("SCRIPT ERROR (CAlterTiles): Arg must be Y coordinate, invalid: %s", line->GetArg(2));
      return ScriptCommandFail(engine);
    }
    x1 = x2 = ScriptArgInt(line, 1);
    y1 = y2 = ScriptArgInt(line, 2);
    i = 3;
    // Whatever follows the first corner starts a second one unless it is an option word, and a
    // second corner must then be complete.
    if (line->ArgCount > 3 && !IsOptionWord(line, 3)) {
      if (!CheckScriptArgs(line, 5, kWord)) return ScriptCommandFail(engine);
      x2 = ScriptArgInt(line, 3);
      y2 = ScriptArgInt(line, 4);
      i = 5;
    }
    // With one corner given, the second equals the first and needs no test of its own.
    if (!CheckOnMap(*this, kWord, x1, y1) || (i == 5 && !CheckOnMap(*this, kWord, x2, y2)))
      return ScriptCommandFail(engine);
  }
  bool offsets = false, overlay = false;
  const int count = line->ArgCount;
  for (; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-OFFSET") == 0) {
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      // One pair shifts both corners alike; a second pair gives the far corner its own shift. From
      // cell 4,4, "-OFFSET -1 -1 1 1" covers 3,3 to 5,5.
      const int32_t dx1 = ScriptArgInt(line, i + 1), dy1 = ScriptArgInt(line, i + 2);
      int32_t dx2 = dx1, dy2 = dy1;
      i += 2;
      // Only a word that is not an option can open the second pair, so "-OFFSET 1 0 -OL" keeps one
      // shift for both corners.
      if (i + 1 < count && !IsOptionWord(line, i + 1)) {
        if (i + 2 >= count) {
          PrintScriptArgUnderrun(kWord, arg);
          return ScriptCommandFail(engine);
        }
        dx2 = ScriptArgInt(line, i + 1);
        dy2 = ScriptArgInt(line, i + 2);
        i += 2;
      }
      x1 += dx1;
      y1 += dy1;
      x2 += dx2;
      y2 += dy2;
      offsets = true;
    } else if (strcmp(arg, "-OL") == 0) {
      overlay = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  // Shifted corners are pulled back to the map's edge rather than refused: on a map 20 wide,
  // column 18 shifted by 4 gives 22 and becomes 19. The inner max keeps the upper bound from
  // falling below 0 on an empty map, since std::clamp needs ordered bounds.
  if (offsets) {
    x1 = std::clamp(x1, 0, std::max(MapWidth - 1, 0));
    x2 = std::clamp(x2, 0, std::max(MapWidth - 1, 0));
    y1 = std::clamp(y1, 0, std::max(MapHeight - 1, 0));
    y2 = std::clamp(y2, 0, std::max(MapHeight - 1, 0));
  } else if (target && !CheckOnMap(*this, kWord, x1, y1)) {
    // The target is no cell of the map: nothing may be written there.
    return ScriptCommandFail(engine);
  }
  // On an empty map the clamped corner 0,0 is no real cell, so the command leaves before writing.
  if (MapWidth < 1 || MapHeight < 1) {
    RedrawPending = 1;
    return 1;
  }
  FillCells(MapCells, MapWidth, x1, y1, x2, y2, tile);
  if (overlay) {
    // Picks the overlay of the display that matches the mode; a missing display gives no layer,
    // and only the map's own cells change.
    CBArray* layer = DisplayMode == 2 ? (FPDisplay ? FPDisplay->GetOverlay() : nullptr)
                                      : (OHDisplay ? OHDisplay->GetOverlay() : nullptr);
    // The layer is map-sized; a smaller one is written only where it reaches.
    if (layer && layer->data && layer->depth == 2) {
      // The layer's own width is the row stride here, not the map's. If the rectangle starts
      // beyond the layer, the trimmed edge falls before x1 and FillCells writes nothing.
      const int32_t right = std::min(x2, layer->width - 1), bottom = std::min(y2, layer->height - 1);
      FillCells(reinterpret_cast<uint16_t*>(layer->data), layer->width, x1, y1, right, bottom, tile);
    }
  }
  RedrawPending = 1;
  return 1;
}

int CGame::ScriptCmdReplaceTile(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "ReplaceTile";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const uint16_t from = ScriptArgU16(line, 0), to = ScriptArgU16(line, 1);
  // With no rectangle given the whole map is searched; each coordinate left out falls back to its
  // own edge.
  const int32_t x1 = line->ArgCount >= 3 ? ScriptArgInt(line, 2) : 0;
  const int32_t y1 = line->ArgCount >= 4 ? ScriptArgInt(line, 3) : 0;
  const int32_t x2 = line->ArgCount >= 5 ? ScriptArgInt(line, 4) : MapWidth - 1;
  const int32_t y2 = line->ArgCount >= 6 ? ScriptArgInt(line, 5) : MapHeight - 1;
  // Prints a message with two numbers and hands back the failure result, so each range test below
  // is a single return.
  auto fail = [&](const char* format, int32_t a, int32_t b) {
    PrintMessage(format, a, b);
    return ScriptCommandFail(engine);
  };
  // Both ends are tested against the map and against each other before any cell changes. A map of
  // width 0 stops here, as no start column can pass.
  if (x1 < 0 || x1 >= MapWidth)
    return fail("SCRIPT ERROR (ReplaceTile): Start X %d out of range (width %d)", x1, MapWidth);
  if (y1 < 0 || y1 >= MapHeight)
    return fail("SCRIPT ERROR (ReplaceTile): Start Y %d out of range (height %d)", y1, MapHeight);
  if (x2 < 0 || x2 >= MapWidth)
    return fail("SCRIPT ERROR (ReplaceTile): End X %d out of range (width %d)", x2, MapWidth);
  if (x2 < x1) return fail("SCRIPT ERROR (ReplaceTile): End X %d less than start X %d", x2, x1);
  if (y2 < 0 || y2 >= MapHeight)
    return fail("SCRIPT ERROR (ReplaceTile): End Y %d out of range (height %d)", y2, MapHeight);
  if (y2 < y1) return fail("SCRIPT ERROR (ReplaceTile): End Y %d less than start Y %d", y2, y1);
  if (MapCells) {
    for (int32_t y = y1; y <= y2; ++y) {
      uint16_t* row = MapCells + static_cast<int64_t>(y) * MapWidth;
      // The range excludes its end, hence the + 1 that takes in column x2.
      std::replace(row + x1, row + x2 + 1, from, to);
    }
  }
  RedrawPending = 1;
  return 1;
}

int CGame::ScriptCmdAlterPCTile(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "AlterPCTile";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  bool setDef = false;
  // The options are read through before PartyTile changes, so an unknown one leaves the tile as it
  // was.
  for (int i = 1; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-SETDEF")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    setDef = true;
  }
  if (ScriptArgIs(line, 0, "BASE")) {
    // Without an active character the current PartyTile stays, and -SETDEF then stores that value.
    if (ActivePC) PartyTile = ActivePC->BaseTile;
  } else {
    PartyTile = ScriptArgU16(line, 0);
  }
  if (setDef) {
    CGCreature* creature = GetActiveCreature();
    // Written to the definition rather than to the creature, so whatever reads this definition's
    // tile gets the new one.
    if (creature && creature->Def) creature->Def->Tile = PartyTile;
  }
  RedrawPending = 1;
  return 1;
}
