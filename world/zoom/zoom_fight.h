// The records of a zoom-map fight: what the zoom map's start scripts may ask
// of the fight, and the options of entering a fixed zoom map.
#pragma once

#include <cstdint>

// The party's terrain, the enemy's terrain and the tile the fight was
// started on, held in the script slot while a zoom map's start scripts run.
struct ZMContext {
  uint16_t PTerrain = 0;
  uint16_t ETerrain = 0;
  uint16_t TTile = 0;
};

// Entering a fixed zoom map: keep the screen as it is, and the terrain the
// enemies are chosen for (0: the outer creature's).
struct StaticZMOpts {
  uint8_t NoRedraw = 0;
  uint16_t ETerrain = 0;
};
