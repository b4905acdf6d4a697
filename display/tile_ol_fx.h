// CTileOLFX: an effect drawn over one screen cell of the overhead display (a
// cursor box, a missile, an overlay tile), or over every cell, through the
// display's effect rectangle: it keeps animating with the cells' tiles until
// restored.
#pragma once

#include <cstdint>
#include <memory>

class CMDisplay;
class CTile;
class CBArraySet;

struct TileOLFXOpts {
  uint8_t Reuse = 0;     // an unchanged cell and code are not rebuilt
  uint16_t FrameID = 0;  // the overlay frame of code 7
  uint8_t Red = 0;       // the colour of code 3, the box of codes 1 and 2, or
  uint8_t Green = 0;     // the overlay's transparent colour (code 7)
  uint8_t Blue = 0;
  uint8_t GreyBox = 0;
  uint8_t SkipEmpty = 0;  // the whole-screen effect leaves empty cells empty
};

class CTileOLFX {
 public:
  CTileOLFX();
  ~CTileOLFX();
  CTileOLFX(const CTileOLFX&) = delete;
  CTileOLFX& operator=(const CTileOLFX&) = delete;

  int Init(CMDisplay* display);
  int Draw(int sx, int sy, uint16_t code, const TileOLFXOpts* options);
  // capacity 0: CountScreenFrames.
  int DrawMulti(uint16_t code, int capacity, const TileOLFXOpts* options);
  int Restore();

  CTile* tile = nullptr;
  std::unique_ptr<CBArraySet> fxFrames;
  std::unique_ptr<CTile> blankTile;
  CTile* lastTile = nullptr;
  uint16_t lastCode = 0;
  CMDisplay* display = nullptr;
  std::unique_ptr<CTile*[]> tileList;
  int builds = 0;  // how many times the effect frames were made

 private:
  int Show();
  int ChangeCopy(uint8_t* work, const uint8_t* frame, uint16_t code, const TileOLFXOpts* options) const;
};

// The number of frames an effect over the whole screen needs: each distinct
// tile's frames once, plus 1 when some cell has no tile; 0 without frames.
int CountScreenFrames(const CMDisplay* display);
