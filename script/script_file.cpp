// The script loader: header and buffer size, comment forms, command lines
// with quoted and plain arguments, both kinds of include, and the free
// routine of a loaded script.
#include "script/script_file.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "framework/text/text_scan.h"
#include "script/script_words.h"

namespace {

// One byte of the buffer is kept for the closing zero; a collected length above this is refused as
// too long.
constexpr size_t kMaxWord = sizeof(gScratchBuffer) - 1;  // 4095 characters
constexpr int kMaxArgs = 256;

// The next character without taking it; EOF at the end of the file.
inline int Peek(FILE* file) {
  // getc_unlocked takes no stream lock, so the file must not be read by another thread during a
  // load. One pushed-back character is all that ungetc guarantees, and Peek needs no more.
  int c = getc_unlocked(file);
  if (c != EOF) ungetc(c, file);
  return c;
}

// Takes blanks (only ' ': a tab is no separator on a command line).
inline size_t SkipBlanksOnly(FILE* file) {
  win::StreamCursor in(file);
  size_t n = 0;
  // The predicate counts while it accepts, because CommandLine must know whether there was a blank
  // at all.
  text_scan::SkipWhile(in, [&n](unsigned char c) { return c == ' ' ? (++n, true) : false; });
  return n;
}

// A word that begins with a decimal number: digits, optionally after a sign.
inline bool BeginsWithNumber(const char* word) {
  // "5", "+5" and "-5x" pass; a lone "-" does not, since a digit must follow the sign.
  if (*word == '+' || *word == '-') ++word;
  return *word >= '0' && *word <= '9';
}

using OwnedText = std::unique_ptr<char[]>;

// Reads one script, with at most one include open at a time. main_ belongs to the caller; include_
// and list_ belong to the parser, so Run and its helpers can return at any failure and leave the
// cleanup to the destructor. Only Finish gives the list away.
class ScriptParser {
 public:
  ScriptParser(FILE* file, uint16_t scenario) : main_(file), scenario_(scenario) {}
  // After a successful Run both members are null: Finish is reached only with no include open, and
  // it clears list_. What is left here comes from a failed load.
  ~ScriptParser() {
    if (include_) fclose(include_);
    FreeScript(list_);
  }

  CLoadedScript* Run();

 private:
  enum class Line { kNext, kDone, kFailed };
  Line CommandLine(FILE* file, uint16_t id);
  bool Include();
  FILE* Current() const { return include_ ? include_ : main_; }
  void CloseInclude() {
    fclose(include_);
    include_ = nullptr;
  }
  CLoadedScript* Finish() {
    // The index is built once, after the last line of the main file and its includes has been
    // appended.
    list_->BuildIndex();
    CLoadedScript* done = list_;
    list_ = nullptr;
    return done;
  }

  FILE* main_;
  FILE* include_ = nullptr;
  uint16_t scenario_;
  CLoadedScript* list_ = nullptr;
  int32_t bufferSize_ = 0;
  int32_t lines_ = 0;
  bool inBlock_ = false;
};

CLoadedScript* ScriptParser::Run() {
  int64_t size = 0;
  // A missing or negative size fails silently; above 65535 the list cannot
  // be made (IDs and positions are 16-bit), which also fails silently.
  if (ScanNumber(main_, &size) != 1 || size < 0) return nullptr;
  list_ = new (std::nothrow) CLoadedScript;
  if (!list_ || size > 65535 || !list_->Init(static_cast<int32_t>(size), 0)) return nullptr;
  bufferSize_ = static_cast<int32_t>(size);

  for (;;) {
    // Chosen anew for each word, so opening or closing an include switches the source without any
    // other step. When an include runs out, reading goes on in the main file.
    FILE* file = Current();
    if (ScanToken(file, gScratchBuffer, sizeof(gScratchBuffer)) == kScanEnd) {
      if (!include_) return Finish();
      CloseInclude();
      continue;
    }
    const char* word = gScratchBuffer;
    if (inBlock_) {
      if (strcmp(word, "*/") == 0) inBlock_ = false;
      SkipRestOfLine(file);
      continue;
    }
    // The "#" must be a word of its own. A line starting "#note" is dropped as well, but by the
    // number test further down.
    if (strcmp(word, "#") == 0) {
      SkipRestOfLine(file);
      continue;
    }
    if (strcmp(word, "/*") == 0) {
      inBlock_ = true;
      SkipRestOfLine(file);
      continue;
    }
    if (strcmp(word, "END") == 0) {
      // The main file stops right after the word: a script written inside
      // another file leaves the rest of that file to its caller.
      if (!include_) return Finish();
      CloseInclude();
      SkipRestOfLine(main_);
      continue;
    }
    if (strcmp(word, "INCLUDE:") == 0) {
      if (!Include()) return nullptr;
      continue;
    }
    if (!BeginsWithNumber(word)) {
      SkipRestOfLine(file);
      continue;
    }
    if (CommandLine(file, ToU16(ParseDecimal(word))) == Line::kFailed) return nullptr;
  }
}

// Parses the rest of one numbered line and appends it to the list. The ID comes in as a number
// because gScratchBuffer, which held its text, is reused here for the command word and then for
// each argument.
ScriptParser::Line ScriptParser::CommandLine(FILE* file, uint16_t id) {
  // One or more blanks, then the command word on the same line.
  if (SkipBlanksOnly(file) == 0) return Line::kFailed;
  int next = Peek(file);
  // An ID with no command after it fails the whole load, without a message.
  if (next == EOF || next == '\n') return Line::kFailed;
  size_t length;
  {
    // The cursor lives only in this block, so it is gone before SkipBlanksOnly and Peek read the
    // file directly again.
    win::StreamCursor in(file);
    length = text_scan::CollectWord(in, gScratchBuffer, sizeof(gScratchBuffer),
                                    [](unsigned char c) { return c == ' ' || c == '\n'; });
  }
  if (length > kMaxWord) {
    PrintMessage("ERROR (SCRIPT LOADER): Command word too long (line ID %d)", id);
    return Line::kFailed;
  }
  uint16_t code = GetScriptCommandCode(gScratchBuffer);
  if (!code) {
    PrintMessage("ERROR (SCRIPT LOADER): Invalid command \"%s\"", gScratchBuffer);
    return Line::kFailed;
  }
  // lines_ counts the lines already appended: with a buffer size of 2, the third command line
  // fails here, before its arguments are read.
  if (lines_ >= bufferSize_) {
    PrintMessage("ERROR (SCRIPT LOADER): Too few lines (%d)", bufferSize_);
    return Line::kFailed;
  }

  // The texts are gathered first because Init needs their number. Until they are handed to the
  // command, this vector frees them on every early return.
  std::vector<OwnedText> args;
  // Arguments past the 256th are not stored; SkipRestOfLine at the end drops them. The limit also
  // keeps the count well inside the int16_t that Init takes.
  while (static_cast<int>(args.size()) < kMaxArgs) {
    SkipBlanksOnly(file);
    next = Peek(file);
    if (next == EOF || next == '\n') break;
    win::StreamCursor in(file);
    if (next == '"') {
      // A quoted argument runs to the next double quote of the file, line
      // ends included; "" is an empty text.
      in.TakeTo(in.Position() + 1);
      length = text_scan::CollectUntil(in, '"', gScratchBuffer, sizeof(gScratchBuffer));
      if (length > kMaxWord) {
        PrintMessage("ERROR (SCRIPT LOADER): Argument too long (line ID %d)", id);
        return Line::kFailed;
      }
      if (!in.More()) {
        PrintMessage("ERROR (SCRIPT LOADER): Unclosed quote (line ID %d)", id);
        return Line::kFailed;
      }
      // Steps over the closing quote; otherwise the next pass would take it for an opening one.
      in.TakeTo(in.Position() + 1);
    } else {
      // A quote counts only as the first character of an argument: a"b is stored as it stands. A
      // tab also stays part of the word.
      length = text_scan::CollectWord(in, gScratchBuffer, sizeof(gScratchBuffer),
                                      [](unsigned char c) { return c == ' ' || c == '\n'; });
      if (length > kMaxWord) {
        PrintMessage("ERROR (SCRIPT LOADER): Argument too long (line ID %d)", id);
        return Line::kFailed;
      }
    }
    // Copied at once, since the next argument overwrites the buffer.
    OwnedText text(AllocString(gScratchBuffer));
    if (!text) return Line::kFailed;
    args.push_back(std::move(text));
  }

  std::unique_ptr<CScriptCommand> command(new (std::nothrow) CScriptCommand);
  if (!command || !command->Init(static_cast<int16_t>(args.size()))) return Line::kFailed;
  command->Code = code;
  // Each text passes to the record here. No position can be refused, because Init made exactly
  // args.size() slots.
  for (size_t i = 0; i < args.size(); ++i) command->SetArg(static_cast<int>(i), args[i].release());
  if (!list_->Append(id, command.get())) {
    PrintMessage("ERROR (SCRIPT LOADER): Could not add line ID %d", id);
    return Line::kFailed;
  }
  // Let go only after Append has accepted the line: any earlier and a failed Append would leak it,
  // without this both the list and the pointer would delete it.
  command.release();
  ++lines_;
  SkipRestOfLine(file);
  return Line::kNext;
}

bool ScriptParser::Include() {
  // There is one include_ and no stack of files, so CloseInclude can only lead back to the main
  // file.
  if (include_) {
    PrintMessage("ERROR (SCRIPT LOADER): Cannot include from an include");
    return false;
  }
  const char* rest = ReadRestOfLine(main_);
  char name[sizeof(gScratchBuffer)] = "";
  char option[sizeof(gScratchBuffer)] = "";
  if (rest) {
    const char* cursor = rest;
    ParseStringArg(&cursor, name, sizeof(name));
    ParseStringArg(&cursor, option, sizeof(option));
  }
  // This also catches a line with nothing after "INCLUDE:", as name starts out empty.
  if (!name[0]) {
    PrintMessage("ERROR (SCRIPT LOADER): Include filename missing");
    return false;
  }
  // The name goes through the data-directory resolver: an absolute name, a
  // drive letter or a ".." part is refused like a missing file.
  std::string shown = "DATA" + std::to_string(scenario_) + "\\" + name;
  char path[sizeof(gScratchBuffer) + 16];
  FILE* file = BuildDataPath(path, sizeof(path), scenario_, name) ? CheckedFOpen(path, "r") : nullptr;
  if (!file) {
    PrintMessage("ERROR (SCRIPT LOADER): Could not open include file %s", shown.c_str());
    return false;
  }
  // Stored before the checks below, so that the destructor closes the file if one of them fails.
  include_ = file;
  // Without this option the include is read from its first word and its lines must fit in the size
  // already declared. With it, reading starts after the include's own "SCRIPT:" and size, and that
  // size is added: 100 and 50 make room for 150 lines.
  if (strcmp(option, "-SCRIPT") == 0) {
    if (!SeekKeyword(file, "SCRIPT:")) {
      PrintMessage("ERROR (SCRIPT LOADER): SCRIPT command missing in include file %s", shown.c_str());
      return false;
    }
    int64_t size = 0;
    if (ScanNumber(file, &size) != 1 || size < 1) {
      PrintMessage("ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file %s", shown.c_str());
      return false;
    }
    if (size > 65535 || !list_->Grow(static_cast<int32_t>(size))) {
      PrintMessage("ERROR (SCRIPT LOADER): Could not increase buffers by %d for include file %s", ToInt32(size),
                   shown.c_str());
      return false;
    }
    // Raised only after Grow succeeded, so the limit tested in CommandLine matches the list's real
    // room.
    bufferSize_ += static_cast<int32_t>(size);
  }
  return true;
}

}  // namespace

CLoadedScript* ParseScript(FILE* file, uint16_t scenario) {
  if (!file) return nullptr;
  ScriptParser parser(file, scenario);
  return parser.Run();
}

CLoadedScript* LoadScriptFP(const char* path, uint16_t scenario) {
  FILE* file = CheckedFOpen(path, "r");
  if (!file) return nullptr;
  // ParseScript leaves the file open in every case, so the single fclose below serves success and
  // failure alike.
  CLoadedScript* script = SeekKeyword(file, "SCRIPT:") ? ParseScript(file, scenario) : nullptr;
  fclose(file);
  return script;
}

CLoadedScript* LoadScriptFileByID(uint16_t scenario, uint16_t id) {
  char path[64];
  snprintf(path, sizeof(path), "DATA%u\\script%u.dat", scenario, id);
  return LoadScriptFP(path, scenario);
}

void FreeScript(CVPIList* script) {
  if (!script) return;
  auto* loaded = static_cast<CLoadedScript*>(script);
  // A run is still stepping this list and may hold a pointer to one of its lines. The mark makes
  // the last EndScriptRun call back here.
  if (loaded->runs_ > 0) {
    loaded->freed_ = true;
    return;
  }
  // The cast gives delete the real type, so each line's destructor frees its argument texts. An
  // empty slot is a harmless delete of null.
  for (int32_t i = 0; i < script->GetSize(); ++i) delete static_cast<CScriptCommand*>(script->Get(i));
  delete static_cast<CLoadedScript*>(script);
}

void BeginScriptRun(CVPIList* script) {
  if (script) ++static_cast<CLoadedScript*>(script)->runs_;
}

void EndScriptRun(CVPIList* script) {
  if (!script) return;
  auto* loaded = static_cast<CLoadedScript*>(script);
  // With two nested runs the first end takes the count from 2 to 1 and returns; the second reaches
  // 0 and deletes a marked script. FreeScript needs that 0, or it would only mark the script
  // again.
  if (--loaded->runs_ > 0 || !loaded->freed_) return;
  FreeScript(script);
}
