// Stands in for the cheat commands of objects, creation, the world and the
// information dumps, and for the services of the party, combat and zoom maps
// the cheat menu calls that are not written yet.
#pragma once

class CGame;

// Says that the named cheat command is not built yet; 1 (the menu goes on).
int CheatStandIn(CGame* game, const char* name);
