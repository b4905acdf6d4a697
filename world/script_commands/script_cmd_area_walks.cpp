// The scripts' walks over cells: a ring walk around a centre or a straight
// line moves the target cell from one script pass to the next; CheckTarget
// tests what stands there, two commands flash an effect over a circle, and
// CheckIncap tests whether the active character can act.
#include <cstdint>
#include <cstring>
#include <new>

#include "data/characters/pc_object.h"
#include "data/maps/placed_objects.h"
#include "data/maps/tile_keywords.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/area_iterator.h"
#include "world/view/fx_def.h"

namespace {

// The most off-map cells one SetTargetCircleIterator passes over.
constexpr int kMostSkipped = 255;

// Makes the walk current in place of any earlier one (which is freed).
void ReplaceAreaIterator(CGame& game, CAreaIterator* walk) {
  // Deleting null does nothing, so this also serves for the first walk, and passing null simply
  // ends the current one.
  delete game.AreaIterator;
  game.AreaIterator = walk;
}

// The current walk when it is of the kind, else none.
CAreaIterator* CurrentWalk(const CGame& game, CAreaIterator::Kind kind) {
  // The game holds one walk at a time, so starting a line walk ends a circle walk, and the circle
  // commands then find none.
  return game.AreaIterator && game.AreaIterator->kind == kind ? game.AreaIterator : nullptr;
}

// Prints the error under the calling command's word and gives back the failure result for the
// caller to return.
int IteratorNotCreated(CScriptEngine* engine, const char* word) {
  PrintMessage("SCRIPT ERROR (%s): Iterator not created", word);
  return ScriptCommandFail(engine);
}

// Cells run from 0 to MapWidth - 1 and from 0 to MapHeight - 1, so x equal to MapWidth is already
// off the map.
bool OnMap(const CGame& game, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < game.MapWidth && y < game.MapHeight;
}

// The centre and range of the circle commands: 1 with them, else the
// command's line has been printed.
int ReadCircle(const CGame& game, const CScriptCommand* line, int most, const char* word, int32_t* x, int32_t* y,
               int8_t* range) {
  if (!ReadScriptPositionWord(game, line->GetArg(0), x, y, word)) return 0;
  *range = static_cast<int8_t>(ScriptArgInt(line, 1));
  // The caller sets the upper bound: 5 for a circle walk, 8 for the two effect commands. A range
  // of 0 or less is refused for all of them.
  if (*range < 1 || *range > most) {
    PrintMessage("SCRIPT ERROR (%s): Invalid range %d", word, *range);
    return 0;
  }
  return 1;
}

}  // namespace

// Builds a circle walk and makes it the current one. Nothing is targeted yet:
// SetTargetCircleIterator takes the first cell.
int CGame::ScriptCmdStartCircleIterator(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "StartCircleIterator";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  int32_t x = 0, y = 0;
  int8_t range = 0;
  if (!ReadCircle(*this, line, 5, kWord, &x, &y, &range)) return ScriptCommandFail(engine);
  // The nothrow form gives null when memory runs out, which the test below turns into a script
  // error instead of an exception.
  auto* walk = new (std::nothrow) CAreaIterator(CAreaIterator::Kind::Circle);
  if (!walk) {
    PrintMessage("SCRIPT ERROR (StartCircleIterator): Could not create iterator object");
    return ScriptCommandFail(engine);
  }
  // Rings are counted from 1, the one beside the centre, up to the range given.
  if (!walk->circle.Init(1, range)) {
    // The game does not own the walk yet, so it has to be freed here.
    delete walk;
    PrintMessage("SCRIPT ERROR (StartCircleIterator): Could not init iterator");
    return ScriptCommandFail(engine);
  }
  walk->circle.SetOrigin(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  // Done last, so that a failure above leaves an earlier walk in place and usable.
  ReplaceAreaIterator(*this, walk);
  return 1;
}

// Moves the target to the walk's next usable cell. Run again and again it forms a script loop:
// when the walk is done, it is freed and the script jumps to the ID in the first argument.
int CGame::ScriptCmdSetTargetCircleIterator(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetTargetCircleIterator";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  CAreaIterator* walk = CurrentWalk(*this, CAreaIterator::Kind::Circle);
  if (!walk) return IteratorNotCreated(engine, kWord);
  // Cells off the map are passed over within the same call, so the script sees only cells it can
  // use; the bound keeps one command from running on for long.
  for (int skipped = 0; skipped < kMostSkipped; ++skipped) {
    int32_t x = 0, y = 0;
    const int next = walk->circle.Next(&x, &y);
    // For a circle 3 means done and 1 means a cell was given; anything else is an error and leaves
    // the walk in place.
    if (next == 3) {
      ReplaceAreaIterator(*this, nullptr);
      return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
    }
    if (next != 1) {
      PrintMessage("SCRIPT ERROR (SetTargetCircleIterator): Error in iterator");
      return ScriptCommandFail(engine);
    }
    // A cell past the edge counts only where the border rules give a real one.
    if (OnMap(*this, x, y) || ResolveBorderCellXY(&x, &y, nullptr) == 0) {
      // ResolveBorderCellXY takes x and y by address, so for a cell past the edge the target is
      // the resolved cell, not the one the walk gave.
      ScriptObjectX = static_cast<int16_t>(x);
      ScriptObjectY = static_cast<int16_t>(y);
      return 1;
    }
  }
  return 1;
}

// Drops the current walk of either kind, for a script that leaves its loop early. Without a walk
// it does nothing and still succeeds.
int CGame::ScriptCmdEndCircleIterator(CScriptEngine*, CScriptCommand*) {
  ReplaceAreaIterator(*this, nullptr);
  return 1;
}

// Tests the target cell against the options from left to right. The first one that does not hold
// ends the command without a jump, which is no failure; otherwise the script jumps to the tag in
// the first argument. With no options it jumps at once.
int CGame::ScriptCmdCheckTarget(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckTarget";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const int32_t x = ScriptObjectX, y = ScriptObjectY;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    bool holds = false;
    if (std::strcmp(option, "-CREATURE") == 0) {
      holds = GetCreatureAt(x, y, 0) != nullptr;
    } else if (std::strcmp(option, "-CILOS") == 0) {
      // The sight test needs the circle's centre and its current ring, so a missing walk or a line
      // walk is an error here, not a test that fails.
      const CAreaIterator* walk = CurrentWalk(*this, CAreaIterator::Kind::Circle);
      if (!walk) return IteratorNotCreated(engine, kWord);
      // The first ring lies beside the centre: always in sight.
      if (walk->circle.GetRadius() < 2) break;
      uint16_t ox = 0, oy = 0;
      walk->circle.GetOrigin(&ox, &oy);
      uint8_t result = 1;
      CheckLOS(&result, ox, oy, x, y);
      // Only 2 counts as blocked. The result starts at 1, so the cell counts as seen unless
      // CheckLOS says otherwise.
      holds = result != 2;
    } else if (std::strcmp(option, "-PC") == 0) {
      holds = x == PartyX && y == PartyY;
    } else if (std::strcmp(option, "-VIEW") == 0) {
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      // The increment also steps over the keyword, so the loop does not take it for the next
      // option.
      holds = GetTileViewType(GetMapTileEx(x, y)) == ParseBlockKeyword(line->GetArg(++i));
    } else if (std::strcmp(option, "-POS") == 0) {
      if (!CheckScriptArgs(line, i + 3, kWord, option)) return ScriptCommandFail(engine);
      // Both sides are compared as 16-bit unsigned values: a target x of -1 becomes 65535 and
      // matches an argument that reads as 65535.
      holds = static_cast<uint16_t>(x) == ScriptArgU16(line, i + 1) &&
              static_cast<uint16_t>(y) == ScriptArgU16(line, i + 2);
      i += 2;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
    if (!holds) return 1;
  }
  return ScriptJumpTag(engine, line->GetArg(0), kWord);
}

// Flashes a tile and a sound over a circle, without touching the current walk or the target cell.
// Three arguments are the minimum, though the position and range take only two, so at least one
// option must follow.
int CGame::ScriptCmdFXCircleIterator(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "FXCircleIterator";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  int32_t x = 0, y = 0;
  int8_t range = 0;
  if (!ReadCircle(*this, line, 8, kWord, &x, &y, &range)) return ScriptCommandFail(engine);
  uint16_t tile = 0, sound = 0;
  for (int i = 2; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    // Both options take one value, so a single path checks and reads it. One that is left out
    // stays 0, and a repeated one keeps the last value.
    const bool isTile = std::strcmp(option, "-TILE") == 0;
    if (!isTile && std::strcmp(option, "-SOUND") != 0) return ScriptInvalidOption(engine, kWord, option);
    if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
    (isTile ? tile : sound) = ScriptArgU16(line, ++i);
  }
  // The centre cell is included only when the position was given as the word TARGET.
  const uint8_t withCentre = ScriptArgIs(line, 0, "TARGET") ? 1 : 0;
  if (!FXCircleIterator(x, y, range, withCentre, tile, sound)) {
    PrintMessage("SCRIPT ERROR (FXCircleIterator): Error in FX function");
    return ScriptCommandFail(engine);
  }
  return 1;
}

int CGame::ScriptCmdFXCircleIteratorEx(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "FXCircleIteratorEx";
  // Fields whose option is not given keep what FXDef starts them with.
  FXDef fx;
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  int32_t x = 0, y = 0;
  int8_t range = 0;
  if (!ReadCircle(*this, line, 8, kWord, &x, &y, &range)) return ScriptCommandFail(engine);
  for (int i = 2; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    const bool colour = std::strcmp(option, "-COLOR") == 0;
    const bool known = colour || std::strcmp(option, "-FXTYPE") == 0 || std::strcmp(option, "-TYPE") == 0 ||
                       std::strcmp(option, "-TILE") == 0 || std::strcmp(option, "-SOUND") == 0 ||
                       std::strcmp(option, "-FTYPE") == 0;
    if (!known) return ScriptInvalidOption(engine, kWord, option);
    // A colour needs three values after the option, the others one. With -COLOR at index 2 the
    // line must have 6 arguments: the values are at 3, 4 and 5, and the loop goes on at 6.
    if (!CheckScriptArgs(line, i + (colour ? 4 : 2), kWord, option)) return ScriptCommandFail(engine);
    const int v = i + 1;
    if (colour) {
      fx.Red = ScriptArgU8(line, v);
      fx.Green = ScriptArgU8(line, v + 1);
      fx.Blue = ScriptArgU8(line, v + 2);
      i += 3;
      continue;
    }
    ++i;
    // The check above lets only known options through, and their third character tells them apart,
    // with the T of -FTYPE left to the default. A new option must not share its third character
    // with one of these.
    switch (option[2]) {
      case 'X': fx.Mode = ScriptArgU8(line, v); break;     // -FXTYPE
      case 'Y': fx.Kind = ScriptArgU8(line, v); break;     // -TYPE
      case 'I': fx.Value = ScriptArgU16(line, v); break;   // -TILE
      case 'O': fx.Sound = ScriptArgU16(line, v); break;   // -SOUND
      default: fx.PostMode = ScriptArgU8(line, v); break;  // -FTYPE
    }
  }
  const uint8_t withCentre = ScriptArgIs(line, 0, "TARGET") ? 1 : 0;
  if (!FXCircleIteratorStdFX(x, y, range, withCentre, &fx)) {
    PrintMessage("SCRIPT ERROR (FXCircleIteratorEx): Error in FX function");
    return ScriptCommandFail(engine);
  }
  return 1;
}

// Builds a straight walk from a position, by compass letter and distance, and makes it the current
// one in place of a walk of either kind.
int CGame::ScriptCmdStartSLineIterator(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "StartSLineIterator";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  int32_t x = 0, y = 0;
  if (!ReadScriptPositionWord(*this, line->GetArg(0), &x, &y, kWord)) return ScriptCommandFail(engine);
  static const char kLetters[] = "NESW";
  const char letter = line->GetArg(1)[0];
  // strchr also finds the ending zero of the string, so without the test for an empty word the
  // index would be 4, past the end of kSteps.
  const char* found = letter ? std::strchr(kLetters, letter) : nullptr;
  if (!found) {
    PrintMessage("SCRIPT ERROR (StartSLineIterator): Invalid direction %s", line->GetArg(1));
    return ScriptCommandFail(engine);
  }
  // The place in NESW is the direction: 0 north, 1 east, 2 south, 3 west. kSteps below must keep
  // the same order.
  const uint8_t direction = static_cast<uint8_t>(found - kLetters);
  // MAP stands for the map's full extent along the line: even directions, north and south, take
  // the height, the others the width. For S the index is 2, so the distance is MapHeight.
  const int16_t distance = ScriptArgIs(line, 2, "MAP") ? static_cast<int16_t>(direction % 2 == 0 ? MapHeight : MapWidth)
                                                       : static_cast<int16_t>(ScriptArgU16(line, 2));
  // Besides 0 this catches numbers too big for 16 signed bits: 40000 turns into -25536 and is
  // refused.
  if (distance < 1) {
    PrintMessage("SCRIPT ERROR (StartSLineIterator): Invalid distance %d", distance);
    return ScriptCommandFail(engine);
  }
  static const int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int i = 3; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-NOSTART")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    // Shifts the origin one cell along the line: from 10,10 going east the walk starts at 11,10.
    // The distance is not shortened, and each repeat of the option shifts it once more.
    x += kSteps[direction][0];
    y += kSteps[direction][1];
  }
  auto* walk = new (std::nothrow) CAreaIterator(CAreaIterator::Kind::SLine);
  if (!walk) {
    PrintMessage("SCRIPT ERROR (StartSLineIterator): Could not create iterator object");
    return ScriptCommandFail(engine);
  }
  if (!walk->line.Init(direction, distance)) {
    delete walk;
    PrintMessage("SCRIPT ERROR (StartSLineIterator): Could not init iterator");
    return ScriptCommandFail(engine);
  }
  walk->line.SetOrigin(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  ReplaceAreaIterator(*this, walk);
  return 1;
}

// Moves the target to the line's next cell. Unlike the circle command it does not pass over cells:
// the first one that is off the map and not resolved by the border rules ends the walk.
int CGame::ScriptCmdSetTargetSLineIterator(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetTargetSLineIterator";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  CAreaIterator* walk = CurrentWalk(*this, CAreaIterator::Kind::SLine);
  if (!walk) return IteratorNotCreated(engine, kWord);
  int32_t x = 0, y = 0;
  const int next = walk->line.Next(&x, &y);
  if (next == 1 && (OnMap(*this, x, y) || ResolveBorderCellXY(&x, &y, nullptr) == 0)) {
    ScriptObjectX = static_cast<int16_t>(x);
    ScriptObjectY = static_cast<int16_t>(y);
    return 1;
  }
  if (next != 1 && next != 2) {
    PrintMessage("SCRIPT ERROR (SetTargetSLineIterator): Error in iterator");
    return ScriptCommandFail(engine);
  }
  // Done, or ended at a cell the border rules do not give.
  ReplaceAreaIterator(*this, nullptr);
  return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
}

// Jumps to the ID in the first argument when the active character's creature has Cond4 set or
// DelayTurns is not 0. Without an active character or creature only DelayTurns decides.
int CGame::ScriptCmdCheckIncap(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckIncap";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const CGCreature* creature = ActivePC ? ActivePC->Creature : nullptr;
  if ((creature && creature->Cond4 != 0) || DelayTurns != 0) return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
  return 1;
}
