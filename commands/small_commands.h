// Small key commands of the map views: the test key and the cheat-mode
// stepping of the map animation. Each returns 1 when it ran.
#pragma once

class CGame;

int TestKeyCmd(CGame* game);
// With cheat mode on and the display on: steps the shown view's animation by
// delta, shows it and prints the step; 0 when a display step fails.
int AdjustAnimationFrame(CGame* game, int step);
