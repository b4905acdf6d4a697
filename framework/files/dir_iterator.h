// CDirIterator: walks the entries of one directory, its plain files or its subdirectories.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"

// One entry of a directory search: attribute bits (0x10 a subdirectory, 0x400
// a symbolic link), the size of a plain file, and the name.
struct SFindData {
  static constexpr uint32_t kDirectory = 0x10;
  static constexpr uint32_t kSymbolicLink = 0x400;
  uint32_t attributes = 0;
  uint64_t size = 0;
  char name[260] = "";
};

class CDirIterator {
 public:
  int32_t firstCall = 1;
  SFindData entry;
  int32_t handle = -1;  // -1 while no search is open

  CDirIterator() = default;
  ~CDirIterator() { Close(); }
  CDirIterator(const CDirIterator&) = delete;
  CDirIterator& operator=(const CDirIterator&) = delete;

  // 0 when the directory does not exist; otherwise 1, also when it cannot be
  // listed (the walk then yields nothing). Without `sizes` each entry's size
  // is left 0, and the walk asks the disk about links alone (the kinds come
  // with the listing).
  int Open(const char* directory, bool sizes = true);
  void Close();
  // Moves to the next entry ("." and ".." included); 0 at the end or when not open.
  int Next();
  // The name of the next entry that is not a subdirectory; null at the end.
  const char* NextFile();
  // The name of the next subdirectory other than "." and ".."; null at the end.
  const char* NextSubDir();

 private:
  std::vector<win::DirEntry> listing_;
  size_t position_ = 0;
  void Load(size_t index);
};
