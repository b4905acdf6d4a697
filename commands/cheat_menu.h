// The cheat menu's key command: F12 in the views and the view map, in a
// scenario that allows cheats.
#pragma once

class CGame;

int CheatMenu(CGame* game);
