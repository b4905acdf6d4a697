// CScriptEngine: the state of one running script, its step, its jumps, its
// built-in control commands and its conversation keyword list.
#pragma once

#include <cstdint>

class CVPIList;
class CLoadedScript;
class CScriptCommand;

// One keyword of the conversation list and the line ID it leads to. The
// entry keeps its own copy of the keyword, so that a list filled by a line
// that is freed after it ran (the console's, a plug-in's) stays sound.
struct KWEntry {
  KWEntry(const char* keyword, uint16_t tag);
  ~KWEntry();
  KWEntry(const KWEntry&) = delete;
  KWEntry& operator=(const KWEntry&) = delete;

  char* KeyWord;  // owned copy
  uint16_t Tag;
};

class CScriptEngine {
 public:
  // Result states of a line.
  enum State : uint8_t { NORM = 0, ERROR = 1, ABORT = 2, INC = 3, TRM = 4, RESTART = 5, END = 6 };

  CScriptEngine();
  ~CScriptEngine();
  CScriptEngine(const CScriptEngine&) = delete;
  CScriptEngine& operator=(const CScriptEngine&) = delete;

  // Every field back to its starting value; the keyword list is freed, the
  // script is not (the engine never owns it).
  void Reset();
  // Sets the script to run (a loaded script made by the loader, or null to
  // drop it); for a script, LineCount becomes its slot count and the safety
  // limit is raised to it when lower. The position does not change.
  void SetScript(CVPIList* script);
  // Forgets the script and empties the keyword list (whose lines may be the
  // script's); the rest of the state stays as the run left it.
  void DropScript();

  // The next line for the game-command executors, after the engine has run
  // its own lines; null while waiting, after the end, or when the line ran
  // here.
  CScriptCommand* Step();
  // The line at NextPos, or null (and Done) past the end or at an empty slot.
  CScriptCommand* FetchNext();
  // Runs a built-in line (codes 1 to 22) and returns null; hands any other
  // line back unchanged. PrevResult takes Result first, for every line.
  CScriptCommand* RunBuiltIn(CScriptCommand* line);

  // Jumps: 1 when made (a jump to ID 0 ends the script; without a script
  // the ID goes to PendingTag), 0 when no line has the ID.
  int GotoID(uint16_t id);
  // A tag text: "N" and an ID for the nearest such line at or after the
  // current one, "P" for the nearest at or before it, else an ID.
  int GotoTag(const char* tag);
  // The same in two steps, for a line that reads its tag once: the kind
  // ('N', 'P' or 0 for a plain ID) and the ID of a tag text (null reads as
  // ""), and the jump to them.
  static void ReadTag(const char* tag, char* kind, uint16_t* id);
  int GotoTag(char kind, uint16_t id);
  // The first line with the ID; null for ID 0, no script or no such line.
  CScriptCommand* GetCommandByID(uint16_t id) const;

  void SetSafety(uint16_t limit) {
    SafetyLimit = limit;
    SafetyCount = 0;
  }
  void ResetSafety() { SafetyCount = 0; }
  void SetDone() { Done = 1; }
  uint8_t IsDone() const { return Done; }
  uint8_t IsWaiting() const { return WaitCount != 0; }
  // "SCRIPT ERROR: Line %d" with the 0-based slot of the line being run.
  void PrintLineError() const;

  // ---- conversation keyword list and Def values (script/keyword_list.cpp, script/def_values.cpp) ----
  // A new list of n empty slots (64 when n is below 1); 0 when it cannot be
  // made, and the engine then has none.
  int InitKeyWords(int32_t n);
  int AddKeyWord(const char* keyword, uint16_t tag);
  // The tag of the first keyword that matches the text; 0 for none.
  uint16_t FindKeyWord(const char* text) const;
  // The conversation input loop; 1.
  int ConvInput();
  // The Def line with the ID (the first slot with it); null for ID 0, no
  // script, no such line or a line that is not a Def line. A script's lines
  // stay where the load put them, so the line found holds for as long as
  // the script (by its address and serial) is the engine's.
  CScriptCommand* GetDefLine(uint16_t id) const;
  const char* GetDefArg(uint16_t id, int position) const;
  const char* GetArgValue(const CScriptCommand* line, int position) const;
  int SetDefArg(uint16_t id, int position, char* text, int copy);

  // ---- the record ----
  CLoadedScript* LoadedScript = nullptr;  // not owned
  int32_t LineCount = 0;
  int32_t NextPos = 0;
  int32_t CurPos = 0;
  uint8_t Done = 0;
  // Held in 32 bits so that a limit of 32768 to 65535 (a long script, or
  // SetSafety given such a number) is a limit and not an instant stop.
  int32_t SafetyCount = 0;
  int32_t SafetyLimit = 100;
  uint16_t WaitCount = 0;
  int32_t KWSlots = 0;
  KWEntry** KWList = nullptr;  // owned, with its entries
  const char* Prompt = "> ";   // not owned
  const char* Reply = "Huh?";  // not owned
  uint8_t Result = NORM;
  uint8_t PrevResult = NORM;
  uint16_t PendingTag = 0;

 private:
  void FreeKeyWords();
  // Prints the message's line error and sets Result to ERROR.
  void LineFailed();
  void RunBuiltInCode(const CScriptCommand& line);

  // The built-in commands (script/builtin_commands.cpp).
  void CmdBreak(const CScriptCommand& line);
  void CmdGoto(const CScriptCommand& line);
  void CmdWaitTurns(const CScriptCommand& line);
  void CmdWaitTime(const CScriptCommand& line);
  void CmdMessage(const CScriptCommand& line);
  void CmdDbg(const CScriptCommand& line);
  void CmdAddKeyWords(const CScriptCommand& line);
  void CmdDoKeyWord(const CScriptCommand& line);
  void CmdDoConvInput(const CScriptCommand& line);
  void CmdDoKeyInput(const CScriptCommand& line);
  void CmdDoStringInput(const CScriptCommand& line);
  void CmdVerify(const CScriptCommand& line);
  void CmdPause(const CScriptCommand& line);
  void CmdRandom(const CScriptCommand& line);
  void CmdCRandom(const CScriptCommand& line);
  void CmdCheckState(const CScriptCommand& line);
  void CmdSetSafety(const CScriptCommand& line);
  void CmdInitKWList(const CScriptCommand& line);
  void CmdTime();
  void CmdPing();
};

// 1 when the keyword matches the input: letters a to z match their capitals,
// and a "*" in the keyword matches any rest of the input.
int MatchKeyWord(const char* input, const char* keyword);

// "NORM" 0, "ERROR" 1, "ABORT" 2, "INC" 3, "TRM" 4, "RESTART" 5, "END" 6;
// any other text its decimal value as a byte.
uint8_t GetResultState(const char* word);

// A script argument read as a decimal number: leading blanks and a sign,
// digits up to the first other character, 0 without digits (and for null).
int32_t ScriptArgNumber(const char* text);
