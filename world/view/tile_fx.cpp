// The flashes of the map: one cell drawn over for a moment (a hit, a spell),
// the whole overhead view tinted or turned into its silhouette, the
// first-person picture inverted. Each holds while its sound plays, or for
// FXDelay when there is none, and then gives the display its picture and
// animation setting back.
#include <cstring>
#include <memory>

#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/colors.h"
#include "framework/media/os_window.h"
#include "world/game.h"

namespace {

bool IsBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

void Pixel(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue) { PackRGB(out, red, green, blue); }

// Post mode 2 copies the frame's non-black pixels over the picture; 3 turns
// black every pixel where the frame is not black; 1 leaves the picture.
void ApplyFlashPost(CBArray* work, const uint8_t* frame, int post) {
  const int64_t cells = static_cast<int64_t>(work->width) * work->height;
  const int depth = work->depth;
  for (int64_t i = 0; i < cells; ++i) {
    const uint8_t* f = frame + i * depth;
    uint8_t* w = work->data + i * depth;
    if (IsBlack(f)) continue;
    if (post == 2)
      std::memcpy(w, f, static_cast<size_t>(depth));
    else if (post == 3)
      std::memset(w, 0, static_cast<size_t>(depth));
  }
}

// A work picture the size of the display's frames, zeroed; null without frames.
std::unique_ptr<CBArray> WorkPicture(const CMDisplay* d) {
  CBArraySet* frames = d ? d->GetFrameSet() : nullptr;
  int w = 0, h = 0, depth = 0;
  if (!frames || !frames->GetDims(&w, &h, &depth) || depth < 3) return nullptr;
  auto work = std::make_unique<CBArray>();
  if (!work->Init(w, h, depth)) return nullptr;
  return work;
}

void CrossCorners(CBArray* work, const uint8_t* colour) {
  work->DrawLine(colour, 0, 0, work->width - 1, work->height - 1);
  work->DrawLine(colour, work->width - 1, 0, 0, work->height - 1);
}

// White where the frame is black, black elsewhere.
void Silhouette(CBArray* work, const uint8_t* frame) {
  const int64_t cells = static_cast<int64_t>(work->width) * work->height;
  uint8_t white[4];
  Pixel(white, 255, 255, 255);
  for (int64_t i = 0; i < cells; ++i) {
    uint8_t* w = work->data + i * work->depth;
    if (IsBlack(frame + i * work->depth))
      std::memcpy(w, white, 3);
    else
      std::memset(w, 0, 3);
  }
}

}  // namespace

// Holds the effect: the sound to its end, or FXDelay when there is none or
// sound is off.
static void HoldEffect(CGame* game, uint16_t sound) {
  if (sound && game->SoundOn)
    game->PlaySoundEffect(sound, 0);
  else
    ASleep(game->FXDelay);
}

int CGame::FlashTileFX(uint8_t mode, uint16_t sound, int32_t x, int32_t y, uint8_t post, uint8_t red, uint8_t green,
                       uint8_t blue) {
  CMDisplay* d = OHDisplay;
  int sx = 0, sy = 0;
  if (!DisplayOn || !d || x < 0 || y < 0 || !d->MapToScreenCell(&sx, &sy, x, y) || !d->GetCellFrame(sx, sy)) {
    if (sound) PlaySoundEffect(sound, 0);
    return 1;
  }
  const uint8_t* frame = d->GetCellFrame(sx, sy);
  std::unique_ptr<CBArray> work = WorkPicture(d);
  if (!work) return 0;
  uint8_t colour[4];
  Pixel(colour, red, green, blue);
  int defaultPost = 3;
  switch (mode) {
    case 2:
      std::memcpy(work->data, frame, work->GetByteSize());
      CrossCorners(work.get(), colour);
      defaultPost = 1;
      break;
    case 3:
      work->FillPattern(colour, work->depth);
      defaultPost = 2;
      break;
    case 4:
      std::memcpy(work->data, frame, work->GetByteSize());
      work->DrawHLine(colour, 0, work->width - 1, 0);
      work->DrawHLine(colour, 0, work->width - 1, work->height - 1);
      work->DrawVLine(colour, 0, 0, work->height - 1);
      work->DrawVLine(colour, work->width - 1, 0, work->height - 1);
      defaultPost = 1;
      break;
    default: CBADrawCircleMask(work.get()); break;
  }
  ApplyFlashPost(work.get(), frame, post ? post : defaultPost);
  const int animate = d->GetAnimate();
  d->SetAnimate(0);
  d->DisplayCellFrame(work->data, sx, sy);
  HoldEffect(this, sound);
  d->DisplayCellFrame(frame, sx, sy);
  d->SetAnimate(animate);
  return 1;
}

int CGame::TintViewFX(uint8_t mode, uint16_t sound) {
  CMDisplay* d = OHDisplay;
  if (!DisplayOn || !d) {
    if (sound) PlaySoundEffect(sound, 0);
    return 1;
  }
  std::unique_ptr<CBArray> work = WorkPicture(d);
  if (!work) return 0;
  uint8_t tint[4];
  Pixel(tint, 255, 0, 0);
  int across = 0, down = 0;
  d->GetCellCount(&across, &down);
  const int animate = d->GetAnimate();
  d->SetAnimate(0);
  for (int sy = 0; sy < down; ++sy) {
    for (int sx = 0; sx < across; ++sx) {
      const uint8_t* frame = d->GetCellFrame(sx, sy);
      if (!frame) continue;
      if (mode == 2) {
        std::memcpy(work->data, frame, work->GetByteSize());
        CrossCorners(work.get(), tint);
      } else {
        Silhouette(work.get(), frame);
      }
      d->DisplayCellFrame(work->data, sx, sy);
    }
  }
  HoldEffect(this, sound);
  const int ok = RedrawAll();
  // Given back whatever the redraw gave: a failed one must not freeze the map.
  d->SetAnimate(animate);
  return ok ? 1 : 0;
}

int CGame::InvertViewFX(uint8_t, uint16_t sound) {
  if (sound == 0) return 1;
  CMVDisplay* d = FPDisplay;
  CBArray* image = d ? d->GetImage() : nullptr;
  if (!DisplayOn || !image || !image->data) {
    PlaySoundEffect(sound, 0);
    return 1;
  }
  const int64_t cells = static_cast<int64_t>(image->width) * image->height;
  for (int64_t i = 0; i < cells; ++i) {
    uint8_t* p = image->data + i * image->depth;
    const uint8_t v = IsBlack(p) ? 255 : 0;
    p[0] = p[1] = p[2] = v;
  }
  const uint8_t animate = d->GetAnimate();
  d->SetAnimate(0);
  int ok = d->Display();
  if (ok) HoldEffect(this, sound);
  ok = ok && RedrawAll();
  d->SetAnimate(animate);
  return ok ? 1 : 0;
}

int CGame::ShowTileFX(uint16_t type, uint16_t sound, int32_t x, int32_t y) {
  if (type == 0) {
    if (sound) PlaySoundEffect(sound, 0);
    return 1;
  }
  if (DisplayMode == 2) return InvertViewFX(1, sound);
  struct Flash {
    uint8_t mode, post, red, green, blue;
  };
  static const Flash kFlashes[] = {{1, 0, 255, 255, 255}, {3, 0, 255, 255, 255}, {3, 0, 255, 0, 0},
                                   {3, 0, 0, 255, 0},     {3, 0, 0, 0, 255},     {3, 3, 255, 255, 255},
                                   {4, 0, 255, 255, 255}};
  if (type >= 2 && type <= 8) {
    const Flash& f = kFlashes[type - 2];
    return FlashTileFX(f.mode, sound, x, y, f.post, f.red, f.green, f.blue);
  }
  return TintViewFX(1, sound);
}

int CGame::ShowPartyFX(uint16_t type, uint16_t sound) { return ShowTileFX(type, sound, PartyX, PartyY); }

int CGame::ShowHitFX(CGCreature* creature) {
  if (RedrawPending && !RedrawAll()) return 0;
  if (!creature) return 1;
  if (DisplayMode == 1)
    ShowTileFX(FXAttack, HitSound, creature->X, creature->Y);
  else if (DisplayMode == 2 && creature->ObjID == 0)
    InvertViewFX(1, HitSound);
  else
    PlaySoundEffect(HitSound, 0);
  return 1;
}

int CGame::ShowHitFXAt(int32_t x, int32_t y) {
  if (RedrawPending && !RedrawAll()) return 0;
  if (DisplayMode == 1)
    ShowTileFX(FXAttack, HitSound, x, y);
  else
    PlaySoundEffect(HitSound, 0);
  return 1;
}
