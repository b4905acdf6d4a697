// Small commands of the map views and the options menu: the switches of
// cheat mode, sound, text paging and redraw debugging, the test key and the
// cheat-mode stepping of the map animation. Each returns 1 when it ran.
#pragma once

class CGame;

// Only where the scenario allows cheats: cheat mode on (with the position
// line, paging off) or off (paging back, the prompt); redraws all.
int ToggleCheatMode(CGame* game);
int TestKeyCmd(CGame* game);
// With cheat mode on and the display on: steps the shown view's animation by
// delta, shows it and prints the step; 0 when a display step fails.
int AdjustAnimationFrame(CGame* game, int step);

// Each flips its setting and prints its line ("Sound on", "Text pause off",
// "Redraw debug on" ...); text paging switched on stays off in cheat mode.
int ToggleSound(CGame* game);
int ToggleTextPause(CGame* game);
int ToggleRedrawDebug(CGame* game);
