// The developer consoles' key command: Shift+F12 opens the script console
// where cheats are allowed.
#pragma once

class CGame;

int ScriptConsoleCmd(CGame* game);
