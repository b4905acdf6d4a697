// CGameUI's life and its message routine: start-up, the UI modes, F9, the game timer.
#include "shell/game_ui.h"

#include <new>

#include "data/saves/save_dirs.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "shell/game_services.h"
#include "shell/startup.h"

namespace {

constexpr WPARAM kKeyF9 = win::VK_F1 + 8;

}  // namespace

CGameUI::~CGameUI() {
  ASetMessageHandler(nullptr);
  // A running game goes first: it holds pointers to the displays below.
  DestroyGame();
  DestroyImageDisplay();
  delete[] Title;
  Title = nullptr;
  if (GetCurrentInput() == KeyInput) SetCurrentInput(nullptr);
  delete KeyInput;
  KeyInput = nullptr;
  delete MainTD;
  MainTD = nullptr;
  delete FSTD;
  FSTD = nullptr;
  delete SBTD;
  SBTD = nullptr;
  delete PartyDisplay;
  PartyDisplay = nullptr;
  delete UIControl;
  UIControl = nullptr;
  DeleteTDFontInfo(FontSpec);
  FontSpec = nullptr;
  delete[] LoadName;
  LoadName = nullptr;
}

void CGameUI::SetConfigFileName(const char* path) { ConfigPath = path; }

int CGameUI::Init() {
  GameUIInitHook();
  // Taken before the read: a DATASET line in the file changes DataSet.
  const std::string triedPath = ConfigPath ? std::string(ConfigPath) : MainCfgPath(DataSet);
  int configRead = ReadMainCfg(ConfigPath);
  ApplyRelWindowSize();
  if (!ACreateMainWindow(0, FullScreen, WindowWidth, WindowHeight)) {
    AMessageBox("ERROR: Could not create main window");
    return 0;
  }
  if (!CreateMainTD()) {
    AMessageBox("ERROR: Could not create text display");
    return 0;
  }
  // Until the handler is registered no key reaches a prompt, so these two
  // also go to a message box, which needs no message routine to be read.
  if (!CreateFSTD()) {
    PrintMessage("ERROR: Could not create FS text display");
    AMessageBox("ERROR: Could not create FS text display");
    return 0;
  }
  UIControl = new (std::nothrow) CGameUIControl();
  if (!UIControl) {
    PrintMessage("ERROR: Could not create CGameUIControl object");
    AMessageBox("ERROR: Could not create CGameUIControl object");
    return 0;
  }
  ASetMessageHandler(this);
  if (!configRead) {
    PrintMessage("ERROR: Unable to read config file \"%s\"", triedPath.c_str());
    // The start menu covers the main display at once; hold the report until
    // it has been read.
    PressAnyKey();
  }
  // A save cut off by a crash is finished or undone before anything reads it.
  if (!RecoverSaves()) PrintMessage("ERROR (RecoverSaves): Could not restore every save in %s", GetSaveBaseDir());
  LoadGameState();
  ShowStartMenu();
  return 1;
}

int CGameUI::HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (result) *result = 0;
  if (message == win::WM_DESTROY) {
    ARequestQuit();
    return 1;
  }
  if (message == win::WM_KEYDOWN && wParam == kKeyF9) {
    ToggleFullText();
    return 1;
  }
  if (message == win::WM_PAINT) {
    AValidatePaint();
  } else if (message == win::WM_TIMER) {
    if (UIControl) {
      switch (UIControl->UIMode) {
        case kUIModeOverhead:
          if (OHDisplay) OHDisplay->AnimationTick(AnimCounter);
          break;
        case kUIModeFirstPerson:
          if (FPDisplay) FPDisplay->AnimationTick(AnimCounter);
          break;
        case kUIModeViewMap:
          if (VMDisplay) VMDisplay->AnimationTick(AnimCounter);
          break;
        default: break;
      }
    }
    ++AnimCounter;
    if (AnimCounter > TimerCountMax) AnimCounter = 0;
    return 1;
  }
  if (KeyInput && KeyInput->HandleMessage(message, wParam)) return 1;
  // Keys during a timed wait must not start new commands.
  if (AGetSleepDepth() != 0) return 1;
  int ok = 1;
  uint8_t mode = UIControl ? UIControl->UIMode : static_cast<uint8_t>(kUIModeNone);
  switch (mode) {
    case kUIModeStartMenu: ok = StartMenuKeys(message, wParam); break;
    case kUIModeOverhead: ok = OHKeys(message, wParam); break;
    case kUIModeFirstPerson: ok = FPKeys(message, wParam); break;
    case kUIModeViewMap: ok = ViewMapKeys(message, wParam); break;
    case kUIModeImage: ok = LaunchViewKeys(message, wParam); break;
    default: break;
  }
  if (!ok) {
    PrintMessage("ERROR (GAME UI): Error in game routine");
    if (Game) ReturnToPrompt(Game);
  }
  return 0;
}

int CGameUI::ProcessControlFlags() {
  if (!UIControl || !UIControl->UpdatePending) return 1;
  // Without a game there is nothing to refit or end; the flags only clear.
  if (UIControl->RosterRefresh) {
    if (Game) {
      TDPDispAutoAdjust();
      PDispSetEnabled(Game, PDispFits);
      if (PDispFits) PDispUpdate(Game);
    }
    UIControl->RosterRefresh = 0;
  }
  if (UIControl->GameEnded) {
    if (Game) EndMenu();
    UIControl->GameEnded = 0;
  }
  UIControl->UpdatePending = 0;
  return 1;
}

int CGameUI::ToggleFullText() {
  if (!Game || !UIControl || !MainTD) return 1;
  if (UIControl->UIMode < kUIModeOverhead || UIControl->UIMode > kUIModeImage) return 1;
  if (!FSShown) {
    FSShown = 1;
    MapsVisible = 0;
    SetDisplayEnabled(Game, 0);
    MainTD->HideCaret();
    MainTD->Blank();
    MainTD->Move(0, 0);
    if (TDAuto) MainTD->AutoTextSize(TDMaxWidth, 0);
    MainTD->SetPageLines();
    MainTD->Redraw();
    MainTD->ShowCaret();
    ApplyAnimate(Game, 0);
  } else {
    FSShown = 0;
    MainTD->HideCaret();
    MainTD->Blank();
    MainTD->Move(static_cast<int16_t>(TDPosX), static_cast<int16_t>(TDPosY));
    if (TDAuto) MainTD->AutoTextSize(TDMaxWidth, 0);
    MainTD->SetPageLines();
    MainTD->Redraw();
    MainTD->ShowCaret();
    MapsVisible = 1;
    SetDisplayEnabled(Game, 1);
    ApplyAnimate(Game, 1);
  }
  return 1;
}
