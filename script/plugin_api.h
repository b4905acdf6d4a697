// The game object on which the exported programming interface works.
#pragma once

class CGame;

void SetAPIGame(CGame* game);
CGame* GetAPIGame();
