// CDirIterator: walks the entries of one directory, its plain files or its subdirectories.
#include "framework/files/dir_iterator.h"

#include <cstdio>
#include <cstring>

#include "framework/files/file_utils.h"

int CDirIterator::Open(const char* directory, bool sizes) {
  Close();
  if (!directory || !FileExists(directory)) return 0;
  // The listing is taken whole when the search starts, so files the walker
  // creates meanwhile (an archive, a scratch directory) never show up in it.
  if (win::ListDirectory(directory, "*.*", &listing_, sizes) && !listing_.empty()) {
    handle = 1;
    position_ = 0;
    Load(0);
  }
  return 1;
}

void CDirIterator::Close() {
  listing_.clear();
  position_ = 0;
  firstCall = 1;
  handle = -1;
}

void CDirIterator::Load(size_t index) {
  const win::DirEntry& e = listing_[index];
  entry.attributes = (e.isDirectory ? SFindData::kDirectory : 0) | (e.isSymbolicLink ? SFindData::kSymbolicLink : 0);
  entry.size = e.size;
  snprintf(entry.name, sizeof(entry.name), "%s", e.name.c_str());
}

int CDirIterator::Next() {
  if (handle == -1) return 0;
  if (firstCall) {
    firstCall = 0;
    return 1;
  }
  if (position_ + 1 >= listing_.size()) return 0;
  Load(++position_);
  return 1;
}

const char* CDirIterator::NextFile() {
  while (Next())
    if (!(entry.attributes & SFindData::kDirectory)) return entry.name;
  return nullptr;
}

const char* CDirIterator::NextSubDir() {
  while (Next()) {
    if (!(entry.attributes & SFindData::kDirectory)) continue;
    if (strcmp(entry.name, ".") == 0 || strcmp(entry.name, "..") == 0) continue;
    return entry.name;
  }
  return nullptr;
}
