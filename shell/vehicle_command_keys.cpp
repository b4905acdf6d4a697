// The vehicle and place commands behind the keys of the views: each runs the
// game's own command.
#include "shell/game_services.h"
#include "world/game.h"

int Board(CGame* game) { return game ? game->Board() : 0; }
int LaunchCmd(CGame* game) { return game ? game->LaunchCmd() : 0; }
int XitCmd(CGame* game) { return game ? game->XitCmd() : 0; }
int EnterCmd(CGame* game) { return game ? game->EnterCmd() : 0; }
int KlimbCmd(CGame* game) { return game ? game->KlimbCmd() : 0; }
int DescendCmd(CGame* game) { return game ? game->DescendCmd() : 0; }
int JumpCmd(CGame* game) { return game ? game->JumpCmd() : 0; }
