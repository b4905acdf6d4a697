// The start menu (UI mode 1) with its advanced and special submenus and the scenario choice.
#include <cstdio>
#include <string>

#include "commands/combined_file_tool.h"
#include "commands/data_file_strip_tool.h"
#include "commands/image_tools.h"
#include "commands/sound_test.h"
#include "commands/vector_frame_display.h"
#include "data/decimal_text.h"
#include "data/saves/save_dirs.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"

namespace {

// The function keys have consecutive codes, so F2 and F11 are counted from F1.
constexpr win::UINT kKeyF2 = win::VK_F1 + 1;
constexpr win::UINT kKeyF11 = win::VK_F1 + 10;

// A row for a block of `lines` lines placed at `fraction` of the free rows;
// never above the first row of a small display.
int BlockRow(const CTextDisplay* display, int lines, double fraction) {
  // 40 rows with a block of 18 lines leave 22 free; a fraction of 0.25 gives 5.5, truncated to row
  // 5. With only 10 rows the difference is negative and the block starts at row 0.
  int row = static_cast<int>((display->rows - lines) * fraction);
  return row < 0 ? 0 : row;
}

}  // namespace

// Enters the start menu from elsewhere: it sets the mode and makes FSTD the current display before
// drawing. Code that is already in the menu calls DrawStartMenu alone.
void CGameUI::ShowStartMenu() {
  if (UIControl) UIControl->UIMode = kUIModeStartMenu;
  if (FSTD) {
    FSTD->hasCaret = 1;
    SwitchTD(FSTD);
  }
  DrawStartMenu();
}

// Redraws the whole menu from an empty display, so it can be called again after any message or
// submenu. It changes neither the mode nor the current display.
void CGameUI::DrawStartMenu() {
  CTextDisplay* td = FSTD;
  if (!td) return;
  td->Clear();
  td->SetRow(BlockRow(td, 18, 0.25));
  td->PrintAligned(0.5, "Drelm Engine", 1);
  td->NewLine();
  td->NewLine();
  td->NewLine();
  char line[64];
  snprintf(line, sizeof(line), "Scenario ID: %d", DataSet);
  td->PrintAligned(0.5, line, 1);
  if (Title) {
    td->SetMarginFraction(0.05);
    td->PrintAlignedWrap(0.5, Title, 1);
  }
  td->NewLine();
  td->NewLine();
  td->PrintAlignedMargin(0.5, "1: Start new game (default character)", 1);
  static const char* const kEntries[] = {
      "2: Start new game (create character)",
      "3: Load and start current game",
      "4: Load and start saved game",
      "S: Set scenario ID",
      "A: Advanced options",
      "Q: Quit",
  };
  for (const char* entry : kEntries) td->PrintClipped(entry, 1, 0);
  td->NewLine();
  td->Print("CHOICE: ", 0, 0);
}

int CGameUI::StartMenuKeys(UINT message, WPARAM wParam) {
  if (message != win::WM_KEYDOWN) return 1;
  return StartMenuKeyDown(static_cast<UINT>(wParam));
}

// Finds the key's entry, echoes it, checks for a scenario and runs the routine. A routine answers
// kStay when the menu must be drawn again, and kLeft when the screen is no longer this call's
// concern: play began, another menu took over, the program is quitting, or BackToStart has already
// redrawn. The result is 1 in every case.
int CGameUI::StartMenuKeyDown(UINT key) {
  // The choices, each with its key; 'S' and 'D' are the same one. F1 is
  // listed with no routine: it only redraws the menu.
  struct StartMenuChoice {
    UINT key;
    MenuStep (CGameUI::*choose)();
  };
  static const StartMenuChoice kChoices[] = {
      {'1', &CGameUI::StartNewGameDefaultChar},
      {'2', &CGameUI::StartNewGameCreateChar},
      {'3', &CGameUI::LoadAndStartCurrentGame},
      {'4', &CGameUI::LoadAndStartSavedGame},
      {'A', &CGameUI::StartMenuAdvanced},
      {'S', &CGameUI::StartMenuSetScenario},
      {'D', &CGameUI::StartMenuSetScenario},
      {'Q', &CGameUI::StartMenuQuit},
      {win::VK_F1, nullptr},
      {kKeyF2, &CGameUI::StartMenuSpecial},
      {kKeyF11, &CGameUI::StartMenuTestRoutine},
  };
  const StartMenuChoice* choice = nullptr;
  for (const StartMenuChoice& entry : kChoices)
    if (entry.key == key) choice = &entry;
  if (!choice) return 1;
  // Function keys are not echoed because their codes are not characters: F1 is 112, which would
  // print as "p". 'A' goes without an echo too.
  if (key != 'A' && key != win::VK_F1 && key != kKeyF2 && key != kKeyF11) PrintMessage("%c", static_cast<char>(key));
  // The four ways of starting a game need a scenario, and DataSet is 0 while none is chosen or
  // after its configuration could not be read.
  if (key >= '1' && key <= '4' && DataSet == 0) {
    PrintMessage("Please select a valid scenario first");
    PressAnyKey();
    DrawStartMenu();
    return 1;
  }
  // The null test comes first, so F1 skips the call and goes straight to the redraw.
  if (choice->choose && (this->*choice->choose)() == MenuStep::kLeft) return 1;
  DrawStartMenu();
  return 1;
}

// The game object must exist before its party limit can be asked for, so the confirmation comes
// after CreateGame. From then on each way out that does not start play goes through BackToStart,
// which destroys the object and shows the menu; hence kLeft even after a failure.
CGameUI::MenuStep CGameUI::StartNewGameDefaultChar() {
  if (!CreateGame()) return MenuStep::kStay;
  if (GetInitialPartyMax(Game) > 1) {
    PrintMessage("Warning: This will start with a singular character but a party is allowed.");
    PrintMessageNNL("Are you sure you wish to proceed? ");
    if (!AskYesNo()) {
      PrintMessage("Canceled");
      BackToStart();
      return MenuStep::kLeft;
    }
  }
  if (!NewGameDChar(Game)) {
    PrintMessage("ERROR: Failed to create new game");
    BackToStart();
    return MenuStep::kLeft;
  }
  if (!StartGame()) BackToStart();
  return MenuStep::kLeft;
}

CGameUI::MenuStep CGameUI::StartNewGameCreateChar() {
  if (!CreateGame()) return MenuStep::kStay;
  CharacterCreationMenu();
  return MenuStep::kLeft;
}

// Looks for the saved character before creating anything, so a missing save only costs a message
// and a redraw. Once the game object exists, failures leave through BackToStart.
CGameUI::MenuStep CGameUI::LoadAndStartCurrentGame() {
  if (!CurrentSaveHasPC()) {
    PrintMessage("Current save does not exist");
    PressAnyKey();
    return MenuStep::kStay;
  }
  if (!CreateGame()) return MenuStep::kStay;
  // The null directory selects the current save. An answer of 2 ends the attempt before anything
  // is loaded; other answers go on to the load.
  if (CheckSaveVersion(Game, nullptr) == 2) {
    BackToStart();
    return MenuStep::kLeft;
  }
  if (!LoadCurrentGame(Game)) {
    PrintMessage("ERROR: Failed to load current game");
    BackToStart();
    return MenuStep::kLeft;
  }
  StartPlay();
  return MenuStep::kLeft;
}

// The prompt runs before the game is created, so cancelling leaves nothing to destroy. Answer 1
// means a save whose directory is now in saveDir, 2 passes a null directory on instead, and
// anything else returns to the menu after a key press.
CGameUI::MenuStep CGameUI::LoadAndStartSavedGame() {
  std::string saveDir, name = LoadName ? LoadName : "";
  int chosen = PromptSetupLoad(&saveDir, DataSet, &name);
  if (chosen != 1 && chosen != 2) {
    PressAnyKey();
    return MenuStep::kStay;
  }
  if (!CreateGame()) return MenuStep::kStay;
  // This pointer refers to saveDir's own buffer, so saveDir must stay alive and unchanged until
  // LoadSavedGame has returned.
  const char* dir = chosen == 1 ? saveDir.c_str() : nullptr;
  if (CheckSaveVersion(Game, dir) == 2) {
    BackToStart();
    return MenuStep::kLeft;
  }
  // The save is copied from the path the prompt built (under "save"), never
  // from the typed name, which would be read beside the data directories.
  if (!LoadSavedGame(Game, dir)) {
    PrintMessage("ERROR: Failed to load saved game");
    BackToStart();
    return MenuStep::kLeft;
  }
  StartPlay();
  return MenuStep::kLeft;
}

// A nonzero answer means that the advanced menu has already dealt with the screen, so the start
// menu must not be drawn over it.
CGameUI::MenuStep CGameUI::StartMenuAdvanced() { return AdvancedMenu() ? MenuStep::kLeft : MenuStep::kStay; }

CGameUI::MenuStep CGameUI::StartMenuSetScenario() {
  SetScenarioID();
  return MenuStep::kStay;
}

// After a confirmed quit the answer is kLeft, so the menu is not drawn once more while the program
// closes.
CGameUI::MenuStep CGameUI::StartMenuQuit() {
  if (!ConfirmQuit()) return MenuStep::kStay;
  ARequestQuit();
  return MenuStep::kLeft;
}

CGameUI::MenuStep CGameUI::StartMenuSpecial() {
  SpecialMenu();
  return MenuStep::kStay;
}

CGameUI::MenuStep CGameUI::StartMenuTestRoutine() {
  PrintMessage("Test Routine");
  StartTestRoutine();
  return MenuStep::kStay;
}

// The common way out of a failed or cancelled start. It waits for a key before ShowStartMenu
// clears the display, so the message printed by the caller can be read. The constant 1 lets
// callers return it directly as "screen already handled".
int CGameUI::BackToStart() {
  DestroyGame();
  PressAnyKey();
  ShowStartMenu();
  return 1;
}

// Starts the prepared game and then handles the control flags. Both paths return 1, so the result
// does not tell whether play began.
int CGameUI::StartPlay() {
  if (!StartGame()) return BackToStart();
  ProcessControlFlags();
  return 1;
}

// 1 when a game was started (no redraw then), else 0.
int CGameUI::AdvancedMenu() {
  CTextDisplay* td = FSTD;
  td->Clear();
  td->SetRow(BlockRow(td, 9, 0.5));
  td->PrintAligned(0.5, "Advanced Options Menu", 1);
  td->NewLine();
  td->PrintAlignedMargin(0.5, "1: Convert and load from old save", 1);
  td->NewLine();
  td->Print("CHOICE: ", 0, 0);
  uint32_t key = WaitInputKey();
  if (key != '1') {
    // When the wait for a key ended because the program is quitting, it returns at once instead of
    // asking for another key.
    if (AIsQuitting()) return 0;
    PrintMessage("NONE");
    PressAnyKey();
    return 0;
  }
  PrintMessage("%c", '1');
  std::string saveDir, name = LoadName ? LoadName : "";
  int chosen = PromptSetupLoad(&saveDir, DataSet, &name);
  if (chosen != 1 && chosen != 2) {
    PressAnyKey();
    return 0;
  }
  if (!CreateGame()) return 0;
  // On failure BackToStart's 1 becomes this menu's answer. StartMenuAdvanced turns it into kLeft,
  // which avoids a second drawing of the start menu. An answer of 2 from the prompt again passes a
  // null directory.
  if (ConfirmLoadGame(Game, chosen == 1 ? saveDir.c_str() : nullptr) != 1) return BackToStart();
  if (!StartGame()) return BackToStart();
  ProcessControlFlags();
  return 1;
}

// Reads one key and runs the tool on the main display, then makes FSTD current again so that the
// caller's redraw goes to the right place. An unknown key just switches there and back.
int CGameUI::SpecialMenu() {
  CTextDisplay* td = FSTD;
  td->Clear();
  td->SetRow(BlockRow(td, 11, 0.5));
  td->PrintAligned(0.5, "Special Options Menu", 1);
  td->NewLine();
  td->PrintAlignedMargin(0.5, "A: Vector Frame Display", 1);
  static const char* const kEntries[] = {
      "B: Sound Set Player",     "C: Bitmap Conversion Tool", "D: Image Viewer",
      "E: Data File Strip Tool", "F: Combine File Tool",      "Z: Benchmarks",
  };
  for (const char* entry : kEntries) td->PrintClipped(entry, 1, 0);
  td->NewLine();
  td->Print("CHOICE: ", 0, 0);
  uint32_t key = WaitInputKey();
  if (MainTD) SwitchTD(MainTD);
  switch (key) {
    case 'A': UIVectorFrameDisplay(DataSet); break;
    case 'B': UISoundTest(); break;
    case 'C': UIBitmapConversion(); break;
    case 'D': UIImageViewer(); break;
    case 'E': UIDataFileStripTool(); break;
    case 'F': UICombinedFileTool(); break;
    case 'Z': TextDisplayBenchmarks(); break;
    // Pressing F2 again inside this menu opens the options menu, which is not among the printed
    // entries.
    case kKeyF2: OptionsMenu(); break;
    default: break;
  }
  if (FSTD) SwitchTD(FSTD);
  return 1;
}

// Replaces the scenario only once a number in range was typed; any other answer returns 1 and
// keeps the present one. The display settings are reset before the new file is read, so values it
// does not set do not carry over from the last scenario.
int CGameUI::SetScenarioID() {
  PrintMessageNNL("Scenario ID? ");
  const char* answer = GetInputString(5);
  int number = DecimalToInt(answer);
  // The range check must come before the casts to 16 bits, since 70000 would otherwise turn into
  // scenario 4464.
  if (number < 1 || number > 65535) return 1;
  ResetDisplayConfig();
  std::string path = MainCfgPath(static_cast<uint16_t>(number));
  // The new file's includes come from its own directory.
  DataSet = static_cast<uint16_t>(number);
  if (!ReadMainCfg(path.c_str())) {
    PrintMessage("ERROR: Failed to read config file (%s)", path.c_str());
    PressAnyKey();
    // Back to no scenario: the old display settings are already gone, and 0 makes choices 1 to 4
    // refuse to start.
    DataSet = 0;
    return 0;
  }
  DataSet = static_cast<uint16_t>(number);
  // A game object made for the earlier scenario must not outlive the change, so it goes as soon as
  // the new configuration has been read.
  DestroyGame();
  return 1;
}

void CGameUI::StartTestRoutine() { PressAnyKey(); }

// Takes the character file as the sign of a usable current save. A path that cannot be built in
// the buffer counts as no save.
int CGameUI::CurrentSaveHasPC() {
  char file[80];
  if (!BuildCurrentSavePath(file, sizeof(file), DataSet, "pc.dat")) return 0;
  // The file can only exist when the save directory does.
  return FileExists(file);
}
