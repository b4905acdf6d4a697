// The fighting commands of the map views: attack (overhead and first
// person), firing the vehicle's weapon, casting and readying a spell. Each
// returns 1 when it ran (or while no game is in play) and 0 on a failure.
#pragma once

class CGame;

int AttackCmd(CGame* game);
int AttackFPCmd(CGame* game);
int FireCmd(CGame* game);
int CastCmd(CGame* game);
int MagicCmd(CGame* game);
