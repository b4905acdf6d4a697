// The temporary-change reverse list: the record of one change scripts made
// to the shared sets (frames, tiles, sounds, definitions, vector frames and
// tiles), the sets a playback works on, and the playback itself.
#pragma once

#include <cstdint>
#include <vector>

class CBArraySet;
class CTileSet;
class CVPIList;
class CVPList;

enum : uint8_t {
  kTCFrame = 1,
  kTCTile = 2,
  kTCSound = 3,
  kTCCreatureDef = 4,
  kTCNPCDef = 5,
  kTCVFrame = 6,
  kTCVTile = 7,
};
enum : uint8_t { kTCRemove = 1, kTCPutBack = 2 };

class TCRevEntry {
 public:
  TCRevEntry() = default;
  // Frees a saved object still held, with the routine of its kind.
  ~TCRevEntry();
  TCRevEntry(const TCRevEntry&) = delete;
  TCRevEntry& operator=(const TCRevEntry&) = delete;

  uint8_t Kind = 0;
  uint16_t ObjectID = 0;
  uint8_t RevType = 0;
  void* SavedObject = nullptr;  // owned until it is put back
  // The slot (position) the change put its object into, -1 when unknown: the
  // playback works on that slot, so that an older object of the same ID in
  // another slot is never the one removed.
  int32_t Slot = -1;
  // A replaced sound's aliases: the slots that held it, given back to it.
  std::vector<int32_t> Aliases;
};

struct TCRevTargets {
  CTileSet* TileSet = nullptr;
  CBArraySet* FrameSet = nullptr;
  CVPIList* SoundSet = nullptr;
  CVPList* CreatureDefs = nullptr;
  CVPList* NPCDefs = nullptr;
  CVPIList* VFrameSet = nullptr;
  CVPIList* VTileSet = nullptr;
  // Set by the playback when a creature or NPC definition changed.
  uint8_t DefsChanged = 0;
};

// Undoes every entry, the last first; 1 when all were undone, else 0 (the
// entries whose set was missing stay in the list).
int ProcessTCRevList(CVPList* list, TCRevTargets* targets);
// Deletes every entry (with its saved object) and the list.
void FreeTCRevList(CVPList* list);
