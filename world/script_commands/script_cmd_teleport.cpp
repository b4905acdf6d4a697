// The scripts' Teleport, within the map or to another with a way back, and
// AutoSave, the saving of a map change while the party stays.
#include <cstring>

#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {
// Builds one destination from a script line and makes a single ChangeMap call for it. The leading
// arguments seed the map and cell; the options then apply from left to right, each working on what
// earlier ones left, so their order on the line matters. The way back is noted or looked up while
// the options are read, but the stack is pushed or popped only after the move, which a failed
// ChangeMap never reaches.
constexpr const char* kWord = "Teleport";
}  // namespace

int CGame::ScriptCmdTeleport(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  uint16_t map = ScriptArgU16(line, 0);
  // -1 stands for a coordinate not given, and map 0 for no other map named.
  int32_t x = line->ArgCount >= 2 ? ScriptArgInt(line, 1) : -1;
  int32_t y = line->ArgCount >= 3 ? ScriptArgInt(line, 2) : -1;
  bool enter = false, exit = false, noReturnPoint = false;
  CMapReturnPoint from;
  const int count = line->ArgCount;
  // Options begin at the fourth argument, so map, x and y must be written out even when an option
  // replaces them.
  for (int i = 3; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-TARGET") == 0) {
      x = ScriptObjectX;
      y = ScriptObjectY;
    } else if (strcmp(arg, "-PC") == 0) {
      x = PartyX;
      y = PartyY;
    } else if (strcmp(arg, "-OFFSET") == 0) {
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      // Must come before the addition: an undefined -1 plus an offset of 1 would pass for column
      // 0.
      if (x < 0 || y < 0) {
        PrintMessage("SCRIPT ERROR (Teleport -OFFSET): Cannot apply offset to undefined position");
        return ScriptCommandFail(engine);
      }
      x += ScriptArgInt(line, i + 1);
      y += ScriptArgInt(line, i + 2);
      i += 2;
    } else if (strcmp(arg, "-ENTER") == 0) {
      enter = true;
      from.Map = CurrentMapID();
      from.X = static_cast<int16_t>(PartyX);
      from.Y = static_cast<int16_t>(PartyY);
    } else if (strcmp(arg, "-EXIT") == 0) {
      exit = true;
      int16_t rx = -1, ry = -1;
      GetReturnMap(&map, &rx, &ry);
      x = rx;
      y = ry;
      // An empty stack holds no way back: nothing is to move or be dropped.
      noReturnPoint = map == 0;
    } else if (strcmp(arg, "-UPMAP") == 0 || strcmp(arg, "-DOWNMAP") == 0) {
      const bool up = arg[1] == 'U';
      map = MapGameData ? (up ? MapGameData->UpMap : MapGameData->DownMap) : 0;
      BorderDir = up ? 4 : 5;
      LastMoveKind = up ? 5 : 6;
    } else if (strcmp(arg, "-DIR") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      const char* word = line->GetArg(++i);
      const char* found = strchr("NESW", word[0]);
      // strchr also finds the terminator, so an empty word would count as a match without its own
      // test.
      if (word[0] == '\0' || !found) {
        PrintMessage("SCRIPT ERROR (Teleport -DIR): Invalid direction");
        return ScriptCommandFail(engine);
      }
      Facing = static_cast<uint8_t>(found - "NESW");
    } else if (strcmp(arg, "-ROTATE") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      const uint8_t steps = ScriptArgU8(line, ++i);
      if (steps > 3) {
        PrintMessage("SCRIPT ERROR (Teleport -ROTATE): Value out of range (%d)", steps);
        return ScriptCommandFail(engine);
      }
      // Wraps past the last direction: facing 3 turned by 2 gives 5, stored as 1.
      Facing = static_cast<uint8_t>((Facing + steps) % 4);
    } else if (strcmp(arg, "-RANDOM") == 0) {
      CGCreature* creature = GetActiveCreature();
      const uint16_t moveType = creature && creature->Def ? creature->Def->TCap : 0;
      if (!GetRandomFreePos(&x, &y, moveType)) return ScriptCommandFail(engine);
    } else if (strcmp(arg, "-CBUFFERING") == 0) {
      GroupBuffered = 1;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  if (noReturnPoint) return ScriptCommandIncomplete(engine);

  // With map 0 and the party at 5,7, "Teleport 0 5 7" skips ChangeMap, while "Teleport 0 5" calls
  // it with y still -1.
  const bool moves = map != 0 || ((x >= 0 || y >= 0) && (x != PartyX || y != PartyY));
  if (moves) {
    const uint16_t before = CurrentMapID();
    if (!ChangeMap(map, x, y, 0)) return ScriptCommandFail(engine);
    // The ids are compared because a move may stay on the same map, which must not raise the flag.
    if (CurrentMapID() != before) {
      StateFlags |= kStateMapChanged;
      if (PartyList) ClearPartyWaiting();
    }
  }
  // Runs even when no move was needed, and its move kind replaces the one set by -UPMAP or
  // -DOWNMAP.
  if (enter) {
    PushReturnMap(from.Map, from.X, from.Y);
    LastMoveKind = 7;
  }
  if (exit) PopReturnMap();
  return 1;
}

int CGame::ScriptCmdAutoSave(CScriptEngine* engine, CScriptCommand*) {
  if (!AutoSaveMap()) {
    PrintMessage("SCRIPT ERROR (AutoSave)");
    return ScriptCommandFail(engine);
  }
  return 1;
}
