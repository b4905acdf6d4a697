// The scripts' enemies of a zoom-map fight and their encounter tables: the
// test of a table for a matching entry and the test of the outer map's
// table number. The outer map ("OMAP") is the map the party returns to when
// it leaves the zoom map, kept in memory as a map buffer meanwhile.
#include <cstring>
#include <memory>

#include "data/enc_table.h"
#include "data/keyword_tables.h"
#include "data/map_game_data.h"
#include "data/tile_keywords.h"
#include "framework/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/map_buffer.h"
#include "world/script_command_args.h"

int CGame::ScriptCmdVerifyRE(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "VerifyRE";
  // Without its line ID the line is refused as any short line is.
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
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
        loaded.reset();
        continue;
      }
      const uint16_t tableNum = ScriptArgU16(line, i);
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
  if (holds != negate) return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
  return 1;
}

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
  if (buffer->GameData->EncTable == ScriptArgU16(line, 1)) return ScriptJumpID(engine, ScriptArgU16(line, 2), kWord);
  return 1;
}
