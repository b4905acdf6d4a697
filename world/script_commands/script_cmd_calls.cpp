// The scripts' calls of other script code: Script runs a script file as a
// nested run, RunCommands runs lines of the running script picked by their
// IDs, RunTemplateCommands runs a template line once for each group of
// values (and makes numbered menus with it).
#include <cstring>
#include <string>
#include <vector>

#include "framework/text/messages.h"
#include "script/loaded_script.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_line_ref.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Lines run by RunCommands and templates nest this deep at most (a line may
// run itself).
constexpr int kMaxCommandLineDepth = 64;
int gCommandLineDepth = 0;

bool IsOption(const char* arg) { return arg && arg[0] == '-'; }

}  // namespace

// Runs one line of the script in place of the calling one, without a redraw.
// 1 done, 0 failed (its lines printed), -1 the safety limit was reached and
// the script stops.
int CGame::RunCalledLine(CScriptEngine* engine, CScriptCommand* line, const char* word) {
  if (gCommandLineDepth >= kMaxCommandLineDepth) {
    PrintMessage("SCRIPT ERROR (%s): Too many nested command lines (%d)", word, gCommandLineDepth);
    return 0;
  }
  // A called line counts toward the safety limit as a stepped one does.
  if (engine->SafetyCount >= engine->SafetyLimit) {
    PrintMessage("SCRIPT ERROR (Safety Mechanism): Reached safety value of %d", engine->SafetyLimit);
    engine->SetDone();
    return -1;
  }
  ++engine->SafetyCount;
  ++gCommandLineDepth;
  const int ok = RunScriptLine(engine, line, 0);
  --gCommandLineDepth;
  return ok ? 1 : 0;
}

int CGame::ScriptCmdScript(CScriptEngine* engine, CScriptCommand* line) {
  static const char* const kWord = "Script";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const char* name = line->GetArg(0);
  const uint8_t savedFlag = SFlag, savedRedraw = ScriptRedraw;
  uint8_t flag = 0;
  bool fileName = false, getState = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-SFLAG") == 0) {
      if (i + 1 >= line->ArgCount) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      const char* value = line->GetArg(++i);
      flag = value[0] == 'C' ? SFlag : static_cast<uint8_t>(ScriptArgNumber(value));
    } else if (strcmp(arg, "-FN") == 0) {
      fileName = true;
    } else if (strcmp(arg, "-GETSTATE") == 0) {
      getState = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  SFlag = flag;
  const int ran = fileName ? RunScriptDataFile(name, ScriptRunMode, 0) : RunScriptByName(name, ScriptRunMode, 0);
  if (!ran) {
    PrintMessage("SCRIPT ERROR (Script): Failed to run script %s", name);
    return ScriptCommandFail(engine);
  }
  SFlag = savedFlag;
  ScriptRedraw = savedRedraw;
  if (getState) engine->Result = ScriptResult;
  return 1;
}

int CGame::ScriptCmdRunCommands(CScriptEngine* engine, CScriptCommand* line) {
  static const char* const kWord = "Command";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (IsOption(arg)) return ScriptInvalidOption(engine, kWord, arg);
    const uint16_t id = ScriptArgU16(line, i);
    CScriptCommand* called = engine->GetCommandByID(id);
    if (!called) {
      PrintMessage("SCRIPT ERROR (Command): Invalid tag %d", static_cast<int>(id));
      return ScriptCommandFail(engine);
    }
    const int ran = RunCalledLine(engine, called, kWord);
    if (ran < 0) return 1;
    if (!ran) {
      PrintMessage("SCRIPT ERROR (Command): Called command failed");
      return ScriptCommandFail(engine);
    }
  }
  return 1;
}

int CGame::ScriptCmdRunTemplateCommands(CScriptEngine* engine, CScriptCommand* line) {
  static const char* const kWord = "RunTemplateCommands";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const CScriptCommand* tmpl = nullptr;
  // The work line: the template's code and as many argument slots, which
  // borrow their texts for each run.
  CScriptCommand work;
  int groupSize = 1;
  int firstValue = 0;  // 0: no -ARGS yet
  int groupStart = 0;
  int groupCount = 0;
  const CScriptCommand* source = line;
  const int count = line->ArgCount;

  // Runs the template with the current group: 1 go on, 0 failed, 2 the
  // template jumped (or the safety limit stopped the script), which ends
  // the command.
  auto runTemplate = [&]() -> int {
    if (!tmpl) {
      PrintMessage("SCRIPT ERRR (RunTemplateCommands): Command undefined");
      return 0;
    }
    const std::string countText = std::to_string(groupCount);
    for (int a = 0; a < tmpl->ArgCount; ++a) {
      const char* arg = tmpl->GetArg(a);
      const char* value = arg;
      if (arg && strncmp(arg, "$ARG", 4) == 0) {
        const int m = arg[4] ? ScriptArgNumber(arg + 4) : 1;
        const int at = m + groupStart - 1;
        if (m < 1 || at < 0 || at >= source->ArgCount) {
          for (int b = 0; b < a; ++b) work.Args[b] = nullptr;
          PrintMessage("SCRIPT ERRR (RunTemplateCommands): Arg %d out of range", m);
          return 0;
        }
        value = source->GetArg(at);
      } else if (arg && strcmp(arg, "$COUNT") == 0) {
        value = countText.c_str();
      }
      work.Args[a] = const_cast<char*>(value);  // borrowed, given back below
    }
    // Texts of this run, which may sit where the last run's did: what a
    // handler kept of the last run's words no longer holds.
    work.ArgsChanged();
    const int32_t before = engine->NextPos;
    const uint8_t wasDone = engine->Done;
    const int ran = RunCalledLine(engine, &work, kWord);
    for (int a = 0; a < work.ArgCount; ++a) work.Args[a] = nullptr;
    if (ran < 0) return 2;
    if (!ran) {
      PrintMessage("SCRIPT ERROR (RunTemplateCommands): Called command failed");
      return 0;
    }
    return engine->NextPos != before || engine->Done != wasDone ? 2 : 1;
  };
  auto setTemplate = [&](int i, const char* option) -> int {
    if (i + 1 >= count) {
      PrintScriptArgUnderrun(kWord, option);
      return 0;
    }
    const uint16_t id = ScriptArgU16(line, i + 1);
    const CScriptCommand* found = engine->GetCommandByID(id);
    if (!found) {
      PrintMessage("SCRIPT ERROR (RunTemplateCommands): Invalid tag %d", static_cast<int>(id));
      return 0;
    }
    tmpl = found;
    for (int a = 0; a < work.ArgCount; ++a) work.Args[a] = nullptr;
    work.Clear();
    if (!work.Init(tmpl->ArgCount)) {
      PrintMessage("SCRIPT ERROR (RunTemplateCommands): Could not init command");
      return 0;
    }
    work.Code = tmpl->Code;
    return 1;
  };

  for (int i = 0; i < count;) {
    const char* arg = line->GetArg(i);
    if (!IsOption(arg)) {
      ++groupCount;
      groupStart = i;
      for (int k = 1; k < groupSize; ++k) {
        if (i + k >= count || IsOption(line->GetArg(i + k))) {
          PrintScriptArgUnderrun(kWord);
          return ScriptCommandFail(engine);
        }
      }
      const int ran = runTemplate();
      if (!ran) return ScriptCommandFail(engine);
      if (ran == 2) return 1;
      i += groupSize;
    } else if (strcmp(arg, "-SETCOMMAND") == 0 || strcmp(arg, "-COMMAND") == 0) {
      if (!setTemplate(i, arg)) return ScriptCommandFail(engine);
      i += 2;
      if (arg[1] == 'C') {
        const int ran = runTemplate();
        if (!ran) return ScriptCommandFail(engine);
        if (ran == 2) return 1;
      }
    } else if (strcmp(arg, "-ARGS") == 0) {
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      const int n = ScriptArgInt(line, i + 1);
      if (n < 1) {
        PrintMessage("SCRIPT ERROR (RunTemplateCommands -ARGS): Invalid number of args %d", n);
        return ScriptCommandFail(engine);
      }
      groupSize = n;
      firstValue = i + 2;
      i += 2;
    } else if (strcmp(arg, "-PROMPT") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      if (!firstValue) {
        PrintMessage("SCRIPT ERROR (RunTemplateCommands -PROMPT): Preceding -ARGS command not set");
        return ScriptCommandFail(engine);
      }
      PrintMessageNNL("%s", line->GetArg(i + 1));
      const char* answer = GetInputString(512);
      const int k = answer ? ScriptArgNumber(answer) : 0;
      if (k < 1 || k > groupCount) return 1;
      int values = 0;
      while (firstValue + values < count && !IsOption(line->GetArg(firstValue + values))) ++values;
      const int position = (k - 1) * groupSize + 1;
      if (position > values) return 1;
      groupStart = firstValue + position - 1;
      groupCount = position;
      i += 2;
    } else if (strcmp(arg, "-GETARGCOMMAND") == 0) {
      auto* ref = ScriptObject.Get<CScriptLineRef>(ScriptObjectKind::ScriptLine);
      const CScriptCommand* stored = ref ? ref->Line() : nullptr;
      if (!stored) {
        PrintMessage("SCRIPT ERROR (RunTemplateCommands -GETARGCOMMAND): Script target object not set");
        return ScriptCommandFail(engine);
      }
      source = stored;
      groupStart = ScriptValue1;
      ++i;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  return 1;
}
