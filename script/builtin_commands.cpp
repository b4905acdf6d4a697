// The engine's built-in control commands (codes 1 to 22): ending and
// jumping, waits, messages, keyword, key and text input, questions, random
// branches, result tests, the safety limit, Def lines and the time.
#include <cstring>
#include <memory>
#include <new>

#include "framework/debug.h"
#include "framework/media/os_window.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "framework/text/text_display.h"
#include "framework/text/text_scan.h"
#include "platform/win.h"
#include "script/script_command.h"
#include "script/script_engine.h"

namespace {
constexpr int kMaxAnswer = 512;
constexpr uint8_t kOriginalInputMode = 1;
}  // namespace

// Handlers return nothing: each reports through the engine's own state. Done and Result end the
// script with an outcome, GotoTag or GotoID moves to another line, and LineFailed marks the
// current line as failed. A code without a case is ignored, with no message and no failure.
void CScriptEngine::RunBuiltInCode(const CScriptCommand& line) {
  switch (line.Code) {
    case 1: break;  // NOOP
    case 2: CmdBreak(line); break;
    case 3: CmdGoto(line); break;
    case 4: CmdWaitTurns(line); break;
    case 5: CmdWaitTime(line); break;
    case 6: CmdMessage(line); break;
    case 7: CmdDbg(line); break;
    case 8: CmdAddKeyWords(line); break;
    case 9: CmdDoKeyWord(line); break;
    case 10: CmdDoConvInput(line); break;
    case 11: CmdDoKeyInput(line); break;
    case 12: CmdDoStringInput(line); break;
    case 13: CmdVerify(line); break;
    case 14: CmdPause(line); break;
    case 15: CmdRandom(line); break;
    case 16: CmdCRandom(line); break;
    case 17: CmdCheckState(line); break;
    case 18: CmdSetSafety(line); break;
    case 19: CmdInitKWList(line); break;
    case 20: break;  // Def: the line only holds values
    case 21: CmdTime(); break;
    case 22: CmdPing(); break;
    default: break;
  }
}

void CScriptEngine::CmdBreak(const CScriptCommand& line) {
  // Without an argument Result keeps the value it already held; Done is set either way.
  if (line.ArgCount > 0) Result = GetResultState(line.GetArg(0));
  Done = 1;
}

void CScriptEngine::CmdGoto(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (GOTO): Argument underrun");
    return LineFailed();
  }
  const char* tag = line.GetArg(0);
  if (!GotoTag(tag)) {
    PrintMessage("SCRIPT ERROR (GOTO): Invalid tag %s", tag);
    LineFailed();
  }
}

void CScriptEngine::CmdWaitTurns(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (WaitTurns): Argument underrun");
    return LineFailed();
  }
  // This only stores the count and returns; no waiting happens in this method.
  WaitCount = ToU16(ScriptArgNumber(line.GetArg(0)));
}

void CScriptEngine::CmdWaitTime(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (WaitTime): Argument underrun");
    return LineFailed();
  }
  int32_t ms = ScriptArgNumber(line.GetArg(0));
  bool async = false;
  if (line.ArgCount > 1) {
    const char* type = line.GetArg(1);
    if (type && strcmp(type, "-ASYNC") == 0) {
      async = true;
    } else if (!type || strcmp(type, "-SYNC") != 0) {
      // Not an error of the line: it waits as with -SYNC and stays NORM.
      PrintMessage("SCRIPT ERROR (WaitTime): Ignoring invalid type: %s", type ? type : "");
    }
  }
  // A negative time waits nothing (as a count of milliseconds it would be
  // a wait of weeks).
  if (ms < 0) return;
  // The sign was tested above because both calls take an unsigned count. Only an exact -ASYNC
  // picks ASleep; a missing, -SYNC or unknown type goes to ASleepNoPump.
  if (async) {
    ASleep(static_cast<uint32_t>(ms));
  } else {
    ASleepNoPump(static_cast<uint32_t>(ms));
  }
}

void CScriptEngine::CmdMessage(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (Message): Argument underrun");
    return LineFailed();
  }
  const char* text = line.GetArg(0);
  PrintMessageText(text ? text : "");
}

void CScriptEngine::CmdDbg(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (Message): Argument underrun");
    return LineFailed();
  }
  const char* text = line.GetArg(0);
  // The text goes in as an argument of "%s", so a percent sign written in the script is not read
  // as a format directive.
  DebugPrintNoPrefix("%s", text ? text : "");
}

void CScriptEngine::CmdAddKeyWords(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (AddKeyWords): Argument underrun");
    return LineFailed();
  }
  int i = 0;
  // Arguments are taken as keyword and tag pairs. With five arguments the loop handles 0-1 and 2-3
  // and stops at i = 4, which the check below reports as a keyword without a tag. An error inside
  // the loop stops at that pair and takes back none of the earlier ones.
  for (; i + 1 < line.ArgCount; i += 2) {
    const char* keyword = line.GetArg(i);
    if (!keyword || !*keyword) {
      PrintMessage("SCRIPT ERROR (AddKeyWords): Empty argument (argument %d)", i + 1);
      return LineFailed();
    }
    if (!AddKeyWord(keyword, ToU16(ScriptArgNumber(line.GetArg(i + 1))))) {
      PrintMessage("SCRIPT ERROR (AddKeyWords): Could not add keyword \"%s\"", keyword);
      return LineFailed();
    }
  }
  // A keyword left without its tag: the whole pairs stay added.
  if (i < line.ArgCount) {
    PrintMessage("SCRIPT ERROR (AddKeyWords): Argument underrun");
    LineFailed();
  }
}

void CScriptEngine::CmdDoKeyWord(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (DoKeyWord): Argument underrun");
    return LineFailed();
  }
  const char* text = line.GetArg(0);
  uint16_t tag = FindKeyWord(text);
  // Zero from FindKeyWord is read as "no such keyword". Both failures in this method also set
  // Done, which the other jump commands here do not do when their tag is bad.
  if (!tag) {
    PrintMessage("SCRIPT ERROR (DoKeyWord): Invalid tag for \"%s\"", text ? text : "");
    Done = 1;
    return LineFailed();
  }
  if (!GotoID(tag)) {
    PrintMessage("SCRIPT ERROR (DoKeyWord): Invalid tag %d", tag);
    Done = 1;
    LineFailed();
  }
}

void CScriptEngine::CmdDoConvInput(const CScriptCommand& line) {
  // The reply stays the line's own text; it serves until the engine is reset.
  if (line.ArgCount > 0 && line.GetArg(0)) Reply = line.GetArg(0);
  ConvInput();
}

void CScriptEngine::CmdDoKeyInput(const CScriptCommand& line) {
  bool show = false;
  // The options are checked before the wait, so a wrong one fails the line without the player
  // having to press a key.
  for (int i = 0; i < line.ArgCount; ++i) {
    const char* option = line.GetArg(i);
    if (!option || strcmp(option, "-SHOW") != 0) {
      PrintMessage("SCRIPT ERROR (DoKeyInput): Invalid option: %s", option ? option : "");
      return LineFailed();
    }
    show = true;
  }
  int key = WaitInputKey();
  // Once the program is quitting, the returned key is not an answer and must not cause a jump.
  if (AIsQuitting()) return;
  char text[2] = {0, 0};
  // The name starts out pointing at the one-character buffer, so filling text[0] below also fills
  // the name. Arrow keys replace it with a word, which lets a script list LEFT or UP as a keyword
  // like any other.
  const char* name = text;
  switch (key) {
    case win::VK_LEFT: name = "LEFT"; break;
    case win::VK_UP: name = "UP"; break;
    case win::VK_RIGHT: name = "RIGHT"; break;
    case win::VK_DOWN: name = "DOWN"; break;
    default:
      text[0] = GetPrintableChar(key);
      if (!text[0]) return;
  }
  uint16_t tag = FindKeyWord(name);
  // A key that matches no keyword ends the line quietly, without a jump or a failure. The echo
  // comes after this test, so -SHOW prints only keys that mean something to the script.
  if (!tag) return;
  if (show) PrintMessageNNL("%s", name);
  if (!GotoID(tag)) {
    PrintMessage("SCRIPT ERROR (DoKeyInput): Invalid tag %d", tag);
    LineFailed();
  }
}

void CScriptEngine::CmdDoStringInput(const CScriptCommand& line) {
  uint16_t invalidTag = 0;
  const char* invalidMessage = nullptr;
  bool noNewLine = false, pauseOnInvalid = false, abortOnNone = false;
  // Options act in the order they are written, and -PROMPT prints as soon as it is met. If a later
  // option is wrong, the prompt is already on the screen when the line fails.
  for (int i = 0; i < line.ArgCount; ++i) {
    const char* option = line.GetArg(i);
    if (!option) option = "";
    if (strcmp(option, "-PROMPT") == 0) {
      PrintMessageNNL("%s", Prompt);
    } else if (strcmp(option, "-ITAG") == 0) {
      if (i + 1 >= line.ArgCount) {
        PrintMessage("SCRIPT ERROR (DoStringInput -ITAG): Argument underrun");
        return LineFailed();
      }
      // The increment consumes the option's value, so it is not taken for an option itself. For
      // "-ITAG 40 -NNL" the value is read at index 1 and the loop goes on at index 2. The bounds
      // test above must come first; -IMESSAGE works the same way.
      invalidTag = ToU16(ScriptArgNumber(line.GetArg(++i)));
    } else if (strcmp(option, "-IMESSAGE") == 0) {
      if (i + 1 >= line.ArgCount) {
        PrintMessage("SCRIPT ERROR (DoStringInput -IMESSAGE): Argument underrun");
        return LineFailed();
      }
      invalidMessage = line.GetArg(++i);
    } else if (strcmp(option, "-NNL") == 0) {
      noNewLine = true;
    } else if (strcmp(option, "-IPAUSE") == 0) {
      pauseOnInvalid = true;
    } else if (strcmp(option, "-ABORTNONE") == 0) {
      abortOnNone = true;
    } else {
      PrintMessage("SCRIPT ERROR (DoStringInput): Invalid option: %s", option);
      return LineFailed();
    }
  }

  // Asking the player starts the safety count again from zero, as in CmdVerify, so what was
  // counted before the question no longer adds up towards the limit.
  SafetyCount = 0;
  const char* answer = InputString(kMaxAnswer, kOriginalInputMode);
  if (AIsQuitting()) return;
  // An empty answer is not an unknown one: the -IMESSAGE, -IPAUSE and -ITAG handling below is
  // skipped. It ends the line quietly unless -ABORTNONE turns it into an ABORT result.
  if (!answer || !*answer) {
    if (abortOnNone) {
      Result = ABORT;
      Done = 1;
    }
    return;
  }
  // A known keyword returns here even when its jump fails, so the handling of unknown answers
  // never runs for it.
  if (uint16_t tag = FindKeyWord(answer)) {
    if (!GotoID(tag)) {
      PrintMessage("SCRIPT ERROR (DoStringInput): Invalid tag %d", tag);
      LineFailed();
    }
    return;
  }
  if (invalidMessage) {
    if (noNewLine) {
      PrintMessageNNL("%s", invalidMessage);
    } else {
      PrintMessageText(invalidMessage);
    }
  }
  // The order matters for an unknown answer: message first, then the pause, then the jump, so the
  // player can read the message before the script moves on.
  if (pauseOnInvalid) PressAnyKey();
  // An invalidTag of 0 means that no jump was asked for; the line then ends without a failure.
  if (invalidTag && !GotoID(invalidTag)) {
    PrintMessage("SCRIPT ERROR (DoStringInput): Invalid tag %d for \"invalid\" (unknown) string", invalidTag);
    LineFailed();
  }
}

void CScriptEngine::CmdVerify(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (Verify): Argument underrun");
    return LineFailed();
  }
  bool invert = false, strict = false;
  // Argument 0 is the tag to jump to, so the options start at 1.
  for (int i = 1; i < line.ArgCount; ++i) {
    const char* option = line.GetArg(i);
    if (option && strcmp(option, "-NOT") == 0) {
      invert = true;
    } else if (option && strcmp(option, "-ND") == 0) {
      strict = true;
    } else {
      PrintMessage("SCRIPT ERROR (Verify): Invalid option: %s", option ? option : "");
      return LineFailed();
    }
  }
  SafetyCount = 0;
  bool yes = (strict ? WaitYesNo() : AskYesNo()) != 0;
  // This test must stay ahead of the inversion: with -NOT, a zero returned because the program is
  // quitting would otherwise count as a yes and jump.
  if (AIsQuitting()) return;
  if (invert) yes = !yes;
  if (!yes) return;
  const char* tag = line.GetArg(0);
  if (!GotoTag(tag)) {
    PrintMessage("SCRIPT ERROR (Verify): Invalid tag %s", tag ? tag : "");
    LineFailed();
  }
}

void CScriptEngine::CmdPause(const CScriptCommand& line) {
  bool wait = true;
  for (int i = 0; i < line.ArgCount; ++i) {
    const char* option = line.GetArg(i);
    if (option && strcmp(option, "-APINC") == 0) {
      // The line is counted as soon as the option is read, even if a later option fails the
      // command. Without a current text display there is nothing to count. "-APINC -DONE" counts
      // the line and does not wait.
      if (CTextDisplay* td = GetCurrentTD()) td->CountPauseLine();
    } else if (option && strcmp(option, "-DONE") == 0) {
      wait = false;
    } else {
      PrintMessage("SCRIPT ERROR (Pause): Invalid option: %s", option ? option : "");
      return LineFailed();
    }
  }
  if (wait) PressAnyKey();
}

void CScriptEngine::CmdRandom(const CScriptCommand& line) {
  if (line.ArgCount < 2) {
    PrintMessage("SCRIPT ERROR (Random): Argument underrun");
    return LineFailed();
  }
  int32_t chance = ScriptArgNumber(line.GetArg(0));
  int roll = RandomInt(1, 100);
  if (gDebugOn) DebugPrintNoPrefix("DBG (Random): Rolled %d (chance %d)", roll, chance);
  // The jump is taken when the roll is at most the chance: with a chance of 30, a roll of 30 jumps
  // and 31 does not. A chance of 0 or less never jumps and one of 100 or more does so every time.
  // The tag is looked at only after a winning roll, so a bad one goes unreported until then.
  if (roll > chance) return;
  uint16_t tag = ToU16(ScriptArgNumber(line.GetArg(1)));
  if (!GotoID(tag)) {
    PrintMessage("SCRIPT ERROR (Random): Invalid tag %d", tag);
    LineFailed();
  }
}

void CScriptEngine::CmdCRandom(const CScriptCommand& line) {
  // Arguments come as weight and tag pairs, at least two of them; the parity test below rejects a
  // weight without its tag.
  if (line.ArgCount < 4) {
    PrintMessage("SCRIPT ERROR (CRandom): Argument underrun");
    return LineFailed();
  }
  if (line.ArgCount % 2) {
    PrintMessage("SCRIPT ERROR (CRandom): Missing argument");
    return LineFailed();
  }
  const int pairs = line.ArgCount / 2;
  // The non-throwing form gives null when memory runs out, so the failure becomes a script error
  // instead of an exception. The unique_ptr frees the array on each of the returns below.
  std::unique_ptr<int16_t[]> weights(new (std::nothrow) int16_t[pairs]);
  if (!weights) {
    PrintMessage("SCRIPT ERROR (CRandom): Could not allocate array");
    return LineFailed();
  }
  // The weights add up in 32 bits: sixteen would wrap a sum of large weights.
  int32_t sum = 0;
  for (int i = 0; i < pairs; ++i) {
    weights[i] = ToS16(ScriptArgNumber(line.GetArg(2 * i)));
    sum += weights[i];
  }
  int chosen = -1;
  // A total below 1 leaves nothing to roll for: no pair can be chosen.
  if (sum >= 1) {
    int roll = RandomInt(1, sum);
    if (gDebugOn) DebugPrintNoPrefix("DBG (CRandom): Rolled %d (chance %d)", roll, sum);
    int32_t running = 0;
    // Picks the first pair whose running total reaches the roll. Weights 10, 20 and 70 give a sum
    // of 100; a roll of 25 passes over 10 and stops at 30, so pair 1 is chosen and its tag is
    // argument 3. A pair of weight zero does not raise the total and cannot be chosen.
    for (int i = 0; i < pairs && chosen < 0; ++i) {
      running += weights[i];
      if (running >= roll) chosen = i;
    }
  }
  if (chosen < 0) {
    PrintMessage("SCRIPT ERROR (CRandom): Could not find tag");
    return LineFailed();
  }
  const char* tagText = line.GetArg(2 * chosen + 1);
  // A tag of "-" gives its weight to doing nothing: the line ends without a jump and without
  // failing.
  if (tagText && strcmp(tagText, "-") == 0) return;
  uint16_t tag = ToU16(ScriptArgNumber(tagText));
  if (!GotoID(tag)) {
    PrintMessage("SCRIPT ERROR (CRandom): Invalid tag %d", tag);
    LineFailed();
  }
}

void CScriptEngine::CmdCheckState(const CScriptCommand& line) {
  if (line.ArgCount < 2) {
    PrintMessage("SCRIPT ERROR (CheckState): Argument underrun");
    return LineFailed();
  }
  const char* state = line.GetArg(0);
  if (!state) state = "";
  // A leading "!" reverses the test and is skipped before the name is looked up: "!ABORT" jumps
  // when the state is anything but ABORT. The comparison uses PrevResult, not the Result that
  // CmdBreak sets.
  bool invert = state[0] == '!';
  uint8_t wanted = GetResultState(invert ? state + 1 : state);
  bool jump = invert ? PrevResult != wanted : PrevResult == wanted;
  if (!jump) return;
  uint16_t tag = ToU16(ScriptArgNumber(line.GetArg(1)));
  if (!GotoID(tag)) {
    PrintMessage("SCRIPT ERROR (CheckState): Invalid tag %d", tag);
    LineFailed();
  }
}

void CScriptEngine::CmdSetSafety(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (SetSafety): Argument underrun");
    return LineFailed();
  }
  SetSafety(ToU16(ScriptArgNumber(line.GetArg(0))));
}

void CScriptEngine::CmdInitKWList(const CScriptCommand& line) {
  if (line.ArgCount < 1) {
    PrintMessage("SCRIPT ERROR (InitKWList): Argument underrun");
    return LineFailed();
  }
  int16_t size = ToS16(ScriptArgNumber(line.GetArg(0)));
  // The test is made on the value after narrowing to 16 bits, the same one InitKeyWords receives,
  // so a list size below 1 never reaches it.
  if (size < 1) {
    PrintMessage("SCRIPT ERROR (InitKWList): Keyword list size %d out of range", size);
    return LineFailed();
  }
  if (!InitKeyWords(size)) {
    PrintMessage("SCRIPT ERROR (InitKWList): Init failed");
    LineFailed();
  }
}

void CScriptEngine::CmdTime() {
  char text[64];
  AFormatLocalTime(text);
  PrintMessage("Time: %s", text);
}

void CScriptEngine::CmdPing() { PrintMessage("Script running"); }
