// The item commands behind the keys of the views: each runs the game's own
// command.
#include "shell/game_services.h"
#include "world/game.h"

int DropCmd(CGame* game) { return game ? game->DropCmd() : 0; }
int GetCmd(CGame* game) { return game ? game->GetCmd() : 0; }
int IgniteCmd(CGame* game) { return game ? game->IgniteCmd() : 0; }
int NegateTimeCmd(CGame* game) { return game ? game->NegateTimeCmd() : 0; }
int Ready(CGame* game) { return game ? game->Ready() : 0; }
int Use(CGame* game, uint8_t mode) { return game ? game->Use(mode) : 0; }
int WearCmd(CGame* game) { return game ? game->WearCmd() : 0; }
