// The options menu's order entries: the order of the known complex spells,
// the casting mode, and the custom inventory order. None costs a turn; each
// ends with the prompt.
#pragma once

class CGame;

// 1, or 0 after an error line.
int ReorderKnownSpellList(CGame* game);
int SwitchCastingMode(CGame* game);
// 1, or 0 when rebuilding the order fails.
int InventoryOptions(CGame* game);
