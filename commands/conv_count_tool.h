// The conversation count tool: how many creatures of a map, or of every map
// counted so far, use each non-player-character definition that talks.
// Per-map results are kept as text files in "Tool-ConvCount" and totalled.
#pragma once

#include <cstdint>
#include <vector>

class CVPList;

struct ConvCountEntry {
  uint16_t identifier = 0;  // 0: a free slot; used slots come first
  int16_t count = 0;
};

class CGConvCountResultList {
 public:
  static constexpr uint16_t kGrowth = 32;

  CGConvCountResultList() = default;
  ~CGConvCountResultList();
  CGConvCountResultList(const CGConvCountResultList&) = delete;
  CGConvCountResultList& operator=(const CGConvCountResultList&) = delete;

  // size slots, all free; 0 (printed) for a size below 1 or a failed allocation.
  int Init(int32_t size);
  // The identifier's entry, else the first free slot, which takes it; a full
  // list grows by 32 slots (up to 65535). Null (printed) when it cannot grow.
  ConvCountEntry* FindOrAdd(uint16_t identifier);
  ConvCountEntry* FindConvCountEntry(uint16_t identifier) const;
  uint16_t GetSize() const { return size_; }

 private:
  int Resize(int32_t size);

  ConvCountEntry* entries_ = nullptr;
  uint16_t size_ = 0;
  uint16_t used_ = 0;
  // The slot of each identifier plus one, 0 for none: look-ups cost the
  // same however many maps are totalled.
  std::vector<uint16_t> slotOf_;
};

// Prints and/or writes (path not null) the entries of first to last.
int OutputCGConvCountResultList(const CGConvCountResultList* list, const char* path, uint16_t first, uint16_t last,
                                int show);
int TotalAccumConvCountFile(CGConvCountResultList* total, const char* path, uint16_t* smallest, uint16_t* largest);
// Counts one map's creatures; a map number other than 0 saves the result.
int ConvCountCreatureList(CVPList* creatures, uint16_t mapNumber);
int ConvCountTotal(int save);
int UIConvCountTool(CVPList* creatures, uint16_t mapNumber);
