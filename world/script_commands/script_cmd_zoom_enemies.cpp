// The scripts' enemies of a zoom-map fight and their encounter tables: the
// enemy group made from a table or a definition, the test of a table for a
// matching entry and the test of the outer map's table number. The outer map ("OMAP") is the map the party returns to
// when it leaves the zoom map, kept in memory as a map buffer meanwhile.
#include <cstring>
#include <memory>

#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/enc_table.h"
#include "data/maps/map_game_data.h"
#include "data/maps/tile_keywords.h"
#include "data/record_list.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/maps/map_buffer.h"
#include "world/script_commands/script_command_args.h"
#include "world/zoom/zm_placement.h"
#include "world/zoom/zoom_fight.h"

namespace {

// The position list of a line's values from `first` on, `count` of them, as
// (x, y) pairs; the messages name -POSDEF when def is set, else -POS. 0 when
// refused (printed).
int ReadPositionList(std::unique_ptr<CFixedArray>* list, const CScriptCommand* line, int first, int count, bool def) {
  // Pairs need an even count of at least two, so 0, 1 and 5 values are refused, while 6 values
  // make three pairs. Each refusal prints its own message, and the caller only adds the fail exit.
  if (count < 2 || count % 2 != 0) {
    PrintMessage(def ? "SCRIPT ERROR (CreateZMEnemies -POSDEF): Low or uneven number of args: %d"
                     : "SCRIPT ERROR (CreateZMEnemies -POS): Low or uneven number of args: %d",
                 count);
    return 0;
  }
  list->reset(new (std::nothrow) CFixedArray);
  if (!*list) {
    PrintMessage(def ? "SCRIPT ERROR (CreateZMEnemies -POSDEF): Could not create list object"
                     : "SCRIPT ERROR (CreateZMEnemies -POS): Could not create list object");
    return 0;
  }
  // Init hands back the list's storage, seen here as rows of two 16-bit numbers, so 6 values ask
  // for 3 entries of 4 bytes each.
  auto* pairs = static_cast<int16_t(*)[2]>((*list)->Init(static_cast<uint32_t>(count / 2), 2 * sizeof(int16_t)));
  if (!pairs) {
    PrintMessage(def ? "SCRIPT ERROR (CreateZMEnemies -POSDEF): Could not init list object"
                     : "SCRIPT ERROR (CreateZMEnemies -POS): Could not init list object");
    return 0;
  }
  for (int k = 0; k < count / 2; ++k) {
    // Each number is narrowed to 16 bits. With first = 2 and k = 1, x comes from argument 4 and y
    // from argument 5.
    pairs[k][0] = static_cast<int16_t>(ScriptArgInt(line, first + 2 * k));
    pairs[k][1] = static_cast<int16_t>(ScriptArgInt(line, first + 2 * k + 1));
  }
  return 1;
}

}  // namespace

// Reads the options strictly from left to right and lets each act on the creature chosen so far,
// so their order matters. After the last option a nonzero defID is made into a group. Having no
// creature left is not an error but the incomplete exit. A failing option returns at once, before
// ScriptValue1 or RedrawPending is touched.
int CGame::ScriptCmdCreateZMEnemies(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateZMEnemies";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  uint16_t defID = 0, terrain = 0;
  uint8_t groupFile = 0, side = 0;
  std::unique_ptr<CFixedArray> positions;  // freed on every way out
  CMapBuffer* outer = nullptr;
  bool outerLooked = false;
  // Looks the outer map up on first use and remembers the answer, a null one included, so -EGTAB
  // OMAP and -ETAB OMAP on one line share a single lookup.
  auto outerMap = [&]() {
    if (!outerLooked) outer = GetReturnMapBuffer();
    outerLooked = true;
    return outer;
  };
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    // Tells whether a value follows the option. Options that need one test this before stepping i,
    // so they never read past the line's end.
    const bool hasValue = i + 1 < line->ArgCount;
    auto underrun = [&]() {
      PrintScriptArgUnderrun(kWord, option);
      return ScriptCommandFail(engine);
    };
    if (std::strcmp(option, "-EGTAB") == 0) {
      if (!hasValue) return underrun();
      if (ScriptArgIs(line, ++i, "OMAP")) {
        if (!outerMap()) {
          PrintMessage("SCRIPT ERROR (CreateZMEnemies -EGTAB OMAP): Could not get map from buffer");
          return ScriptCommandFail(engine);
        }
        groupFile = outer->GameData->EGTable;
      } else {
        groupFile = ScriptArgU8(line, i);
      }
    } else if (std::strcmp(option, "-ETAB") == 0) {
      // A table draw must not replace a creature already chosen. An earlier draw that gave 0, or
      // one that -NOCDFTYPE cleared, leaves defID at 0, and then another -ETAB is accepted.
      if (defID) {
        PrintMessage("SCRIPT ERROR (CreateZMEnemies -ETAB): Creature type already defined");
        return ScriptCommandFail(engine);
      }
      if (!hasValue) return underrun();
      if (ScriptArgIs(line, ++i, "OMAP")) {
        if (!outerMap()) {
          PrintMessage("SCRIPT ERROR (CreateZMEnemies -ETAB OMAP): Could not get map from buffer");
          return ScriptCommandFail(engine);
        }
        // The outer map can be in memory without an encounter table. The draw and the DecCount
        // call below both need the table, so this stops the line first.
        if (!outer->EncTable) {
          PrintMessage("SCRIPT ERROR (CreateZMEnemies -ETAB OMAP): Missing RE table");
          return ScriptCommandFail(engine);
        }
        defID = GetRandomEncCreature(outer->EncTable, terrain);
        // The draw is the fight's, not one more encounter of the outer map.
        outer->EncTable->DecCount();
      } else {
        // The draw uses the terrain read so far, so -TERRAIN counts only when it stands before
        // -ETAB on the line.
        defID = GetRandomEncCreatureByID(ScriptArgU16(line, i), terrain);
      }
    } else if (std::strcmp(option, "-TERRAIN") == 0) {
      if (!hasValue) return underrun();
      terrain = ParseTerrainKeyword(line->GetArg(++i));
    } else if (std::strcmp(option, "-CTYPE") == 0) {
      if (!hasValue) return underrun();
      ++i;
      // Serves as a fallback: the value is stepped over but ignored when a creature is already
      // chosen. In "-ETAB 5 -NOCDFTYPE 3 -CTYPE 40", creature 40 is used only if the draw gave
      // nothing or a creature of type 3.
      if (!defID) defID = ScriptArgU16(line, i);
    } else if (std::strcmp(option, "-DIRPOS") == 0) {
      if (!hasValue) return underrun();
      const char* dir = line->GetArg(++i);
      // The index in this array is the side handed to CreateZMEnemyGroup: N is 0, E is 1, S is 2
      // and W is 3. Without -DIRPOS the side stays 0, the same as N.
      static const char* const kSides[] = {"N", "E", "S", "W"};
      int found = -1;
      for (int s = 0; s < 4 && found < 0; ++s)
        if (std::strcmp(dir, kSides[s]) == 0) found = s;
      if (found < 0) {
        PrintMessage("SCRIPT ERROR (CreateZMEnemies -DIRPOS): Invalid dir: %s", dir);
        return ScriptCommandFail(engine);
      }
      side = static_cast<uint8_t>(found);
    } else if (std::strcmp(option, "-POS") == 0 || std::strcmp(option, "-POSDEF") == 0) {
      // Index 4 is the D of "-POSDEF" but the terminating zero of "-POS", so this one character
      // tells the two apart.
      const bool def = option[4] == 'D';
      // -POS and -POSDEF fill the same list, so either one after the other is refused as well as a
      // repeat.
      if (positions) {
        PrintMessage(def ? "SCRIPT ERROR (CreateZMEnemies -POSDEF): Pos list only allowed once"
                         : "SCRIPT ERROR (CreateZMEnemies -POS): Pos list only allowed once");
        return ScriptCommandFail(engine);
      }
      if (def) {
        if (!hasValue) return underrun();
        const uint16_t id = ScriptArgU16(line, ++i);
        const CScriptCommand* posLine = engine->GetCommandByID(id);
        if (!posLine) {
          PrintMessage("SCRIPT ERROR (CreateZMEnemies -POSDEF): Invalid DEF tag %d", id);
          return ScriptCommandFail(engine);
        }
        // The whole line found by its ID is taken as positions, from its argument 0 on, so it must
        // hold nothing but x and y values.
        if (!ReadPositionList(&positions, posLine, 0, posLine->ArgCount, true)) return ScriptCommandFail(engine);
      } else {
        // The values run up to the next option word or the line's end.
        int count = 0;
        while (i + 1 + count < line->ArgCount && line->GetArg(i + 1 + count)[0] != '-') ++count;
        if (!ReadPositionList(&positions, line, i + 1, count, false)) return ScriptCommandFail(engine);
        // Moves i to the last value of the list, and the loop's own step then lands on the next
        // option.
        i += count;
      }
    } else if (std::strcmp(option, "-NOCDFTYPE") == 0) {
      if (!hasValue) return underrun();
      ++i;
      // With no creature chosen there is nothing to test. The value has already been stepped over,
      // so the loop does not take it for an option.
      if (!defID) continue;
      const uint8_t type = ScriptArgU8(line, i);
      if (type == 0) {
        PrintMessage("SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Given value 0 invalid");
        return ScriptCommandFail(engine);
      }
      const auto* def = RecordAt<CGCreatureDef>(CreatureDefs, defID);
      if (!def) {
        PrintMessage("SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Could not get def object for creature %d", defID);
        return ScriptCommandFail(engine);
      }
      // A creature with the given type in either of its two type slots is dropped. A later -CTYPE
      // or -ETAB may still choose another; otherwise the line ends incomplete.
      if (def->CType[0] == type || def->CType[1] == type) defID = 0;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  if (defID) {
    ZMPattern pattern;
    // The pattern only borrows the list's storage, so positions has to stay alive until
    // CreateZMEnemyGroup returns. Without a list the call gets a null pattern.
    if (positions) {
      pattern.count = static_cast<int32_t>(positions->count);
      pattern.offsets = static_cast<const int16_t(*)[2]>(positions->data);
    }
    if (!CreateZMEnemyGroup(defID, groupFile, side, nullptr, positions ? &pattern : nullptr)) {
      PrintMessage("SCRIPT ERROR (CreateZMEnemies): Create failed");
      return ScriptCommandFail(engine);
    }
  }
  // Later lines name the chosen definition as TARGET.
  ScriptValue1 = defID;
  // By now ScriptValue1 is 0, so an earlier line's creature does not linger there. The script goes
  // on with the result INC, and no redraw is asked for.
  if (!defID) return ScriptCommandIncomplete(engine);
  RedrawPending = 1;
  return 1;
}

// Argument 0 is the ID of the line to jump to, so the options start at argument 1. The current
// map's table is tested unless -ETAB names another, and the type, number and terrain asked for go
// into one common match.
int CGame::ScriptCmdVerifyRE(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "VerifyRE";
  // Without its line ID the line is refused as any short line is.
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  // This pointer never owns the table. It may refer to the game's table, the outer map's or the
  // one held by loaded, and only the last is freed here.
  CGEncTable* table = EncTable;
  std::unique_ptr<CGEncTable> loaded;  // a table this line loaded, freed on every way out
  uint8_t kind = 0;
  uint16_t number = 0, terrain = 0;
  bool matchAsked = false, negate = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    const bool hasValue = i + 1 < line->ArgCount;
    if (std::strcmp(option, "-NOT") == 0) {
      negate = true;
      continue;
    }
    const bool etab = std::strcmp(option, "-ETAB") == 0, type = std::strcmp(option, "-TYPE") == 0,
               id = std::strcmp(option, "-ID") == 0, terrainOption = std::strcmp(option, "-TERRAIN") == 0;
    if (!etab && !type && !id && !terrainOption) return ScriptInvalidOption(engine, kWord, option);
    if (!hasValue) {
      PrintScriptArgUnderrun(kWord, option);
      return ScriptCommandFail(engine);
    }
    const char* value = line->GetArg(++i);
    if (etab) {
      if (std::strcmp(value, "OMAP") == 0) {
        // No outer map in memory means no table, which is no error.
        CMapBuffer* buffer = GetReturnMapBuffer();
        table = buffer ? buffer->EncTable : nullptr;
        // Frees a table that an earlier -ETAB on this line loaded. The pointer table has already
        // moved on to the outer map's, so nothing refers to the freed one.
        loaded.reset();
        continue;
      }
      const uint16_t tableNum = ScriptArgU16(line, i);
      // A word that is not a number reads as 0, so it is refused here too.
      if (tableNum == 0) {
        PrintMessage("SCRIPT ERROR (VerifyRE -ETAB): Invalid value 0");
        return ScriptCommandFail(engine);
      }
      CGEncTable* read = nullptr;
      if (!LoadEncTable(&read, ScenarioNum, tableNum)) {
        PrintMessage("SCRIPT ERROR (VerifyRE -ETAB): Could not load table %d", tableNum);
        return ScriptCommandFail(engine);
      }
      loaded.reset(read);
      table = read;
    } else if (type) {
      kind = static_cast<uint8_t>(GetObjectTypeID(value));
      // Remembers that a match was asked for, even if the value itself came out as 0. Without this
      // flag only the table's existence is tested.
      matchAsked = true;
    } else if (id) {
      number = ScriptArgU16(line, i);
      matchAsked = true;
    } else {
      terrain = ParseTerrainKeyword(value);
      matchAsked = true;
    }
  }
  bool holds = table != nullptr;
  if (holds && matchAsked) holds = GetRandomEncMatch(table, kind, number, terrain) != nullptr;
  // Jumps when the test holds without -NOT, or fails with -NOT. A missing table therefore jumps
  // only with -NOT; in the other two cases the script goes on with the next line.
  if (holds != negate) return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
  return 1;
}

// Takes three arguments in fixed order: the word ETAB, a table number and the line ID to jump to
// when the outer map's number equals it.
int CGame::ScriptCmdCheckExitMapBuffer(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckExitMapBuffer";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  CMapBuffer* buffer = GetReturnMapBuffer();
  if (!buffer) {
    PrintMessage("SCRIPT ERROR (CheckExitMapBuffer): Could not get map from buffer");
    return ScriptCommandFail(engine);
  }
  if (!ScriptArgIs(line, 0, "ETAB")) {
    PrintMessage("SCRIPT ERROR (CheckExitMapBuffer): Invalid type \"%s\"", line->GetArg(0));
    return ScriptCommandFail(engine);
  }
  // Compares the number kept in the map's game data, so the table itself need not be loaded. A
  // different number is no error, and the script goes on.
  if (buffer->GameData->EncTable == ScriptArgU16(line, 1)) return ScriptJumpID(engine, ScriptArgU16(line, 2), kWord);
  return 1;
}
