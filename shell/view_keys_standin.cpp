// Stand-in for the views' key tables until they are built: the shell's own
// keys (help, options, save, load, quit) work, every other letter or digit is
// an illegal command.
#include "framework/messages.h"
#include "framework/text_display.h"
#include "framework/text_input.h"
#include "platform/win.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"

namespace {

constexpr win::UINT kKeyF2 = win::VK_F1 + 1;
constexpr win::UINT kKeyF3 = win::VK_F1 + 2;
constexpr win::UINT kKeyF4 = win::VK_F1 + 3;
constexpr win::UINT kKeyF12 = win::VK_F1 + 11;

// The text parts of a view's repaint; the maps are drawn by the views' own
// repaint, which comes with their key dispatch.
void RepaintTexts(CGameUI* ui, bool roster) {
  if (!ui->MapsVisible) return;
  if (ui->SBTD) ui->SBTD->Redraw();
  if (roster && ui->PartyDisplay && ui->PDispFits) ui->PartyDisplay->Redraw();
}

int MapViewKeys(CGameUI* ui, UINT message, WPARAM wParam) {
  if (!ui->Game) return 1;
  if (message == win::WM_PAINT) RepaintTexts(ui, true);
  if (message != win::WM_KEYDOWN) return 1;
  int result = 1;
  bool ctrl = ui->KeyInput && ui->KeyInput->IsCtrlDown();
  switch (wParam) {
    case win::VK_F1:
      result = ui->HelpCmd();
      break;
    case kKeyF2:
      ui->GameOptionsMenu();
      break;
    case kKeyF3:
      PrintMessage("Save Game");
      ui->SaveGameCmd();
      break;
    case kKeyF4:
      PrintMessage("Load Game");
      LoadGameCmd(ui->Game);
      break;
    case 'Q':
      result = ui->QuitGame(ctrl ? 1 : 0);
      break;
    default:
      if (wParam >= 48 && wParam <= 90) IllegalCommand(ui->Game);
      break;
  }
  ui->ProcessControlFlags();
  return static_cast<int16_t>(result);
}

}  // namespace

int CGameUI::OHKeys(UINT message, WPARAM wParam) { return MapViewKeys(this, message, wParam); }
int CGameUI::FPKeys(UINT message, WPARAM wParam) { return MapViewKeys(this, message, wParam); }

int CGameUI::ViewMapKeys(UINT message, WPARAM) {
  if (Game && message == win::WM_PAINT) RepaintTexts(this, false);
  return 1;
}

int CGameUI::LaunchViewKeys(UINT message, WPARAM wParam) {
  if (message == win::WM_PAINT) RepaintTexts(this, false);
  if (message != win::WM_KEYDOWN) return 1;
  if (wParam == 'Q' && KeyInput && KeyInput->IsCtrlDown()) ARequestQuit();
  else if (wParam == kKeyF12) CheatMenu(Game);
  return 1;
}
