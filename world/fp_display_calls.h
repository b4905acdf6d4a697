// The first-person display engine's operations that the game object calls.
#pragma once

#include <cstdint>

// Free functions that drive a first-person display through its pointer, so callers need only these
// forward declarations and not the class definitions. A result of 0 reports that the operation
// failed.
class CMVDisplay;
class CGMap;
class CBArray;

int FPFullRedraw(CMVDisplay* display);
int FPClearDisplay(CMVDisplay* display);
int FPSetViewPos(CMVDisplay* display, int32_t x, int32_t y, uint8_t facing);
int FPSetMap(CMVDisplay* display, CGMap* map);
int FPCreateOverlay(CMVDisplay* display);
// The failure result here is null, so test the pointer before using it.
CBArray* FPGetOverlay(CMVDisplay* display);
int FPDetachOverlay(CMVDisplay* display);
int FPSetOverlay(CMVDisplay* display, CBArray* layer);
int FPSetOverlayCell(CMVDisplay* display, int32_t x, int32_t y, uint16_t tile);
int FPMoveOverlayCell(CMVDisplay* display, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int FPSetDarkness(CMVDisplay* display, int on);
int FPSetAnimate(CMVDisplay* display, int on);
