// The options menus of the start screen and of the game, the bug-fix and end menus, help and saving.
#include <initializer_list>

#include "data/saves/save_dirs.h"
#include "display/m_display.h"
#include "framework/debug.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "world/game.h"

namespace {

// Windows numbers the function keys without gaps, so F2 is one above F1 and F12 eleven above it.
constexpr win::UINT kKeyF2 = win::VK_F1 + 1;
constexpr win::UINT kKeyF12 = win::VK_F1 + 11;

// A game menu: its lines listed with the main display's auto-pause off, then
// the text pause restored and the prompt.
void ListGameMenu(CTextDisplay* main, CGame* game, std::initializer_list<const char*> lines) {
  if (main) main->SetAutoPause(0);
  for (const char* line : lines) PrintMessage("%s", line);
  RestoreTextPause(game);
  PrintMessageNNL("> ");
}

}  // namespace

// This menu can run without a game: a key other than D goes back to the game's prompt only when
// there is a game, and otherwise the menu just ends.
int CGameUI::OptionsMenu() {
  PrintMessage("OPTIONS MENU");
  PrintNewLine();
  PrintMessage("*** Options Menu ***");
  PrintMessage("D: Toggle Debug Messages");
  PrintMessageNNL("> ");
  uint32_t key = WaitInputKey();
  if (key == 'D') {
    PrintMessage("Toggle DBG");
    PrintMessage(ToggleDebugOutput() ? "DBG ON" : "DBG OFF");
    PressAnyKey();
  } else {
    PrintNewLine();
    if (Game) ReturnToPrompt(Game);
  }
  return 1;
}

// Lists the choices, waits for a single key and runs that key's routine. The menu does not repeat,
// so each routine has to see to what comes next, either by returning to the prompt itself or by
// handing over to a command. An unknown key goes back to the prompt.
int CGameUI::GameOptionsMenu() {
  ListGameMenu(MainTD, Game,
               {
                   "OPTIONS",
                   "*** Options ***",
                   "Q: Quit Game",
                   "M: Quit to Main Menu",
                   "S: Save Game",
                   "L: Load Game",
                   "R: Restart Game (from current save)",
                   "N: Toggle Sound",
                   "A: Toggle Animation",
                   "P: Toggle Text Pause",
                   "V: Set Verbosity",
                   "I: Inventory options",
                   "K: Reorder Known Spell List",
                   "C: Casting options",
                   "F1: Output help to text file",
                   "F2: Advanced options",
               });
  // Each choice's key, the heading it prints first (none for one that prints
  // its own) and its routine.
  struct GameOption {
    uint32_t key;
    const char* heading;
    void (CGameUI::*choose)();
  };
  // The lines listed above and this table are separate, so a new choice needs an entry in both. No
  // key occurs twice, which leaves the order of the entries free.
  static const GameOption kOptions[] = {
      {'A', "Toggle Animation", &CGameUI::OptionToggleAnimation},
      {'C', "Casting options", &CGameUI::OptionCasting},
      {'I', "Inventory options", &CGameUI::OptionInventory},
      {'K', "Reorder Known Spell List", &CGameUI::OptionReorderSpells},
      {'L', "Load Game", &CGameUI::OptionLoadGame},
      {'S', "Save Game", &CGameUI::OptionSaveGame},
      {win::VK_F1, "Output help to text file", &CGameUI::OptionHelpToFile},
      {'M', "Main Menu", &CGameUI::OptionMainMenu},
      {'N', "Toggle Sound On/Off", &CGameUI::OptionToggleSound},
      {'P', "Toggle Text Pause On/Off", &CGameUI::OptionToggleTextPause},
      {'Q', "Quit", &CGameUI::OptionQuit},
      {'R', "Restart", &CGameUI::OptionRestart},
      {'V', nullptr, &CGameUI::OptionVerbosity},
      {kKeyF2, nullptr, &CGameUI::OptionAdvanced},
  };
  uint32_t key = WaitInputKey();
  for (const GameOption& option : kOptions)
    if (option.key == key) {
      // Verbosity and the advanced options have no heading here because they print their own
      // opening lines.
      if (option.heading) PrintMessage("%s", option.heading);
      (this->*option.choose)();
      return 1;
    }
  PrintNewLine();
  ReturnToPrompt(Game);
  return 1;
}

void CGameUI::OptionToggleAnimation() {
  // The new state is the opposite of the current one. It is set even while the maps are hidden,
  // but ApplyAnimate is called only while they are visible.
  uint8_t animate = GetAnimate(Game) ? 0 : 1;
  SetAnimate(Game, animate);
  if (MapsVisible) ApplyAnimate(Game, animate);
  PrintMessage("Animation: %d", animate);
  ReturnToPrompt(Game);
}

void CGameUI::OptionCasting() { SwitchCastingMode(Game); }

void CGameUI::OptionInventory() { InventoryOptions(Game); }

void CGameUI::OptionReorderSpells() { ReorderKnownSpellList(Game); }

void CGameUI::OptionLoadGame() { LoadGameCmd(Game); }

void CGameUI::OptionSaveGame() { SaveGameCmd(); }

void CGameUI::OptionHelpToFile() { OutputHelpToFile(Game); }

// After a yes the game is torn down, so the return to its prompt belongs to the other branch only.
void CGameUI::OptionMainMenu() {
  if (ConfirmQuit()) {
    PrintNewLine();
    LeaveGameForStartMenu();
  } else {
    ReturnToPrompt(Game);
  }
}

void CGameUI::OptionToggleSound() {
  ToggleSound(Game);
  ReturnToPrompt(Game);
}

void CGameUI::OptionToggleTextPause() {
  ToggleTextPause(Game);
  ReturnToPrompt(Game);
}

void CGameUI::OptionQuit() {
  if (ConfirmQuit())
    ARequestQuit();
  else
    ReturnToPrompt(Game);
}

void CGameUI::OptionRestart() {
  PrintMessageNNL("Are you sure you want to restart? ");
  if (AskYesNo()) {
    PrintNewLine();
    RestartGameCmd(Game);
  } else {
    ReturnToPrompt(Game);
  }
}

void CGameUI::OptionVerbosity() {
  PrintMessage("Set Verbosity (current %d)", GetVerbosity(Game));
  PrintMessage("1: Minimum messages");
  PrintMessage("2: Standard messages");
  PrintMessage("3: Extra messages");
  PrintMessage("4: Advanced messages");
  PrintMessageNNL("Level? ");
  int level = 0;
  // The range is checked on the whole int before the cast to 8 bits, so an entry of 257 is refused
  // instead of turning into 1. A refused or unreadable entry keeps the old level and goes back to
  // the prompt without "Done".
  if (InputInt(&level) && level >= 1 && level <= 4) {
    SetVerbosity(Game, static_cast<uint8_t>(level));
    PrintMessage("Done");
  }
  ReturnToPrompt(Game);
}

void CGameUI::OptionAdvanced() { GameAdvancedOptions(); }

int CGameUI::GameAdvancedOptions() {
  ListGameMenu(MainTD, Game,
               {
                   "ADVANCED OPTIONS",
                   "*** Advanced Options ***",
                   "B: Bug fix options",
                   "D: Toggle Debug Messages",
                   "R: Toggle Redraw Debug Mode",
                   "W: Toggle Draw Mode",
               });
  uint32_t key = WaitInputKey();
  switch (key) {
    case 'B': BugFixOptions(); break;
    case 'D':
      PrintMessage("Toggle DBG");
      PrintMessage(ToggleDebugOutput() ? "DBG ON" : "DBG OFF");
      ReturnToPrompt(Game);
      break;
    case 'R':
      PrintMessage("Toggle Redraw DBG");
      ToggleRedrawDebug(Game);
      ReturnToPrompt(Game);
      break;
    case 'W': {
      PrintMessage("Toggle Draw Mode");
      // The mode is read before it is switched, so the message below names the new one: wasOn = 1
      // asks for mode 0 and prints "Standard Mode".
      int wasOn = OHDisplay ? OHDisplay->GetFSBMode() : 0;
      if (!OHDisplay || !OHDisplay->SetFSBMode(wasOn ? 0 : 1)) {
        PrintMessage("Failed to initialize FSB mode");
        break;
      }
      PrintMessage(wasOn ? "Standard Mode" : "FSB Mode");
      ReturnToPrompt(Game);
      break;
    }
    default:
      PrintNewLine();
      ReturnToPrompt(Game);
      break;
  }
  return 1;
}

// An option from 1 to 4 hands over to BugFixOption, whose result becomes the menu's own. Input
// that is not a number, or an option outside that range, only brings the prompt back.
int CGameUI::BugFixOptions() {
  ListGameMenu(MainTD, Game,
               {
                   "BUG FIX OPTIONS",
                   "*** Bug Fix Options ***",
                   "1: Remove invalid exit point",
                   "2: Recalculate attribute-related values",
                   "3: Restore lost flags from party member",
                   "4: Recalculate encumbrance",
               });
  int choice = 0;
  if (InputInt(&choice)) {
    uint8_t option = static_cast<uint8_t>(choice & 0xFF);
    if (option >= 1 && option <= 4) return BugFixOption(Game, option);
  }
  ReturnToPrompt(Game);
  return 1;
}

// The game's view is drawn once more, the sidebar's area blanked, the game
// torn down and the start menu shown.
void CGameUI::LeaveGameForStartMenu() {
  // The view is drawn from Game, so this has to come before DestroyGame.
  DisplayActiveView(Game);
  if (SBTD) SBTD->Blank();
  DestroyGame();
  ShowStartMenu();
}

// Shows the menu again after each choice that does not leave it, such as a save, a failed load or
// an unknown key. It returns 1 once the player quits, goes to the main menu, or has a game running
// again.
int CGameUI::EndMenu() {
  for (;;) {
    PrintMessage("*** End Menu ***");
    PrintMessage("Q: Quit game");
    PrintMessage("M: Quit to main menu");
    PrintMessage("R: Restart game (from current save)");
    PrintMessage("L: Load game");
    if (UIControl->EndMenuSave) PrintMessage("S: Save game");
    PrintMessageNNL("> ");
    uint32_t key = WaitInputKey();
    // A wait that ends because the program is quitting must not be taken for a choice, so this
    // test comes before the switch.
    if (AIsQuitting()) return 1;
    switch (key) {
      case 'L':
        if (EndMenuLoad()) return 1;
        break;
      case 'M':
        PrintMessage("Main Menu");
        LeaveGameForStartMenu();
        return 1;
      case 'Q':
        PrintMessage("Quit");
        ARequestQuit();
        return 1;
      case 'R':
        if (EndMenuRestart()) return 1;
        break;
      case 'S':
        // The key is tested against the same setting as the menu line, so S does nothing but end
        // the line when saving is not on offer.
        if (UIControl->EndMenuSave) {
          PrintMessage("Save Game");
          // Saving is allowed explicitly before the save is asked for, as the game has already
          // ended here.
          SetSaveAllowed(Game, 1);
          SaveNamedGame(Game);
        } else {
          PrintNewLine();
        }
        break;
      case kKeyF12:
        // F12 is not listed in the menu and works only when the game allows cheats; otherwise it
        // acts like an unknown key.
        if (Game && Game->CheatAllowed) {
          PrintMessage("(DEBUG EXIT)");
          if (UIControl->UIMode == kUIModeNone) Game->ResumeGameDisplay();
          return 1;
        }
        PrintNewLine();
        break;
      default: PrintNewLine(); break;
    }
  }
}

// 1 when the menu is left: the game was loaded and has not ended again.
int CGameUI::EndMenuLoad() {
  PrintMessage("Load Game");
  // A std::string must not be built from a null pointer, so a missing LoadName becomes an empty
  // name.
  std::string saveDir, name = LoadName ? LoadName : "";
  // Result 1 loads from the directory put in saveDir, and 2 passes null for the directory. With
  // any other result there is nothing to load, and the end menu comes back after a key press.
  int chosen = PromptSetupLoad(&saveDir, DataSet, &name);
  if (chosen != 1 && chosen != 2) {
    PressAnyKey();
    return 0;
  }
  // This check runs while GameEnded is still set, so a save turned down here leaves the ended
  // state untouched.
  if (CheckSaveVersion(Game, chosen == 1 ? saveDir.c_str() : nullptr) == 2) {
    PressAnyKey();
    return 0;
  }
  // The flag is cleared before the reload because the reloaded game may end again at once; the
  // last line then finds it set and keeps the menu open. A failed reload sets it back by hand.
  UIControl->GameEnded = 0;
  if (!ReloadGame(Game, chosen == 1 ? saveDir.c_str() : nullptr)) {
    UIControl->UpdatePending = 1;
    UIControl->GameEnded = 1;
    return 0;
  }
  return UIControl->GameEnded ? 0 : 1;
}

// Works like EndMenuLoad without the choice of a save: null stands for the directory, and 1 means
// that the game goes on.
int CGameUI::EndMenuRestart() {
  PrintMessage("Restart");
  UIControl->GameEnded = 0;
  if (!ReloadGame(Game, nullptr)) {
    UIControl->UpdatePending = 1;
    UIControl->GameEnded = 1;
    return 0;
  }
  return UIControl->GameEnded ? 0 : 1;
}

int CGameUI::HelpCmd() {
  bool switched = false;
  if (!FSShown) {
    ToggleFullText();
    // FSShown is read again after the toggle, so the display is switched back below only if this
    // call really turned it on.
    switched = FSShown != 0;
  }
  int result = Help(Game, nullptr);
  if (switched) {
    // The key press keeps the help on screen until it has been read, since the next toggle takes
    // the full text away.
    PressAnyKey();
    ToggleFullText();
  }
  ReturnToPrompt(Game);
  return result ? 1 : 0;
}

int CGameUI::SaveGameCmd() {
  // Only result 1 updates LoadName and the saved state, so a save that did not go through leaves
  // the earlier name to be offered by the next load. The command returns 1 either way.
  if (SaveNamedGame(Game) != 1) return 1;
  GetNamedSavePath(Game, &LoadName);
  SaveGameState();
  return 1;
}
