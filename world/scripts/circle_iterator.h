// CCircleIterator: walks the rings around a centre cell, ring by ring, each
// side by side (north west to east, east north to south, south east to west,
// west south to north); the centre itself is never handed out.
#pragma once

#include <cstdint>

class CCircleIterator {
 public:
  // The rings from start to max (max held to 127); 1.
  int Init(int startRadius, int maxRadius);
  void SetOrigin(uint16_t x, uint16_t y);
  // 1 with the next cell (signed: a ring may reach past the map's edge), 3
  // when the last ring is done, 0 on a corrupt side. Null outs are allowed.
  int Next(int32_t* x, int32_t* y);
  int GetRadius() const { return Radius; }
  void GetOrigin(uint16_t* x, uint16_t* y) const;

  int8_t Radius = 0;
  int8_t Position = 0;
  int8_t Step = 0;
  uint8_t Side = 0;
  uint16_t OriginX = 0;
  uint16_t OriginY = 0;
  uint8_t MaxRadius = 0;

 private:
  void StartSide(uint8_t side);
};
