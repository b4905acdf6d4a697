// CMDisplay: the overhead display engine (also the view map): screen tile and frame maps, borders, line of sight,
// drawing, animation.
#pragma once

#include <cstdint>
#include <memory>

#include "display/frame_index.h"

class CBArray;
class CBArraySet;
class CGMap;
class CGMapBorder;
class CTile;
class CTileSet;

// Screen cells count from the top left; the map cell shown in screen cell
// (c, r) is (viewX - centreX + c, viewY - centreY + r). Frames are 32-bit
// pictures shown with their row 0 at the bottom, so every screen row of cells
// is laid out top-down as the map is.
class CMDisplay {
 public:
  CTileSet* tileSet = nullptr;     // not owned
  CBArraySet* frameSet = nullptr;  // not owned
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t frameDepth = 0;
  int32_t animStep = 0;
  CGMap* map = nullptr;  // not owned
  CBArray* mapGrid = nullptr;
  uint8_t* mapCells = nullptr;  // the grid's little-endian 16-bit cells
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  int32_t screenX = 0;
  int32_t screenY = 0;
  int32_t scale = 1;
  uint8_t dark = 0;
  std::unique_ptr<CBArray> stMap;  // cellsAcross x cellsDown x 2
  uint8_t* stCells = nullptr;
  // The frame data and the tile record shown in each screen cell. On a
  // 64-bit system a pointer does not fit a 4-byte cell, so these two maps are
  // arrays of pointers rather than byte pictures.
  std::unique_ptr<uint8_t*[]> sfMap;
  std::unique_ptr<CTile*[]> tileMap;
  int32_t cellsAcross = 1;
  int32_t cellsDown = 1;
  int32_t centreX = 0;
  int32_t centreY = 0;
  int32_t viewX = 0;
  int32_t viewY = 0;
  std::unique_ptr<CBArray> blankFrame;
  uint8_t* blankData = nullptr;
  CBArray* overlay = nullptr;  // freed at SetMap and destruction unless detached or shared
  uint8_t* overlayCells = nullptr;
  uint8_t fsbMode = 0;
  std::unique_ptr<CBArray> fsBuffer;
  uint8_t* fsData = nullptr;
  uint8_t animate = 1;
  uint16_t animRate = 1;
  CTile** fxTiles = nullptr;  // not owned
  int16_t fxX1 = 0, fxY1 = 0, fxX2 = 0, fxY2 = 0;
  CBArraySet* fxFrameSet = nullptr;  // not owned

  CMDisplay();
  ~CMDisplay();
  CMDisplay(const CMDisplay&) = delete;
  CMDisplay& operator=(const CMDisplay&) = delete;

  // ---- set-up ----
  int Init(int x, int y, int across, int down, int scale);
  int SetTileFrameSets(CTileSet* tiles, CBArraySet* frames);
  CTileSet* GetTileSet() const { return tileSet; }
  CBArraySet* GetFrameSet() const { return frameSet; }
  int SetMap(CGMap* mapObject);

  // ---- building and showing ----
  int CreateSTMap();
  uint16_t GetBorderTile(int mx, int my, const CGMapBorder* border, int side) const;
  int CreateSFMap();
  int ApplyLOS();
  int ApplyLOSFrom(int sx, int sy);
  int BlankBehind(int x1, int y1, int x2, int y2);
  int BlankCells(int x1, int y1, int x2, int y2);
  int DisplayCells();
  int RenderFSBuffer();
  int DisplayFSBuffer();
  int Display();
  int ClearDisplay();
  int RedrawFrames();
  int AnimationTick(int tick);
  // Every screen cell shows the blank frame and no tile until the cells are
  // built again: for a frame or tile that its set let go.
  void DropScreenCells() { ShowBlankEverywhere(); }

  // ---- cells and positions ----
  int SetViewPos(int mx, int my);
  int GetViewPos(int* x, int* y) const;
  int SetViewFraction(double fx, double fy);
  int ScrollView(int dx, int dy);
  int SetCell(int sx, int sy, uint16_t tileID);
  int SetCellAtOffset(int dx, int dy, uint16_t tileID);
  int SetCellAtMapPos(int mx, int my, uint16_t tileID);
  int MapToScreenCell(int* sx, int* sy, int mx, int my) const;
  int ScreenToMapPos(int* mx, int* my, int sx, int sy) const;
  uint8_t* GetCellFrame(int sx, int sy) const;
  CTile* GetCellTile(int sx, int sy) const;
  int DisplayCellFrame(const uint8_t* frame, int sx, int sy) const;
  int GetScreenPos(int* x, int* y) const;
  int GetCellCount(int* across, int* down) const;
  int GetCentreCell(int* x, int* y) const;
  CBArray* GetBlankFrame() const { return blankFrame.get(); }
  CBArray* GetSTMap() const { return stMap.get(); }

  // ---- animation ----
  int GetAnimationStep() const { return animStep; }
  int SetAnimationStep(int n);
  int AdvanceAnimationStep(int n);
  int SetAnimate(int flag);
  int GetAnimate() const { return animate; }
  int SetAnimationRate(int n);
  int SetDarkness(int flag);
  int SetFSBMode(int flag);
  int GetFSBMode() const { return fsbMode; }

  // ---- overlay layer (a 16-bit tile ID per map cell, 0 for none) ----
  CBArray* CreateOverlay();
  int SetOverlayCell(int mx, int my, uint16_t tileID);
  int MoveOverlayCell(int x1, int y1, int x2, int y2);
  // Attaches a layer made elsewhere. By default the display takes it over
  // (freed at the next SetMap or at destruction unless detached first); with
  // owned 0 it is only shared, as when the view map shows the overhead
  // display's layer, and is never freed here.
  int SetOverlay(CBArray* layer, int owned = 1);
  CBArray* GetOverlay() const { return overlay; }
  int DetachOverlay();

  // ---- effect rectangle ----
  int SetFXTileRect(CTile** tiles, int x1, int y1, int x2, int y2, CBArraySet* frames);
  int DrawFXTileRect();

  // ---- the cheat menu's benchmark ----
  int UIBenchmark();

 private:
  bool overlayOwned_ = false;
  // The cell that the line-of-sight walks start around; it gives each walk
  // its direction.
  int losX_ = 0, losY_ = 0;
  CFrameIndex frameIndex_;
  CFrameIndex fxFrameIndex_;

  bool OnScreen(int sx, int sy) const { return sx >= 0 && sy >= 0 && sx < cellsAcross && sy < cellsDown; }
  bool OnMap(int mx, int my) const { return mapCells && mx >= 0 && my >= 0 && mx < mapWidth && my < mapHeight; }
  bool HasScreenMaps() const { return stCells && sfMap && tileMap; }
  int CellIndex(int sx, int sy) const { return sy * cellsAcross + sx; }
  uint16_t MapTile(int mx, int my) const;
  uint16_t OverlayOrMapTile(int mx, int my) const;
  void PutST(int index, uint16_t tileID);
  uint16_t GetST(int index) const;
  void FreeOverlay();
  void FreeScreenMaps();
  int MakeFSBuffer();
  int MakeBlankFrame();
  void ShowBlankEverywhere();
  const CGMapBorder* Border(int side) const;
};
