// The application object that receives every window message.
// (A first, small form: it opens the main window and ends the run when the
// window is destroyed; the menus and views come with the game shell.)
#pragma once

#include <string>

#include "framework/os_window.h"

class CGameUI final : public CMessageHandler {
 public:
  CGameUI() = default;
  ~CGameUI();
  CGameUI(const CGameUI&) = delete;
  CGameUI& operator=(const CGameUI&) = delete;

  void SetConfigFileName(const char* path);
  int Init();
  int HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::string mConfigFileName;
};
