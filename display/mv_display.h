// CMVDisplay: the first-person display engine: view arrays by facing and border, rendering of vector tiles, overlay,
// animation.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/lists/vpi_index.h"

class CBArray;
class CGMap;
class CVFRenderer;
class CVPIList;
class CVTile;

// The view looks from the viewer's cell along the facing over a strip of
// `columns` cells (3: left, centre, right as the viewer sees them) and `rows`
// rows (row 0 the viewer's own cell). Each view cell is a vector tile whose
// frame for the cell's view slot is drawn into the off-screen image; row r is
// drawn at half the scale of row r - 1, its origin moved on by the side step
// halved r times. The image shows as every picture does, row 0 at the bottom.
class CMVDisplay {
 public:
  int32_t screenX = 0, screenY = 0;
  int32_t scale = 0;
  uint8_t dark = 0;
  std::unique_ptr<CBArray> image;  // 4 bytes a pixel
  int32_t imageWidth = 256, imageHeight = 128;
  std::unique_ptr<CVFRenderer> renderer;
  int32_t rowOffsetX = 0, rowOffsetY = 0;
  int32_t sideStepX = 64, sideStepY = 32;
  CVPIList* frameSet = nullptr;  // not owned
  CVPIList* tileSet = nullptr;   // not owned
  int32_t step = 0;
  CGMap* map = nullptr;            // not owned
  const uint8_t* cells = nullptr;  // the grid's little-endian 16-bit tile IDs
  int32_t mapWidth = 0, mapHeight = 0;
  std::unique_ptr<uint16_t[]> viewTiles;    // [column][row]
  std::unique_ptr<uint16_t[]> viewOverlay;  // [column][row]
  int32_t columns = 3;
  int32_t rows = 12;
  int32_t centreColumn = 0;
  int32_t viewX = 0, viewY = 0;
  uint8_t facing = 0;          // 0 north, 1 east, 2 south, 3 west
  CBArray* overlay = nullptr;  // a 16-bit tile ID per map cell; freed only when owned
  uint8_t animate = 1;
  uint16_t divisor = 1;
  uint8_t borderStyle = 0;  // 0 plain lines, 1 none, 2 frame, 3 tile
  uint16_t borderID = 0;

  CMVDisplay();
  ~CMVDisplay();
  CMVDisplay(const CMVDisplay&) = delete;
  CMVDisplay& operator=(const CMVDisplay&) = delete;

  // The largest view the configuration may ask for. Past row 24 a frame is
  // drawn below a pixel, so 256 rows are more than any view shows; an image
  // side of 4096 pixels is more than a window holds (64 MB at the most).
  static constexpr int32_t kMaxRows = 256;
  static constexpr int32_t kMaxImageSide = 4096;

  // ---- configuration: before Init only (Init sizes the image and arrays) ----
  int SetImageSize(int32_t w, int32_t h);  // both 1 to kMaxImageSide
  int SetRows(int32_t n);                  // 1 to kMaxRows
  int SetRowOffset(int32_t x, int32_t y);  // both >= 0
  int SetSideStep(int32_t x, int32_t y);   // both >= 0
  // Style 0-3 with its frame or tile ID; any time.
  int SetBorder(uint8_t style, uint16_t id);

  // ---- set-up ----
  // Once: stores the place and scale, makes the view arrays, the image and
  // the renderer; 1 when the image has pixel data.
  int Init(int32_t x, int32_t y, int32_t displayScale);
  int SetVSets(CVPIList* tiles, CVPIList* frames);
  // A map with a grid of 2 bytes a cell: the viewer goes to its start
  // position and facing; the overlay layer is let go, and darkness cleared
  // once the start is taken.
  int SetMap(CGMap* mapObject);
  // 0 for a cell off the map or a facing 4-254; 255 keeps the facing.
  int SetViewPos(int32_t x, int32_t y, uint8_t newFacing);
  int GetViewPos(int32_t* x, int32_t* y, uint8_t* outFacing) const;

  // ---- building and showing ----
  int CreateViewArrays();
  int Render();
  int FullRedraw();
  int Display();
  int ClearDisplay();
  int AnimationTick(int32_t count);
  // Empties the view arrays until the next build: for a vector frame or tile
  // that its set let go.
  void DropViewArrays();

  // The tile and overlay IDs of a view cell as last built; 0 outside.
  uint16_t GetViewTile(int32_t column, int32_t row) const;
  uint16_t GetViewOverlay(int32_t column, int32_t row) const;

  // ---- state and accessors ----
  int SetDarkness(uint8_t flag);
  int SetAnimate(uint8_t flag);
  uint8_t GetAnimate() const { return animate; }
  int SetAnimationDivisor(uint16_t n);  // 0 refused
  int GetAnimationStep() const { return step; }
  int SetAnimationStep(int32_t n);      // n modulo 24, never negative
  int AdvanceAnimationStep(int32_t n);  // step + n, the same way
  int GetScreenPos(int32_t* x, int32_t* y) const;
  int GetImageSize(int32_t* w, int32_t* h) const;
  CBArray* GetImage() const { return image.get(); }
  CVPIList* GetVFrameSet() const { return frameSet; }
  CVPIList* GetVTileSet() const { return tileSet; }

  // ---- overlay layer ----
  // A zeroed layer of the map's size, owned by the display.
  CBArray* CreateOverlay();
  // Takes a layer of the map's size and depth 2 (owned: freed at the next
  // SetMap or at destruction unless detached; else only shared); null lets
  // the current layer go.
  int SetOverlay(CBArray* layer, int owned = 1);
  CBArray* GetOverlay() const { return overlay; }
  // Forgets the layer without freeing it: the caller then owns it.
  int DetachOverlay();
  int SetOverlayCell(int32_t x, int32_t y, uint16_t tileID);
  int MoveOverlayCell(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // ---- the cheat menu's benchmark ----
  int Benchmark();

 private:
  bool OnMap(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mapWidth && y < mapHeight; }
  uint16_t MapTile(int32_t x, int32_t y) const;
  uint16_t OverlayTile(int32_t x, int32_t y) const;
  void ResolveCell(int64_t x, int64_t y, uint16_t* tile, uint16_t* over) const;
  void FreeOverlay();
  const CVTile* FindTile(uint16_t id) const;
  int DrawAtDistance(uint16_t frameID, int32_t distance);
  int DrawBorder();
  int DrawSide(int32_t column, int32_t ownSlot, int32_t farSlot, int32_t frontSlot, int32_t last, bool farBlocked,
               bool ownBlocked);

  bool initialised_ = false;
  bool overlayOwned_ = false;
  // Origin and scale of each row, made by Init.
  std::unique_ptr<int32_t[]> rowX_, rowY_;
  std::unique_ptr<float[]> rowScale_;
  mutable CVPIIndex tileIndex_;
};
