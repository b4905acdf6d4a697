// CTile: frames by animation step, the owned name and the copy.
#include "display/tile.h"

#include <cstring>
#include <new>

#include "framework/text/strings.h"

// Holds a tile's frame IDs and name in two heap arrays that the tile owns, replaces and frees
// itself; frames must exist before SetFrame or GetFrame can succeed.
CTile::~CTile() {
  delete[] frames;
  delete[] name;
}

int CTile::InitFrames(int count) {
  if (count < 1 || count > INT16_MAX || frames) return 0;
  frames = new (std::nothrow) uint16_t[count]();
  if (!frames) return 0;
  frameCount = static_cast<int16_t>(count);
  return 1;
}

int CTile::SetFrame(int index, uint16_t frameID) {
  if (!frames || index < 0 || index >= frameCount) return 0;
  frames[index] = frameID;
  return 1;
}

// The step may keep growing, as it wraps: with 3 frames, step 7 gives frames[1].
int CTile::GetFrame(int step, uint16_t* frameID) const {
  if (!frames || frameCount < 1 || step < 0 || !frameID) return 0;
  *frameID = frames[step % frameCount];
  return 1;
}

int CTile::SetName(const char* text) {
  // Passing the tile's own name would otherwise free the text before it is copied.
  if (text == name) return 1;
  delete[] name;
  name = nullptr;
  if (!text) return 1;
  name = AllocString(text);
  return name ? 1 : 0;
}

int CTile::Copy(const CTile* source) {
  if (!source || source == this) return source ? 1 : 0;
  uint16_t* copied = nullptr;
  if (source->frames && source->frameCount > 0) {
    // Allocated before the old array goes, so a failure here leaves the tile unchanged.
    copied = new (std::nothrow) uint16_t[source->frameCount];
    if (!copied) return 0;
    memcpy(copied, source->frames, sizeof(uint16_t) * static_cast<size_t>(source->frameCount));
  }
  delete[] frames;
  frames = copied;
  frameCount = copied ? source->frameCount : 0;
  blocking = source->blocking;
  terrain = source->terrain;
  number = source->number;
  return SetName(source->name);
}
