// CStagedFiles: a set of files written whole under temporary names beside
// their places and put in place together, or not at all.
#pragma once

#include <string>
#include <vector>

#include "platform/win_files.h"

// Each file is written under its temporary name (the place's name and
// kStageSuffix); Commit then puts every one in place, and a file asked to
// go is removed. All places lie in one directory.
//
// The commit is a small journal: every temporary is flushed to the disk, the
// list of what goes where is written to kJournalName + kStageSuffix, flushed,
// and renamed to kJournalName. That rename is the one step that decides:
// before it every place holds what it held, after it the new files count,
// and the renames and removals that follow can be done again at any time
// (Recover does them after a crash). Once they are done the journal goes.
//
// When anything fails before the journal is in place, every place keeps what
// it held before and no temporary stays: a save is never half replaced. An
// object that is neither committed nor kept deletes its temporaries.
//
// A set looks its directory's names up many times: while it lives the
// directory is read once for them (a file look-up scope). A temporary's
// write keeps its descriptor open for the flush of the commit, which then
// need not open the file again.
class CStagedFiles {
 public:
  static constexpr const char* kStageSuffix = "~new";
  // The backups an earlier way of committing left beside their places.
  static constexpr const char* kBackupSuffix = "~old";
  static constexpr const char* kJournalName = "~commit";

  CStagedFiles() = default;
  ~CStagedFiles();
  CStagedFiles(const CStagedFiles&) = delete;
  CStagedFiles& operator=(const CStagedFiles&) = delete;

  // The temporary name for the file at path (a stale temporary of that name
  // is deleted first). Asking again for the same place gives the same name.
  // The first file of a set first finishes a commit its directory still holds.
  // Null for an empty path, or when the test seam refuses the write.
  const char* Stage(const char* path);
  // The place's file is removed by the commit (nothing when it is missing).
  void StageRemoval(const char* path);
  // Takes a place back out: its temporary is deleted, and the commit leaves
  // the place alone.
  void Unstage(const char* path);
  // 1 when every staged file is in place and every removal done. 0 before
  // the journal is in place: every place as it was before. 0 after it (the
  // disk failed while the files were moved): what is left is finished by the
  // next Recover or commit in the directory.
  int Commit();
  // Deletes the temporaries; nothing is put in place.
  void Abort();
  size_t Count() const { return entries_.size(); }

  // Finishes the commit a journal in directory names; 1 when none is left.
  static int FinishPending(const char* directory);
  // What start-up runs on a directory of saved files: finishes a committed
  // journal, then deletes every temporary that no journal names (a commit
  // that never reached its decisive step) and puts back the backups an
  // earlier way of committing left (it had not finished). 1 when the
  // directory is clean.
  static int Recover(const char* directory);

 private:
  struct Entry {
    std::string path;
    std::string temp;
    bool remove = false;
  };
  Entry* Find(const std::string& path);
  Entry* Add(const char* path);

  win::LookupScope lookups_;
  std::vector<Entry> entries_;
};
