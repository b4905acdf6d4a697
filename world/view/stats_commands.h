// The statistics of a character: the full-screen pages (two layouts, with
// the party page and its members in a ring), the detailed list and the
// inventory list. None of them costs a turn.
#pragma once

class CGame;

int Stats(CGame* game);
int StatsList(CGame* game);
int InventoryListCmd(CGame* game);
