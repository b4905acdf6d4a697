// The quick help, the illegal-command answer, the verbosity and the cheat
// permission.
#include "commands/help_commands.h"

#include <string>

#include "framework/files/file_utils.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_output.h"
#include "world/game.h"

namespace {

// The key list; an empty entry is a blank line, written to a file only.
constexpr const char* kKeyList[] = {
    "Up arrow: Move north (overhead) or move forwards (first person)",
    "Down arrow: Move south (overhead) or move backwards (first person)",
    "Left arrow: Move west (overhead) or turn left (first person)",
    "Right arrow: Move east (overhead) or turn right (first person)",
    "",
    "A: Attack",
    "B: Board vehicle (ship, horse, etc.)",
    "C: Cast spell (may require spell item)",
    "D: Descend rope, ladder, stairs, etc.",
    "E: Enter location (town, dungeon, etc.)",
    "F: Fire vehicle's weapons (note that some don't have weapons)",
    "G: Get item (treasure chest, weapon, etc.)",
    "H: Hyperspace (while in space ship after launching)",
    "I: Ignite a light source such as a torch (requires said item)",
    "J: Jump",
    "K: \"Klimb\" (climb) rope, ladder, stairs, etc.",
    "L: Launch/land vehicle (aircraft, etc.)",
    "M: Magic, set current spell",
    "N: Negate time (requires magic item)",
    "O: Offer gold",
    "P: Pass turn (when no party allowed)",
    "P: Party (when allowed)",
    "   1-9: Set character 1-9",
    "   A-F: Set character 10-15",
    "   0 (zero): Set character by prompt",
    "   P: Ping active character",
    "   L: Display summary list",
    "   S: Split/unsplit",
    "   T: Trade inventory",
    "   W: Wait",
    "   O: Options",
    "   Z: Display given PC stats",
    "   Control-Z: Display given detailed PC stats list",
    "   Spacebar: Pass remaining turns",
    "Q: Quit and/or save game",
    "R: Ready weapon, shield, or ammo",
    "S: Steal",
    "T: Talk",
    "U: Unlock (requires key)",
    "V: View (requires magic item)",
    "W: Wear armor",
    "X: Exit vehicle",
    "Y: Yell",
    "Z: Display PC stats",
    "",
    "Spacebar: Pass turn",
    "",
    "Control-D: Drop item",
    "Control-I: Display PC inventory list",
    "Control-L: Look",
    "Control-M: Move NPC",
    "Control-Q: Quit (no save)",
    "Control-R: Rest",
    "Control-U: Use",
    "   Arrow: Use given item",
    "   I: Use inventory",
    "   V: Use vehicle",
    "Control-Z: Display detailed PC stats list",
    "",
    "Enter: Show object state (current selection)",
    "Control-Enter: Show object state (select)",
    "",
    "F1: Quick help (full text screen)",
    "F2: Options menu (save named game, quit to main menu, and more)",
    "F3: Save named game",
    "F4: Load named game",
    "F8: Toggle screen locking",
    "F9: Toggle full text screen",
    "",
    "Control-F1: Quick help (no full text screen)",
    "Control-F8: Screen locking options",
    "",
    "Control-Up/Down arrow: Move text display up or down by 1 line",
    "Page Up/Down: Move text display up or down by 1 page",
};

}  // namespace

// Files and screen share one path: the output object is bound either to the named file or to the
// current text display, and the same print calls then serve both. The game parameter has no name
// and is not used, so callers may pass null for it.
int Help(CGame*, const char* fileName) {
  CTextOutput out;
  if (fileName) {
    if (!out.OpenFile(fileName)) {
      PrintMessage("ERROR (Help): Could not open %s", fileName);
      return 0;
    }
  } else {
    // The display is looked up before "HELP" is printed, so a missing display gives the error line
    // alone.
    CTextDisplay* td = GetCurrentTD();
    if (!td) {
      PrintMessage("ERROR (Help): Could not get text display object");
      return 0;
    }
    PrintMessage("HELP");
    out.SetDisplay(td);
  }
  out.PrintLine("%s", "Drelm Engine (v2.0)");
  out.NewLine();
  out.PrintLine("%s", "*** Quick Help ***");
  out.NewLine();
  out.PrintLine("%s", "The following commands are used to play the game");
  out.NewLine();
  // The entries go through "%s" instead of serving as the format themselves, so a percent sign
  // added to a key line would be printed as it stands.
  for (const char* line : kKeyList) {
    if (line[0])
      out.PrintLine("%s", line);
    else
      out.NewLineFile();
  }
  out.NewLine();
  out.PrintLine("%s", "Refer to the manual.txt document for more information");
  out.NewLineDisplay();
  // The results of the print calls above are not looked at, so for a file this close is the one
  // place after the opening where a failed write can still turn the result into 0.
  if (!out.CloseFile()) {
    PrintMessage("ERROR (Help): Could not write %s", fileName);
    return 0;
  }
  return 1;
}

// The prompt is shown even when the help could not be printed, and the value returned is that of
// Help, not that of the prompt.
int QuickHelpCmd(CGame* game) {
  if (!game) return 0;
  const int result = Help(game, nullptr);
  game->CMDPrompt();
  return result;
}

// The return value is that of the final prompt. A cancelled question, a refused overwrite and a
// failed write can't be told from success by the caller; the player sees the difference in the
// printed lines only.
int OutputHelpToFile(CGame* game) {
  if (!game) return 0;
  PrintMessage("- Empty to exit");
  PrintMessage("- File without path means root game directory");
  PrintMessage("Please enter the filename:");
  PrintMessageNNL("? ");
  char* answer = nullptr;
  // The answer lives in the input buffer: keep a copy while the help is written.
  const std::string name = GetInputStringPrefill(&answer, nullptr) && answer ? answer : "";
  // The cases are tried in order. An empty name, which also stands for failed input, cancels. For
  // an existing file the comma expression first prints the question and then reads the answer; a
  // "no" enters the empty branch, so nothing is written. Otherwise Help runs, and "Done" appears
  // only when it returned 1, since it prints its own error line.
  if (name.empty()) {
    PrintMessage("Canceled");
  } else if (FileExists(name.c_str()) && (PrintMessageNNL("File exists, overwrite? "), !AskYesNo())) {
  } else if (Help(game, name.c_str())) {
    PrintMessage("Done");
  }
  return game->CMDPrompt();
}

// Outside a game the call does nothing at all, not even the prompt.
void IllegalCommand(CGame* game) {
  if (!game || !game->GameInPlay) return;
  PrintMessage("-ILLEGAL COMMAND!");
  game->ReturnToPrompt();
}

// Without a game the verbosity reads as 0.
uint8_t GetVerbosity(CGame* game) { return game ? game->Verbosity : 0; }

// The level is stored as given, without a range check; a null game is ignored.
void SetVerbosity(CGame* game, uint8_t level) {
  if (game) game->Verbosity = level;
}

// Any nonzero permission is turned into exactly 1, and a null game counts as not allowed.
int IsCheatAllowed(CGame* game) { return game && game->CheatAllowed ? 1 : 0; }
