// The numbered lists of a map's vehicles from which a script lets the player
// pick one: all of them (mode other than 1 and 2), those with hit points (1)
// or those with a cargo hold (2), with their distance from a cell.
#pragma once

#include <cstdint>

class CGVehicle;
class CVPList;

// One line per listed vehicle; the number listed.
int ListVehicles(CVPList* vehicles, uint8_t mode, int16_t x, int16_t y);
// The vehicle listed under that number with that mode, or null.
CGVehicle* GetListedVehicle(CVPList* vehicles, uint8_t mode, int32_t number);
// Lists the vehicles and asks "Which? "; the one picked, or null.
CGVehicle* ChooseVehicle(CVPList* vehicles, uint8_t mode, int16_t x, int16_t y);
