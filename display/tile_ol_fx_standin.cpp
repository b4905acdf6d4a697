// Stand-in for the tile overlay effects until they are drawn: each draw is
// recorded (cell and code) and the display is left as it is.
#include "display/tile_ol_fx.h"

std::vector<TileOLFXDraw>& RecordedTileOLFXDraws() {
  static std::vector<TileOLFXDraw> draws;
  return draws;
}

int CTileOLFX::Init(CMDisplay* target) {
  if (!target) return 0;
  display = target;
  return 1;
}

int CTileOLFX::Draw(int sx, int sy, uint16_t code, const TileOLFXOpts*) {
  if (!display) return 0;
  RecordedTileOLFXDraws().push_back({sx, sy, code});
  lastCode = code;
  return 1;
}

int CTileOLFX::Restore() { return display ? 1 : 0; }
