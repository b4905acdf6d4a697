// The quick help (on the current text display or into a text file), the
// illegal-command answer, the verbosity setting and the cheat permission.
#pragma once

#include <cstdint>

class CGame;

// Writes the quick help into the named file (LF line ends, the blank lines
// between its groups), or with no name onto the current text display after
// "HELP" (without those blank lines); 1, or 0 after an error line.
int Help(CGame* game, const char* fileName);
// The help on the current text display, then the prompt.
int QuickHelpCmd(CGame* game);
// Asks for a file name (empty cancels, an existing file asks before it is
// replaced) and writes the help into it; always ends with the prompt.
int OutputHelpToFile(CGame* game);
// While a game is in play: "-ILLEGAL COMMAND!" and the prompt.
void IllegalCommand(CGame* game);
uint8_t GetVerbosity(CGame* game);
void SetVerbosity(CGame* game, uint8_t level);
// 1 when the scenario allows cheats.
int IsCheatAllowed(CGame* game);
