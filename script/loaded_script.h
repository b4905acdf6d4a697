// CLoadedScript: a loaded script, the CVPIList of its parsed lines with an
// index of their line IDs beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/lists/vpi_list.h"

// The list holds one CScriptCommand per command line, under its line ID, in
// the order of execution; it does not free them (FreeScript does). Every
// loaded script the engine runs is one of these: the loader makes them and
// the engine reads the index, so a jump costs the same in a script of ten
// lines and of thirty thousand. The lines and their IDs do not change after
// the load; BuildIndex is called once they are all in.
class CLoadedScript : public CVPIList {
 public:
  CLoadedScript();
  ~CLoadedScript();
  CLoadedScript(const CLoadedScript&) = delete;
  CLoadedScript& operator=(const CLoadedScript&) = delete;

  // A number no other script of this run of the program has had: with the
  // address it tells a script still loaded from a later one in its place.
  uint64_t Serial() const { return serial_; }
  // 1 while the script of that address and serial is loaded and not freed.
  static int IsLoaded(const CLoadedScript* script, uint64_t serial);

  // Indexes every filled slot by its ID.
  void BuildIndex();
  // The first slot with the ID / the nearest at or after start / the nearest
  // at or before start; 0 when there is none. The searches agree with the
  // list's own (GetPosByID, GetPosLSForward, GetPosLSBackward) on a filled
  // slot, and are answered without walking the slots.
  int FindFirst(uint16_t id, int32_t* pos) const {
    const Bucket* b = Lookup(id);
    if (!b) return 0;
    *pos = positions_[b->begin];
    return 1;
  }
  int FindForward(uint16_t id, int32_t start, int32_t* pos) const;
  int FindBackward(uint16_t id, int32_t start, int32_t* pos) const;
  // The line in a slot as BuildIndex found it (null when empty); pos must lie
  // within the list. The engine's fetch reads it without a call.
  void* LineAt(int32_t pos) const { return lines_[static_cast<size_t>(pos)]; }

  // Runs stepping the script (BeginScriptRun, EndScriptRun in
  // script/script_file.h): a script freed while one is under way is only
  // marked, and goes when the last of them ends.
  int32_t RunCount() const { return runs_; }

 private:
  friend void BeginScriptRun(CVPIList* script);
  friend void EndScriptRun(CVPIList* script);
  friend void FreeScript(CVPIList* script);

  struct Bucket {
    int32_t begin = 0;  // first entry of the ID's run in positions_
    int32_t count = 0;  // 0 for an empty bucket
    uint16_t id = 0;
  };
  static uint32_t HashID(uint16_t id) { return (static_cast<uint32_t>(id) * 2654435761u) >> 7; }
  const Bucket* Lookup(uint16_t id) const {
    if (buckets_.empty()) return nullptr;
    for (uint32_t at = HashID(id) & mask_;; at = (at + 1) & mask_) {
      const Bucket& b = buckets_[at];
      if (!b.count) return nullptr;
      if (b.id == id) return &b;
    }
  }

  std::vector<void*> lines_;        // the slots' items
  std::vector<int32_t> positions_;  // slot positions grouped by ID, ascending within an ID
  std::vector<Bucket> buckets_;     // open addressing, a power of two in size
  uint32_t mask_ = 0;
  int32_t runs_ = 0;
  bool freed_ = false;  // FreeScript came while a run was under way
  uint64_t serial_ = 0;
};
