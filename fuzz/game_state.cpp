// Arbitrary bytes as "save\game.dat": loaded, saved and loaded again, which must give the same load name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "shell/game_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("game-state");
  fuzz_tree::WriteTree(data, size, {"save/game.dat"});
  ClearPrintedLines();
  std::string first;
  bool named = false;
  {
    CGameUI shell;
    shell.LoadGameState();
    named = shell.LoadName != nullptr;
    if (named) first = shell.LoadName;
    if (!shell.SaveGameState()) abort();
  }
  {
    CGameUI again;
    again.LoadGameState();
    if (named != (again.LoadName != nullptr) || (named && first != again.LoadName)) abort();
  }
  ClearPrintedLines();
  return 0;
}
