// The script console and the plug-in console of the game object, and the
// key command that opens the script console.
#include "commands/script_console.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/text/messages.h"
#include "script/plugin_manager.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "world/game.h"

namespace {

// The line editor in overtype mode where no input mode is configured.
constexpr uint8_t kOvertypeEditor = 2;
constexpr size_t kMaxLine = 511;
constexpr int kMaxArguments = 256;

// Reads a line after "> ", starting from `start` when given; empty when the
// player just pressed Return.
std::string ReadConsoleLine(const std::string* start) {
  PrintMessageNNL("> ");
  char* text = nullptr;
  if (!InputStringPrefill(&text, start ? start->c_str() : nullptr, kOvertypeEditor) || !text) return {};
  return std::string(text, std::min(std::strlen(text), kMaxLine));
}

// Parses a console line as the script loader parses a line, within the one
// line: blanks separate, a quoted argument runs to the next quote (or to the
// end of the line when none closes it); at most 256 arguments, the rest
// dropped. 0 (printed) when the word names no command.
int ParseConsoleLine(const std::string& text, CScriptCommand* line) {
  size_t end = text.find(' ');
  std::string word = text.substr(0, end);
  if (word.empty()) {
    PrintMessage("Invalid command");
    return 0;
  }
  uint16_t code = GetScriptCommandCode(word.c_str());
  if (!code) {
    PrintMessage("Invalid command %s", word.c_str());
    return 0;
  }
  std::vector<std::string> arguments;
  size_t pos = end == std::string::npos ? text.size() : end;
  while (pos < text.size() && static_cast<int>(arguments.size()) < kMaxArguments) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) break;
    size_t stop;
    if (text[pos] == '"') {
      stop = text.find('"', pos + 1);
      if (stop == std::string::npos) stop = text.size();
      arguments.push_back(text.substr(pos + 1, stop - pos - 1));
      pos = stop + 1;
    } else {
      stop = text.find(' ', pos);
      if (stop == std::string::npos) stop = text.size();
      arguments.push_back(text.substr(pos, stop - pos));
      pos = stop;
    }
  }
  line->Clear();
  if (!line->Init(static_cast<int16_t>(arguments.size()))) return 0;
  line->Code = code;
  for (size_t i = 0; i < arguments.size(); ++i) line->CopyArg(static_cast<int>(i), arguments[i].c_str());
  return 1;
}

void PrintResult(const CScriptEngine& engine) {
  switch (engine.Result) {
    case CScriptEngine::NORM: break;
    case CScriptEngine::ERROR: PrintMessage("Result state: ERROR"); break;
    case CScriptEngine::ABORT: PrintMessage("Result state: ABORT"); break;
    case CScriptEngine::INC: PrintMessage("Result state: INCOMPLETE"); break;
    default: PrintMessage("Result state: %d", engine.Result); break;
  }
  if (engine.PendingTag) PrintMessage("Tag: %d", engine.PendingTag);
}

}  // namespace

int CGame::console() {
  for (const char* text :
       {"*** Script Console ***", "!!: Repeat", "e: Edit previous command", "t: Display tag", "<Return>: Exit"})
    PrintMessage("%s", text);
  PrintNewLine();
  std::string previous;
  CScriptCommand parsed;
  uint16_t previousCode = 0;
  bool edit = false;
  for (;;) {
    std::string text = ReadConsoleLine(edit ? &previous : nullptr);
    edit = false;
    if (text.empty()) break;
    if (text == "!!") {
      if (!previousCode) {
        PrintMessage("No previous command defined");
        continue;
      }
    } else if (text == "t") {
      PrintMessage("Tag: %d", ScriptEngine.PendingTag);
      continue;
    } else if (text == "e") {
      edit = true;
      continue;
    } else {
      previous = text;
      previousCode = 0;
      if (!ParseConsoleLine(text, &parsed)) continue;
      previousCode = parsed.Code;
    }
    ScriptEngine.PendingTag = 0;
    RunScriptLine(&ScriptEngine, &parsed, 1);
    PrintResult(ScriptEngine);
  }
  return 1;
}

int CGame::PluginConsole() {
  if (!PlugIns) {
    PrintMessage("ERROR (PluginConsole): Plugin manager not created");
    return 1;
  }
  PrintMessage("*** Plugin Console ***");
  PrintMessage("(<Return> to exit)");
  PrintNewLine();
  std::string previous;
  bool edit = false;
  for (;;) {
    std::string text = ReadConsoleLine(edit ? &previous : nullptr);
    edit = false;
    if (text.empty()) return 1;
    if (text == "e") {
      edit = true;
      continue;
    }
    if (text != "!!") previous = text;
    const char* answer = PlugIns->SendCommand(previous.c_str());
    if (answer)
      PrintMessage("%s", answer);
    else
      PrintMessage("WARNING (PluginConsole): No plugin returned a value");
  }
}

int ScriptConsoleCmd(CGame* game) {
  if (!game || !game->CheatAllowed) return 1;
  SetTDAutoPause(0);
  PrintNewLine();
  game->console();
  game->CMDPrompt();
  game->RestoreTextPause();
  return 1;
}
