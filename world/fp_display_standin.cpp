// Stand-in for the first-person display engine's operations that the game's
// display control and map change call, until that engine exists. No such
// display is ever made (the shell's creation of it fails), so each reports
// failure.
#include "world/fp_display_calls.h"

int FPFullRedraw(CMVDisplay*) { return 0; }
int FPClearDisplay(CMVDisplay*) { return 0; }
int FPSetViewPos(CMVDisplay*, int32_t, int32_t, uint8_t) { return 0; }
int FPSetMap(CMVDisplay*, CGMap*) { return 0; }
int FPCreateOverlay(CMVDisplay*) { return 0; }
CBArray* FPGetOverlay(CMVDisplay*) { return nullptr; }
int FPDetachOverlay(CMVDisplay*) { return 0; }
int FPSetOverlay(CMVDisplay*, CBArray*) { return 0; }
int FPSetOverlayCell(CMVDisplay*, int32_t, int32_t, uint16_t) { return 0; }
int FPMoveOverlayCell(CMVDisplay*, int32_t, int32_t, int32_t, int32_t) { return 0; }
int FPSetDarkness(CMVDisplay*, int) { return 0; }
int FPSetAnimate(CMVDisplay*, int) { return 0; }
