// Stand-in for the script loader until the script parser is written: it
// keeps the lines after "SCRIPT:" as they stand, each with command code 0.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/data_path.h"
#include "framework/vpi_list.h"
#include "script/script_file.h"

// Collects every line after "SCRIPT:" as text first and builds the list afterwards, so that Init
// can be given the exact number of lines.
CVPIList* LoadScriptFileByID(uint16_t scenarioNum, uint16_t scriptNum) {
  char name[32];
  std::snprintf(name, sizeof name, "script%u.dat", static_cast<unsigned>(scriptNum));
  char path[64];
  if (!BuildDataPath(path, sizeof path, scenarioNum, name)) return nullptr;
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  bool found = false;
  std::vector<std::string> lines;
  while (char* keyword = reader.NextKeyword()) {
    if (!*keyword) continue;
    // Copied before RestOfLine moves the reader on, so the word does not depend on the reader's
    // buffer.
    std::string word = keyword;
    const char* rest = reader.RestOfLine();
    if (!found) {
      found = word == "SCRIPT:";
      continue;
    }
    lines.push_back(rest ? word + " " + rest : word);
  }
  if (!found) return nullptr;
  auto* script = new (std::nothrow) CVPIList;
  // A script without lines still gets a list with one slot.
  if (!script || !script->Init(static_cast<int32_t>(lines.size() ? lines.size() : 1), 0)) {
    delete script;
    return nullptr;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    auto* line = new (std::nothrow) CScriptCommand;
    if (line) {
      line->Text = new (std::nothrow) char[lines[i].size() + 1];
      if (line->Text) std::memcpy(line->Text, lines[i].c_str(), lines[i].size() + 1);
    }
    // IDs are running numbers from 1, whatever number the text itself begins with. On failure the
    // current line is not in the list yet, so it needs its own delete.
    if (!line || !line->Text || !script->Add(static_cast<uint16_t>(i + 1), line)) {
      delete line;
      FreeScript(script);
      return nullptr;
    }
  }
  return script;
}
