// Overlay tiles played over a cell or the whole overhead screen: every frame
// of the overlay tile laid over the cells in turn, pass after pass, for the
// repeat count or as long as the sound plays (at most 99 passes).
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_ol_fx.h"
#include "display/tile_set.h"
#include "framework/media/os_window.h"
#include "framework/media/sound_set.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/view/fx_def.h"

namespace {

constexpr int kMaxPasses = 99;

// Plays the overlay; cell < 0 means the whole screen.
int RunOverlay(CGame* game, int sx, int sy, uint16_t tileID, int32_t repeats, uint16_t sound,
               const TileOLFXRunOpts* run, const char* errorLine) {
  CTileOLFX fx;
  CTile* overlay = nullptr;
  TileOLFXOpts options;
  int delay = 100;
  if (run) {
    if (run->Delay != 65535) delay = run->Delay;
    options.Red = run->Red;
    options.Green = run->Green;
    options.Blue = run->Blue;
    options.SkipEmpty = run->SkipEmpty;
  }
  bool ok = fx.Init(game->OHDisplay) && game->OHTileSet && (overlay = game->OHTileSet->Get(tileID)) &&
            overlay->GetFrameCount() > 0;
  if (ok) {
    options.Reuse = overlay->GetFrameCount() == 1;
    CWavePlayer* player = sound && game->SoundOn ? GetSoundByID(game->SoundSet, sound) : nullptr;
    if (player) PlaySoundObj(player, kSoundUSync);
    const int capacity = sx < 0 ? CountScreenFrames(game->OHDisplay) : 0;
    for (int pass = 1; ok && pass <= kMaxPasses; ++pass) {
      for (int i = 0; ok && i < overlay->GetFrameCount(); ++i) {
        options.FrameID = overlay->frames[i];
        ok = sx < 0 ? fx.DrawMulti(7, capacity, &options) != 0 : fx.Draw(sx, sy, 7, &options) != 0;
        if (ok && delay) ASleep(static_cast<uint32_t>(delay));
      }
      if (pass >= repeats && (!player || PlaySoundObj(player, kSoundPollDone) == 1)) break;
    }
    if (player) PlaySoundObj(player, kSoundStop);
  }
  const int restored = fx.Restore();
  if (!ok) {
    PrintMessage("%s", errorLine);
    return 0;
  }
  return restored ? 1 : 0;
}

}  // namespace

int CGame::TileOLFX(int32_t x, int32_t y, uint16_t tileID, int32_t repeats, uint16_t sound,
                    const TileOLFXRunOpts* options) {
  if (!DisplayOn || !OHDisplay) {
    if (sound) PlaySoundEffect(sound, 0);
    return 1;
  }
  int sx = 0, sy = 0;
  if (!OHDisplay->MapToScreenCell(&sx, &sy, x, y)) return 1;  // not on the screen: nothing shown
  return RunOverlay(this, sx, sy, tileID, repeats, sound, options, "ERROR (TileOLFX)");
}

int CGame::TileOLFXMulti(uint16_t tileID, int32_t repeats, uint16_t sound, const TileOLFXRunOpts* options) {
  if (!DisplayOn || !OHDisplay) {
    if (sound) PlaySoundEffect(sound, 0);
    return 1;
  }
  return RunOverlay(this, -1, -1, tileID, repeats, sound, options, "ERROR (TileOLFXMulti)");
}
