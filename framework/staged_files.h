// CStagedFiles: a set of files written whole under temporary names beside
// their places and put in place together, or not at all.
#pragma once

#include <string>
#include <vector>

// Each file is written under its temporary name (the place's name and
// kStageSuffix); Commit then puts every one in place, and a file asked to
// go is removed. When anything fails on the way, every place keeps what it
// held before and no temporary stays: a save is never half replaced. An
// object that is neither committed nor kept deletes its temporaries.
class CStagedFiles {
 public:
  static constexpr const char* kStageSuffix = "~new";
  static constexpr const char* kBackupSuffix = "~old";

  CStagedFiles() = default;
  ~CStagedFiles();
  CStagedFiles(const CStagedFiles&) = delete;
  CStagedFiles& operator=(const CStagedFiles&) = delete;

  // The temporary name for the file at path (a stale temporary of that name
  // is deleted first). Asking again for the same place gives the same name.
  const char* Stage(const char* path);
  // The place's file is removed by the commit (nothing when it is missing).
  void StageRemoval(const char* path);
  // Takes a place back out: its temporary is deleted, and the commit leaves
  // the place alone.
  void Unstage(const char* path);
  // 1 when every staged file is in place and every removal done; 0 with
  // every place as it was before.
  int Commit();
  // Deletes the temporaries; nothing is put in place.
  void Abort();
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string path;
    std::string temp;
    bool remove = false;
    // Progress of the commit, for the way back.
    bool backedUp = false;
    bool placed = false;
  };
  Entry* Find(const std::string& path);
  void RollBack();

  std::vector<Entry> entries_;
};
