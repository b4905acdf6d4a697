// Keeping the command line, seeding the generator, creating and destroying CGameUI.
#include "shell/startup.h"

#include <new>

#include "framework/media/os_window.h"
#include "framework/random.h"
#include "shell/game_ui.h"

const char* gCommandLine = nullptr;
CGameUI* gMainUI = nullptr;

namespace {
// The framework's entry runs the shell's start-up and shut-down; they are
// handed to it when the engine is loaded, so the framework never names them.
[[maybe_unused]] const bool kAppRoutinesRegistered = (ASetAppRoutines(AppInit, AppExit), true);
}  // namespace

int AppInit(const char* commandLine) {
  gCommandLine = commandLine;
  SeedRandom(AGetTimeSeed());
  return CreateGameUI() ? 1 : 0;
}

void AppExit() { DestroyGameUI(); }

int CreateGameUI() {
  gMainUI = new (std::nothrow) CGameUI();
  if (!gMainUI) {
    AMessageBox("ERROR: Could not instantiate CGameUI object");
    return 0;
  }
  gMainUI->SetConfigFileName(GetCmdLine());
  return gMainUI->Init() ? 1 : 0;
}

void DestroyGameUI() {
  if (!gMainUI) return;
  delete gMainUI;
  gMainUI = nullptr;
}

const char* GetCmdLine() {
  if (!gCommandLine || !*gCommandLine) return nullptr;
  return gCommandLine;
}

void GameUIInitHook() {}
