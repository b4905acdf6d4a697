// The scripts' questions about why they run and how the map was reached, and
// their work on the current map's position triggers: CheckScriptType,
// CheckMapLoadType, CheckTriggerDone, RemoveTrigger, SetTrigger,
// CheckTriggers, PlaceTriggers and Trigger.
#include <cstdint>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/maps/enc_table.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Answers scripts that ask what started them or how the map was entered, and lets them mark,
// place, clear or run position triggers. The two questions turn a word into a number through a
// table and compare it with the game's current mode. Trigger commands that take arguments first
// make sure a trigger list exists, then work either on a trigger found by id or on the ids that
// QMap holds per cell. A test that holds jumps to the line's tag; otherwise the script runs on.
struct TypeWord {
  const char* word;
  uint8_t value;
};

// The numbers are compared directly with ScriptRunMode, so they must stay in step with the values
// stored there.
constexpr TypeWord kRunModes[] = {{"NONE", 0}, {"CONV", 1}, {"TRIGGER", 2}, {"START", 3}, {"EXIT", 4},
                                  {"USE", 5},  {"LOOK", 6}, {"RENC", 7},    {"POWER", 8}};
constexpr TypeWord kLoadTypes[] = {{"NONE", 0}, {"LOADGAME", 1}, {"STARTGAME", 2}};

// The table's length is deduced from the array, so entries can be added without keeping a count.
// On a miss the caller's value is left untouched.
template <size_t N>
bool FindType(const TypeWord (&table)[N], const char* word, uint8_t* value) {
  for (const TypeWord& t : table) {
    if (word && strcmp(word, t.word) == 0) {
      *value = t.value;
      return true;
    }
  }
  return false;
}

// The trigger-list test of the commands that need one, after their count test.
bool HasTriggerList(const CGame& game, const char* word) {
  if (game.TriggerList) return true;
  PrintMessage("SCRIPT ERROR (%s): Trigger list undefined", word);
  return false;
}

}  // namespace

int CGame::ScriptCmdCheckScriptType(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckScriptType";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  bool negate = false;
  for (int i = 2; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-NOT")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    negate = true;
  }
  uint8_t type = 0;
  // The match is exact and case-sensitive: "trigger" is refused as unknown.
  if (!FindType(kRunModes, line->GetArg(0), &type)) {
    PrintMessage("SCRIPT ERROR (CheckScriptType): Unknown type: %s", line->GetArg(0));
    return ScriptCommandFail(engine);
  }
  // In run mode 2, "TRIGGER 40" jumps and "TRIGGER 40 -NOT" does not; "START 40 -NOT" jumps.
  if ((ScriptRunMode == type) != negate) return ScriptJumpID(engine, ScriptArgU16(line, 1), kWord);
  return 1;
}

int CGame::ScriptCmdCheckMapLoadType(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckMapLoadType";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  uint8_t type = 0;
  if (!FindType(kLoadTypes, line->GetArg(0), &type)) {
    PrintMessage("SCRIPT ERROR (CheckMapLoadType): Unknown type: %s", line->GetArg(0));
    return ScriptCommandFail(engine);
  }
  // The table covers modes 0 to 2 only, so in mode 3 or 4, which CheckTriggers deals with, none of
  // the words match.
  if (MapEntryMode == type) return ScriptJumpID(engine, ScriptArgU16(line, 1), kWord);
  return 1;
}

int CGame::ScriptCmdCheckTriggerDone(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckTriggerDone";
  if (!CheckScriptArgs(line, 2, kWord) || !HasTriggerList(*this, kWord)) return ScriptCommandFail(engine);
  const CGTrigger* trigger = FindTrigger(ScriptArgU16(line, 0));
  // An id with no trigger counts as done and takes the jump as well.
  if (!trigger || (trigger->TrigFlags & CGTrigger::kDone)) return ScriptJumpID(engine, ScriptArgU16(line, 1), kWord);
  return 1;
}

int CGame::ScriptCmdRemoveTrigger(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "RemoveTrigger";
  if (!CheckScriptArgs(line, 1, kWord) || !HasTriggerList(*this, kWord)) return ScriptCommandFail(engine);
  // The party's cell is the default; without the word PC, both coordinates must be on the line.
  int32_t x = PartyX, y = PartyY;
  if (!ScriptArgIs(line, 0, "PC")) {
    if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
    x = ScriptArgInt(line, 0);
    y = ScriptArgInt(line, 1);
  }
  // Only a cell that holds a trigger is cleared and counted down, so repeating the command on the
  // same cell does not lower the count twice.
  if (QMap && QMap->GetTrigger(x, y) != 0) {
    QMap->SetTriggerRect(0, x, y, -1, -1);
    if (EncTable) EncTable->DecCount();
  }
  return 1;
}

int CGame::ScriptCmdSetTrigger(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetTrigger";
  if (!CheckScriptArgs(line, 3, kWord) || !HasTriggerList(*this, kWord)) return ScriptCommandFail(engine);
  CGTrigger* trigger = FindTrigger(ScriptArgU16(line, 0));
  // The trigger is looked up before the type word is judged, so a line wrong in both reports the
  // trigger.
  if (!trigger) {
    PrintMessage("SCRIPT ERROR (SetTrigger): Invalid trigger");
    return ScriptCommandFail(engine);
  }
  if (!ScriptArgIs(line, 1, "DONE")) {
    PrintMessage("SCRIPT ERROR (SetTrigger): Unknown type: %s", line->GetArg(1));
    return ScriptCommandFail(engine);
  }
  // Any number but 0 marks the trigger done and 0 clears the mark; the other flag bits are kept in
  // both cases.
  if (ScriptArgInt(line, 2) != 0)
    trigger->TrigFlags |= CGTrigger::kDone;
  else
    trigger->TrigFlags &= static_cast<uint8_t>(~CGTrigger::kDone);
  return 1;
}

int CGame::ScriptCmdCheckTriggers(CScriptEngine*, CScriptCommand*) {
  // Changed before the checks below run, and even when there is no active creature to check.
  if (MapEntryMode == 3) MapEntryMode = 4;
  CGCreature* creature = ActivePC ? ActivePC->Creature : nullptr;
  if (!creature) return 1;
  CheckBMapTriggers(creature);
  CheckObjectTriggers(creature);
  CheckAllPosTriggers(creature);
  return 1;
}

int CGame::ScriptCmdPlaceTriggers(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "PlaceTriggers";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  // Four arguments would give the second corner a column but no row. With three, both of its
  // coordinates are passed as -1.
  if (line->ArgCount == 4) {
    PrintScriptArgUnderrun(kWord);
    return ScriptCommandFail(engine);
  }
  if (!HasTriggerList(*this, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  const int32_t x1 = ScriptArgInt(line, 1), y1 = ScriptArgInt(line, 2);
  const int32_t x2 = line->ArgCount > 4 ? ScriptArgInt(line, 3) : -1;
  const int32_t y2 = line->ArgCount > 4 ? ScriptArgInt(line, 4) : -1;
  // A missing QMap and a refused rectangle end in the same message, which shows the -1 values when
  // no second corner was given.
  if (!QMap || !QMap->SetTriggerRect(id, x1, y1, x2, y2)) {
    PrintMessage("SCRIPT ERROR (PlaceTriggers): Setting ID %d onto qualities map failed (%d %d %d %d)",
                 static_cast<int>(id), x1, y1, x2, y2);
    return ScriptCommandFail(engine);
  }
  return 1;
}

int CGame::ScriptCmdTrigger(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "Trigger";
  if (!CheckScriptArgs(line, 1, kWord) || !HasTriggerList(*this, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  // The creature passed may be null. Of the results, 0 is reported as a failed run and 2 as an
  // invalid id; the rest count as success.
  const int ran = CheckPosTriggers(ActivePC ? ActivePC->Creature : nullptr, id);
  if (ran == 0) {
    PrintMessage("SCRIPT ERROR (Trigger): Trigger %d failed to run normally", static_cast<int>(id));
    return ScriptCommandFail(engine);
  }
  if (ran == 2) {
    PrintMessage("SCRIPT ERROR (Trigger): Invalid trigger %d", static_cast<int>(id));
    return ScriptCommandFail(engine);
  }
  return 1;
}
