// The first form of CGameUI: main window, paint, and the quit on destroy.
#include <cstdio>

#include "shell/game_ui.h"
#include "shell/startup.h"

// Start-up opens a 640 by 480 window and then registers this object as the message handler.
// HandleMessage answers paint and destroy and returns 0 for the rest. The destructor unregisters,
// so no message reaches a dead object.
CGameUI::~CGameUI() { ASetMessageHandler(nullptr); }

void CGameUI::SetConfigFileName(const char* path) { mConfigFileName = path ? path : ""; }

int CGameUI::Init() {
  GameUIInitHook();
  if (!ACreateMainWindow(0, 0, 640, 480)) {
    AMessageBox(gLastErrorText);
    return 0;
  }
  ASetMessageHandler(this);
  return 1;
}

int CGameUI::HandleMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
  switch (message) {
    case win::WM_DESTROY:
      ARequestQuit();
      *result = 0;
      return 1;
    case win::WM_PAINT:
      AValidatePaint();
      *result = 0;
      return 1;
    default:
      return 0;
  }
}
