// Small key commands of the map views: the cheat-mode switch, the test key
// and the cheat-mode stepping of the map animation. Each returns 1 when it ran.
#pragma once

class CGame;

// Only where the scenario allows cheats: cheat mode on (with the position
// line, paging off) or off (paging back, the prompt); redraws all.
int ToggleCheatMode(CGame* game);
int TestKeyCmd(CGame* game);
// With cheat mode on and the display on: steps the shown view's animation by
// delta, shows it and prints the step; 0 when a display step fails.
int AdjustAnimationFrame(CGame* game, int step);
