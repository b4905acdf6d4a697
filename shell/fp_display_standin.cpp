// Stand-in for creating the first-person display until its engine and vector sets exist.
#include "shell/game_ui.h"

// Loading the vector frame and tile sets is the first step of the creation,
// and it fails without a message while there is nothing to load them with; the
// game then runs without its first-person view. Nothing is ever made, so the
// teardown has nothing to free.
int CGameUI::CreateFPDisplay() { return 0; }
void CGameUI::DestroyFPDisplay() {}
