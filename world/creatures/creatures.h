// The free routines of creatures on maps.
#pragma once

#include <cstdint>

class CGCreature;

// Position and home cell become (x, y); 0 for a null creature.
int SetCreaturePosHome(CGCreature* creature, int32_t x, int32_t y);
