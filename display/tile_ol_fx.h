// CTileOLFX: an effect drawn over one screen cell of the overhead display (a
// cursor box, a missile), kept animating with the cell's tile until restored.
#pragma once

#include <cstdint>
#include <vector>

class CMDisplay;

struct TileOLFXOpts {
  uint8_t Reuse = 0;
  uint16_t FrameID = 0;
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t GreyBox = 0;
  uint8_t SkipEmpty = 0;
};

class CTileOLFX {
 public:
  CTileOLFX() = default;
  ~CTileOLFX() = default;
  CTileOLFX(const CTileOLFX&) = delete;
  CTileOLFX& operator=(const CTileOLFX&) = delete;

  int Init(CMDisplay* display);
  int Draw(int sx, int sy, uint16_t code, const TileOLFXOpts* options);
  int Restore();

  uint16_t lastCode = 0;
  CMDisplay* display = nullptr;
};

// Every draw of a tile overlay effect, in order: screen cell and code.
struct TileOLFXDraw {
  int sx = 0;
  int sy = 0;
  uint16_t code = 0;
};
std::vector<TileOLFXDraw>& RecordedTileOLFXDraws();
