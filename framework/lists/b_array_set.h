// CBArraySet: equal-sized pixel buffers of a frame set, each under a 16-bit frame ID.
#pragma once

#include <cstdint>
#include <memory>

class CBArray;

// The set owns its buffers (allocated with new uint8_t[], as CBArray's are):
// destroying it frees every buffer and both arrays. Slots count from 0; the
// slots below `reserved` are filled only by position. A look-up by ID takes
// the first slot holding it from an index made at the first look-up and kept
// by every change the set makes itself (ids is written only here).
class CBArraySet {
 public:
  uint8_t** items = nullptr;
  uint16_t* ids = nullptr;
  int32_t size = 0;
  int32_t reserved = 0;
  int32_t rotating = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;

  CBArraySet() = default;
  ~CBArraySet();
  CBArraySet(const CBArraySet&) = delete;
  CBArraySet& operator=(const CBArraySet&) = delete;

  int Init(int width, int height, int depth, int size, int reserved);
  int GetDims(int* width, int* height, int* depth) const;
  int FindIndex(uint16_t id, int* index) const;
  int Add(uint16_t id, uint8_t* buffer);
  int SetAt(int index, uint16_t id, uint8_t* buffer);
  uint8_t* GetByID(uint16_t id) const;
  int FindByID(uint16_t id, uint8_t** buffer) const;
  uint8_t* GetAt(int index) const;
  int RemoveByID(uint16_t id, int free);
  int RemoveAt(int index, int free);
  int AddFrom(uint16_t id, CBArray* picture, int append);
  int SetAtFrom(int index, uint16_t id, CBArray* picture);
  int AttachItem(int index, CBArray* picture) const;

 private:
  bool Fits(const CBArray* picture) const;
  void FreeAll();
  // Slot index gives ID id, keeping the index when there is one.
  void SetID(int index, uint16_t id);
  void BuildIndex() const;
  int32_t FirstSlot(uint16_t id) const;

  // Per ID: how many slots hold it, and the first of them (kUnknown while a
  // removal of the first left the next to be found).
  struct IDIndex {
    static constexpr int32_t kUnknown = -2;
    int32_t count[65536];
    int32_t first[65536];
  };
  mutable std::unique_ptr<IDIndex> index_;
};
