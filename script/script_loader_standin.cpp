// Stand-in for the script loader until the script subsystem is built: it
// keeps each numbered line's text under its line ID (every command code 0),
// so that scripts can be held, run by the runners' stand-in and freed.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/data_path.h"
#include "framework/messages.h"
#include "framework/vpi_list.h"
#include "script/script_file.h"

namespace {

char* CopyText(const char* text) {
  size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

// Expects the reader just after "SCRIPT:": first the buffer size, then the lines up to "END", an
// empty word or the end of the input, each of which returns the list built so far.
CVPIList* ParseScript(CDataFileReader* reader, uint16_t) {
  if (!reader) return nullptr;
  int32_t size = 0;
  // A size of 0 is accepted here; the first numbered line then has no declared room.
  if (!reader->ReadInt(&size) || size < 0 || size > 65535) {
    PrintMessage("ERROR (SCRIPT LOADER): Invalid buffer size");
    return nullptr;
  }
  reader->SkipLine();
  auto* script = new (std::nothrow) CVPIList;
  if (!script || !script->Init(size, 0)) {
    delete script;
    return nullptr;
  }
  while (char* word = reader->NextKeyword()) {
    if (!*word) break;
    if (std::strcmp(word, "END") == 0) {
      reader->SkipLine();
      return script;
    }
    // Only a word that begins with a digit makes a line; "-5" is skipped like any other text.
    if (!std::isdigit(static_cast<unsigned char>(word[0]))) {
      reader->SkipLine();
      continue;
    }
    // strtoul stops at the first other character and the cast keeps 16 bits: "12abc" gives 12,
    // "65537" gives 1.
    auto id = static_cast<uint16_t>(std::strtoul(word, nullptr, 10));
    const char* rest = reader->RestOfLine();
    while (rest && *rest == ' ') ++rest;
    auto* line = new (std::nothrow) CScriptCommand;
    // The tests run left to right, so Append only sees a line that has its text. Whichever step
    // fails, the line is not in the list and is deleted separately.
    if (!line || !(line->Text = CopyText(rest ? rest : "")) || !script->Append(id, line)) {
      delete line;
      PrintMessage("ERROR (SCRIPT LOADER): Script buffer overrun");
      FreeScript(script);
      return nullptr;
    }
    reader->SkipLine();
  }
  return script;
}

CVPIList* LoadScriptFileByID(uint16_t scenario, uint16_t number) {
  char name[32], path[300];
  snprintf(name, sizeof(name), "script%d.dat", number);
  if (!BuildDataPath(path, sizeof(path), scenario, name)) return nullptr;
  CDataFileReader reader;
  // FindKey must come before ParseScript, which reads the size as its first item.
  if (!reader.Open(path) || !reader.FindKey("SCRIPT:")) return nullptr;
  return ParseScript(&reader, scenario);
}
