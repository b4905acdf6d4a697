// CTile: one map tile, its animation frames, its blocking and terrain codes, its number and name.
#pragma once

#include <cstdint>

// Blocking codes of a tile. 2 also blocks sight in the overhead view; 4 marks
// the effect engine's own blank tile, which never counts as a cell's tile.
enum : uint8_t { kTileUnblocked = 1, kTileBlocked = 2, kTileClear = 3, kTileFXBlank = 4 };

class CTile {
 public:
  uint16_t* frames = nullptr;  // owned, frameCount entries
  int16_t frameCount = 0;
  char* name = nullptr;  // owned, or null
  uint8_t blocking = kTileUnblocked;
  uint16_t terrain = 0;
  uint16_t number = 0;

  CTile() = default;
  ~CTile();
  CTile(const CTile&) = delete;
  CTile& operator=(const CTile&) = delete;

  // A zeroed frame array of count entries; 0 when count is below 1, too large
  // for the 16-bit count, or an array already exists.
  int InitFrames(int count);
  int GetFrameCount() const { return frameCount; }
  // 0-based; 0 outside the array.
  int SetFrame(int index, uint16_t frameID);
  // The frame of an animation step: frames[step mod frameCount]. 0 without
  // frames, for a negative step or without a target.
  int GetFrame(int step, uint16_t* frameID) const;
  // Replaces the owned name with a copy; null clears it. 0 when the copy fails.
  int SetName(const char* text);
  // Takes frames, name, blocking, terrain and number of the source.
  int Copy(const CTile* source);
};
