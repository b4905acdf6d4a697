// The shared conventions of the game commands of the scripts.
#include "world/script_commands/script_command_args.h"

#include <cstring>

#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"

namespace {
// Gives messages an empty text for a null one, since a null pointer must not reach a %s.
const char* Shown(const char* text) { return text ? text : ""; }
}  // namespace

// Callers print their own message first, and the line number follows it. Without an engine the 0
// is still returned, so a command can return this call directly.
int ScriptCommandFail(CScriptEngine* engine) {
  if (engine) {
    engine->Result = CScriptEngine::ERROR;
    engine->PrintLineError();
  }
  return 0;
}

int ScriptCommandIncomplete(CScriptEngine* engine) {
  if (engine) engine->Result = CScriptEngine::INC;
  return 1;
}

void PrintScriptArgUnderrun(const char* word, const char* option) {
  if (option)
    PrintMessage("SCRIPT ERROR (%s %s): Argument underrun", Shown(word), option);
  else
    PrintMessage("SCRIPT ERROR (%s): Argument underrun", Shown(word));
}

int CheckScriptArgs(const CScriptCommand* line, int least, const char* word, const char* option) {
  // A null line counts as one with too few arguments, so callers may use the line freely once this
  // gives 1.
  if (line && line->ArgCount >= least) return 1;
  PrintScriptArgUnderrun(word, option);
  return 0;
}

int32_t ScriptArgInt(const CScriptCommand* line, int position) {
  return line ? ScriptArgNumber(line->GetArg(position)) : 0;
}

uint16_t ScriptArgU16(const CScriptCommand* line, int position) {
  // Keeps the low 16 bits without a range check: 65537 becomes 1 and -1 becomes 65535.
  return static_cast<uint16_t>(ScriptArgInt(line, position));
}

uint8_t ScriptArgU8(const CScriptCommand* line, int position) {
  // Keeps the low 8 bits in the same way, so 300 becomes 44 and 256 becomes 0.
  return static_cast<uint8_t>(ScriptArgInt(line, position));
}

int ScriptArgIs(const CScriptCommand* line, int position, const char* word) {
  const char* arg = line ? line->GetArg(position) : nullptr;
  // A missing argument or a null word matches nothing, so callers need not check the position
  // first.
  return arg && word && strcmp(arg, word) == 0;
}

int ScriptInvalidOption(CScriptEngine* engine, const char* word, const char* argument) {
  PrintMessage("SCRIPT ERROR (%s): Invalid option: %s", Shown(word), Shown(argument));
  return ScriptCommandFail(engine);
}

int ReadScriptPosition(const CGame& game, const CScriptCommand* line, int* index, int32_t* x, int32_t* y,
                       const char* word) {
  if (!line || !index || *index >= line->ArgCount) {
    PrintScriptArgUnderrun(word);
    return 0;
  }
  // The words are tried before the numbers because they take one argument, while a pair needs two.
  if (ScriptArgIs(line, *index, "PC")) {
    *x = game.PartyX;
    *y = game.PartyY;
    ++*index;
    return 1;
  }
  if (ScriptArgIs(line, *index, "TARGET")) {
    *x = game.ScriptObjectX;
    *y = game.ScriptObjectY;
    ++*index;
    return 1;
  }
  // The second number must be on the line too: with *index at 2 and three arguments, y is missing.
  // Nothing has been written to x, y or *index at this point.
  if (*index + 1 >= line->ArgCount) {
    PrintScriptArgUnderrun(word);
    return 0;
  }
  *x = ScriptArgInt(line, *index);
  *y = ScriptArgInt(line, *index + 1);
  *index += 2;
  return 1;
}

// Made to be called once for each option in a command's loop. A -PC or -TARGET overwrites x and y,
// so offsets count only when they follow it: with the party at (10, 20), "-PC -XOS 2 -YOS -1"
// gives (12, 19).
ScriptPositionOption ReadScriptPositionOption(const CGame& game, const CScriptCommand* line, int* index, int32_t* x,
                                              int32_t* y, const char* word) {
  if (!line || !index) return ScriptPositionOption::kNotPosition;
  const char* option = line->GetArg(*index);
  if (!option) return ScriptPositionOption::kNotPosition;
  if (strcmp(option, "-PC") == 0) {
    *x = game.PartyX;
    *y = game.PartyY;
    // The option has no value, so *index stays on it and the caller's loop steps past it.
    return ScriptPositionOption::kRead;
  }
  if (strcmp(option, "-TARGET") == 0) {
    *x = game.ScriptObjectX;
    *y = game.ScriptObjectY;
    return ScriptPositionOption::kRead;
  }
  const bool xOffset = strcmp(option, "-XOS") == 0;
  if (!xOffset && strcmp(option, "-YOS") != 0) return ScriptPositionOption::kNotPosition;
  if (*index + 1 >= line->ArgCount) {
    PrintScriptArgUnderrun(word, option);
    return ScriptPositionOption::kUnderrun;
  }
  // Leaves *index on the number just used, so the caller's next step reaches the following option.
  ++*index;
  (xOffset ? *x : *y) += ScriptArgInt(line, *index);
  return ScriptPositionOption::kRead;
}

int ReadScriptPositionWord(const CGame& game, const char* argument, int32_t* x, int32_t* y, const char* word) {
  if (argument && strcmp(argument, "PC") == 0) {
    *x = static_cast<int16_t>(game.PartyX);
    *y = static_cast<int16_t>(game.PartyY);
    return 1;
  }
  if (argument && strcmp(argument, "TARGET") == 0) {
    *x = game.ScriptObjectX;
    *y = game.ScriptObjectY;
    return 1;
  }
  // Unlike ReadScriptPosition, this accepts no numbers. Either argument of the message may be
  // null, hence Shown.
  PrintMessage("SCRIPT ERROR (%s): Invalid position %s", Shown(word), Shown(argument));
  return 0;
}

int ScriptJumpID(CScriptEngine* engine, uint16_t id, const char* word) {
  // A missing engine is treated like an unknown ID: the message is printed and 0 comes back.
  if (engine && engine->GotoID(id)) return 1;
  PrintMessage("SCRIPT ERROR (%s): Invalid tag %d", Shown(word), static_cast<int>(id));
  return ScriptCommandFail(engine);
}

int ScriptJumpTag(CScriptEngine* engine, const char* tag, const char* word) {
  if (engine && engine->GotoTag(tag)) return 1;
  PrintMessage("SCRIPT ERROR (%s): Invalid tag %s", Shown(word), Shown(tag));
  return ScriptCommandFail(engine);
}

int ScriptJumpTag(CScriptEngine* engine, char kind, uint16_t id, const char* tag, const char* word) {
  // The jump uses only kind and id; the tag text serves the failure message.
  if (engine && engine->GotoTag(kind, id)) return 1;
  PrintMessage("SCRIPT ERROR (%s): Invalid tag %s", Shown(word), Shown(tag));
  return ScriptCommandFail(engine);
}
