// The tile overlay effect: modified copies of the frames under a cell (or the
// whole screen) kept in the effect's own frame set and drawn through the
// display's effect rectangle.
#include "display/tile_ol_fx.h"

#include <cstring>
#include <set>

#include "display/m_display.h"
#include "display/tile.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/colors.h"

namespace {

// Builds altered copies of tile frames in a private frame set, stored under the frames' original
// IDs so that the tiles need no change to find them. Init comes first and supplies a blank tile
// for empty cells. Draw handles one cell and DrawMulti the whole screen; both pass each frame
// through ChangeCopy, then give the display a tile list, a cell rectangle and the new set. The
// display is detached from the old set before that set is freed, and Restore does the same before
// dropping everything.
void Put(uint8_t* picture, int w, int depth, int x, int y, const uint8_t* pixel) {
  std::memcpy(picture + (static_cast<size_t>(y) * w + x) * depth, pixel, 3);
}
bool IsWhite(const uint8_t* picture, int w, int depth, int x, int y) {
  const uint8_t* p = picture + (static_cast<size_t>(y) * w + x) * depth;
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

}  // namespace

CTileOLFX::CTileOLFX() = default;
CTileOLFX::~CTileOLFX() = default;

int CTileOLFX::Init(CMDisplay* target) {
  if (!target) return 0;
  display = target;
  // An existing blank tile is kept on a repeated Init. Restore frees it, so Init has to run again
  // before empty cells can be drawn.
  if (!blankTile) {
    auto blank = std::make_unique<CTile>();
    if (!blank->InitFrames(1)) return 0;
    blank->SetFrame(0, 0);
    blank->blocking = kTileFXBlank;
    blankTile = std::move(blank);
  }
  return 1;
}

// The work buffer must hold width * height * depth bytes. It starts as a plain copy of the frame,
// so a code without a case, such as 0, succeeds with the frame unaltered.
int CTileOLFX::ChangeCopy(uint8_t* work, const uint8_t* frame, uint16_t code, const TileOLFXOpts* options) const {
  CBArraySet* set = display->GetFrameSet();
  const int w = set->width, h = set->height, depth = set->depth;
  std::memcpy(work, frame, static_cast<size_t>(w) * h * depth);
  uint8_t colour[4] = {255, 255, 255, 0};
  switch (code) {
    case 1:
    case 2: {
      if (options) {
        if (options->GreyBox) {
          // Tests the frame just inside two opposite corners, (1,30) and (30,1) at 32 x 32. If
          // both are white the box turns grey, as the default white would not show there. The size
          // test keeps both points inside the picture.
          if (w > 2 && h > 2 && IsWhite(frame, w, depth, 1, h - 2) && IsWhite(frame, w, depth, w - 2, 1))
            PackRGB(colour, 127, 127, 127);
        } else {
          PackRGB(colour, options->Red, options->Green, options->Blue);
        }
      }
      for (int x = 0; x < w; ++x) {
        Put(work, w, depth, x, 0, colour);
        Put(work, w, depth, x, h - 1, colour);
      }
      for (int y = 0; y < h; ++y) {
        Put(work, w, depth, 0, y, colour);
        Put(work, w, depth, w - 1, y, colour);
      }
      if (code == 2) {
        CBArray view;
        view.SetDims(w, h, depth);
        view.data = work;
        view.DrawLine(colour, 0, 0, w - 1, h - 1);
        view.DrawLine(colour, w - 1, 0, 0, h - 1);
        // The view only borrows the caller's buffer, so it is detached before its destructor runs.
        view.data = nullptr;
      }
      return 1;
    }
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11: {
      // Indexed by code - 3, so code 8 reads entry 5, {127, 127, 127}. Entries 0 and 4 only hold
      // places: code 3 takes its colour from the options or stays white, and code 7 has its own
      // case.
      static const uint8_t kCross[][3] = {{0, 0, 0},       {255, 0, 0},  {0, 255, 0}, {0, 0, 255}, {0, 0, 0},
                                          {127, 127, 127}, {63, 63, 63}, {1, 1, 1},   {0, 0, 0}};
      if (code == 3) {
        if (options) PackRGB(colour, options->Red, options->Green, options->Blue);
      } else {
        PackRGB(colour, kCross[code - 3][0], kCross[code - 3][1], kCross[code - 3][2]);
      }
      // The cross is three pixels each way: at 32 x 32 it spans 15 to 17 around (16,16). The
      // bounds tests matter for tiny frames, where a width of 1 leaves only x = 0.
      const int cx = w / 2, cy = h / 2;
      for (int x = cx - 1; x <= cx + 1; ++x)
        if (x >= 0 && x < w) Put(work, w, depth, x, cy, colour);
      for (int y = cy - 1; y <= cy + 1; ++y)
        if (y >= 0 && y < h) Put(work, w, depth, cx, y, colour);
      return 1;
    }
    case 7: {
      if (!options) return 0;
      const uint8_t* overlay = set->GetByID(options->FrameID);
      if (!overlay) overlay = display->GetBlankFrame() ? display->GetBlankFrame()->data : nullptr;
      if (!overlay) return 0;
      PackRGB(colour, options->Red, options->Green, options->Blue);
      CBArray view;
      view.SetDims(w, h, depth);
      view.data = work;
      const int ok = view.CopyTransparent(overlay, colour);
      view.data = nullptr;
      return ok;
    }
    default: return 1;
  }
}

// Each step runs only if the one before it succeeded.
int CTileOLFX::Show() { return display->CreateSFMap() && display->DrawFXTileRect() && display->Display(); }

int CTileOLFX::Draw(int sx, int sy, uint16_t code, const TileOLFXOpts* options) {
  int across = 0, down = 0;
  if (!display || !display->GetFrameSet() || !display->GetCellCount(&across, &down)) return 0;
  if (sx < 0 || sy < 0 || sx >= across || sy >= down) return 0;
  tile = display->GetCellTile(sx, sy);
  CTile* shown = tile ? tile : blankTile.get();
  if (!shown) return 0;
  // No options means reuse is allowed. The test below compares only tile and code, so a caller
  // changing the colour or FrameID must leave Reuse at 0.
  const bool reuse = !options || options->Reuse;
  if (fxFrames && shown == lastTile && code == lastCode && reuse) {
    return display->SetFXTileRect(&tile, sx, sy, sx, sy, fxFrames.get()) && Show();
  }
  CBArraySet* set = display->GetFrameSet();
  // Filled as a local set, so a failure in the loop leaves fxFrames as it was.
  auto frames = std::make_unique<CBArraySet>();
  const int count = shown->GetFrameCount();
  if (!frames->Init(set->width, set->height, set->depth, count > 0 ? count : 1, 0)) return 0;
  for (int i = 0; i < count; ++i) {
    const uint16_t id = shown->frames[i];
    const uint8_t* frame = set->GetByID(id);
    if (!frame && display->GetBlankFrame()) frame = display->GetBlankFrame()->data;
    if (!frame) return 0;
    CBArray work;
    if (!work.Init(set->width, set->height, set->depth)) return 0;
    if (!ChangeCopy(work.data, frame, code, options)) return 0;
    if (!frames->AddFrom(id, &work, 1)) return 0;
  }
  // Detach first: the assignment below frees the set the display was given earlier.
  display->SetFXTileRect(nullptr, 0, 0, 0, 0, nullptr);
  fxFrames = std::move(frames);
  ++builds;
  // The display gets the address of this member as a one-entry list, so it stays valid after Draw
  // returns, and an empty cell is now represented by the blank tile.
  tile = shown;
  if (!display->SetFXTileRect(&tile, sx, sy, sx, sy, fxFrames.get()) || !Show()) return 0;
  lastTile = shown;
  lastCode = code;
  return 1;
}

int CTileOLFX::DrawMulti(uint16_t code, int capacity, const TileOLFXOpts* options) {
  if (!display || !display->GetFrameSet()) return 0;
  if (capacity == 0) capacity = CountScreenFrames(display);
  if (capacity < 1) return 0;
  int across = 0, down = 0;
  display->GetCellCount(&across, &down);
  CBArraySet* set = display->GetFrameSet();
  auto frames = std::make_unique<CBArraySet>();
  if (!frames->Init(set->width, set->height, set->depth, capacity, 0)) return 0;
  auto list = std::make_unique<CTile*[]>(static_cast<size_t>(across) * down);
  // Only codes 7 and 11 alter the frames here; another code, such as 4, becomes 0 and yields plain
  // copies.
  const uint16_t change = code == 7 ? 7 : code == 11 ? 3 : 0;
  std::set<uint16_t> made;
  for (int sy = 0, n = 0; sy < down; ++sy) {
    for (int sx = 0; sx < across; ++sx, ++n) {
      CTile* t = display->GetCellTile(sx, sy);
      if (!t) t = options && options->SkipEmpty ? nullptr : blankTile.get();
      // The list is row by row, n = sy * across + sx: with 10 cells across, cell (2,1) is entry
      // 12.
      list[n] = t;
      if (!t) continue;
      for (int i = 0; i < t->GetFrameCount(); ++i) {
        const uint16_t id = t->frames[i];
        // Tiles may share frames, and each ID is altered and added once: {5,6} and {6,7} make
        // three copies, though CountScreenFrames allows four.
        if (!made.insert(id).second) continue;
        const uint8_t* frame = set->GetByID(id);
        if (!frame && display->GetBlankFrame()) frame = display->GetBlankFrame()->data;
        if (!frame) return 0;
        CBArray work;
        if (!work.Init(set->width, set->height, set->depth)) return 0;
        // Code 11 is the white centre cross: code 3 without a colour.
        if (!ChangeCopy(work.data, frame, change, change == 3 ? nullptr : options)) return 0;
        if (!frames->AddFrom(id, &work, 1)) return 0;
      }
    }
  }
  display->SetFXTileRect(nullptr, 0, 0, 0, 0, nullptr);
  fxFrames = std::move(frames);
  tileList = std::move(list);
  ++builds;
  return display->SetFXTileRect(tileList.get(), 0, 0, across - 1, down - 1, fxFrames.get()) && Show();
}

int CTileOLFX::Restore() {
  if (!display) return 0;
  display->CreateSFMap();
  // Cleared before Display so that the redraw lacks the effect, and before the resets below free
  // the frames and tiles the rectangle referred to.
  display->SetFXTileRect(nullptr, 0, 0, 0, 0, nullptr);
  const int ok = display->Display();
  fxFrames.reset();
  blankTile.reset();
  tileList.reset();
  // The last tile may have been the blank one just freed, so its pointer must not survive for a
  // later reuse test.
  tile = lastTile = nullptr;
  lastCode = 0;
  return ok ? 1 : 0;
}

int CountScreenFrames(const CMDisplay* display) {
  if (!display || !display->GetFrameSet()) return 0;
  int across = 0, down = 0;
  display->GetCellCount(&across, &down);
  std::set<const CTile*> seen;
  int count = 0;
  bool empty = false;
  for (int sy = 0; sy < down; ++sy) {
    for (int sx = 0; sx < across; ++sx) {
      const CTile* t = display->GetCellTile(sx, sy);
      if (!t)
        empty = true;
      else if (seen.insert(t).second)
        count += t->GetFrameCount();
    }
  }
  // All empty cells share the blank tile's single frame: tiles with 4 and 1 frames plus several
  // empty cells give 6.
  return count + (empty ? 1 : 0);
}
