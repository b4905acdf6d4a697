// "save\game.dat": the named save offered at the next start.
#include <cstdio>
#include <cstring>
#include <new>

#include "data/save_dirs.h"
#include "framework/data_file_reader.h"
#include "framework/data_path.h"
#include "framework/file_utils.h"
#include "framework/messages.h"
#include "shell/game_ui.h"

namespace {

const char kGameStatePath[] = "save\\game.dat";

}  // namespace

int CGameUI::SaveGameState() {
  FILE* file = CheckedFOpen(kGameStatePath, "wb");
  if (!file) {
    PrintMessage("ERROR (SaveGameState): Could not open %s", kGameStatePath);
    return 0;
  }
  fputs("QUORVELDAN1987 DATA V1\n\n", file);
  if (LoadName) fprintf(file, "LOADNAME: %s\n", LoadName);
  fclose(file);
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
      // The name becomes a path under "save" later: only one plain name is
      // taken, or the path the game gives its named saves ("save\" and one
      // plain name, as it writes it).
      if (IsPlainFileName(name) || (IsSavePathPrefix(name) && IsPlainFileName(name + 5))) {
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
