// "save\game.dat": the named save offered at the next start.
#include <cstdio>
#include <cstring>
#include <new>

#include "data/saves/save_dirs.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/files/staged_files.h"
#include "framework/text/messages.h"
#include "shell/game_ui.h"

namespace {

const char kGameStatePath[] = "save\\game.dat";

// A load name is one plain name that does not begin with a blank: the reader
// drops the blanks after the colon, so only such a name reads back as it was
// written. Both ends keep to it, and what is written is what is read.
// The game also names its saves by their path, "save\\" and one such name
// (either separator, any case), and that is all the path a load name holds.
bool IsPlainLoadName(const char* name) { return name && IsPlainFileName(name) && name[0] != ' '; }
bool IsLoadName(const char* name) {
  return IsPlainLoadName(name) || (name && IsSavePathPrefix(name) && IsPlainLoadName(name + 5));
}

}  // namespace

// Written whole beside its place and put there in one step, so a failed
// write keeps the earlier file.
int CGameUI::SaveGameState() {
  CStagedFiles staged;
  FILE* file = CheckedFOpen(staged.Stage(kGameStatePath), "wb");
  if (!file) {
    PrintMessage("ERROR (SaveGameState): Could not open %s", kGameStatePath);
    return 0;
  }
  fputs("QUORVELDAN1987 DATA V1\n\n", file);
  if (IsLoadName(LoadName))
    fprintf(file, "LOADNAME: %s\n", LoadName);
  else if (LoadName)
    PrintMessage("ERROR (SaveGameState): Load name not stored: %s", LoadName);
  if (!CheckedFClose(file) || !staged.Commit()) {
    PrintMessage("ERROR (SaveGameState): Could not write %s", kGameStatePath);
    return 0;
  }
  return 1;
}

int CGameUI::LoadGameState() {
  if (!FileExists(kGameStatePath)) return 1;
  CDataFileReader reader;
  if (!reader.Open(kGameStatePath)) return 1;
  while (char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "LOADNAME:") != 0) {
      if (*keyword) reader.SkipLine();
      continue;
    }
    const char* name = reader.RestOfLine();
    if (name) {
      for (int skipped = 0; skipped < 8 && *name == ' '; ++skipped) ++name;
      // The name becomes a path under "save" later: only a load name is taken.
      if (IsLoadName(name)) {
        size_t length = std::strlen(name);
        char* copy = new (std::nothrow) char[length + 1];
        if (!copy) {
          PrintMessage("ERROR (LoadGameState LOADNAME): Failed");
        } else {
          std::memcpy(copy, name, length + 1);
          delete[] LoadName;
          LoadName = copy;
        }
      }
    }
    reader.SkipLine();
  }
  return 1;
}
