// Files written under temporary names and put in place together.
#include "framework/staged_files.h"

#include "framework/file_utils.h"
#include "framework/os_files.h"

CStagedFiles::~CStagedFiles() { Abort(); }

CStagedFiles::Entry* CStagedFiles::Find(const std::string& path) {
  for (Entry& e : entries_)
    if (e.path == path) return &e;
  return nullptr;
}

const char* CStagedFiles::Stage(const char* path) {
  if (!path || !*path) return nullptr;
  Entry* e = Find(path);
  if (!e) {
    entries_.push_back(Entry{path, std::string(path) + kStageSuffix});
    e = &entries_.back();
  }
  e->remove = false;
  if (FileExists(e->temp.c_str()) && !AIsDirectory(e->temp.c_str())) ADeleteFile(e->temp.c_str());
  return e->temp.c_str();
}

void CStagedFiles::StageRemoval(const char* path) {
  if (!path || !*path) return;
  Entry* e = Find(path);
  if (!e) {
    entries_.push_back(Entry{path, std::string(path) + kStageSuffix});
    e = &entries_.back();
  }
  if (FileExists(e->temp.c_str()) && !AIsDirectory(e->temp.c_str())) ADeleteFile(e->temp.c_str());
  e->remove = true;
}

void CStagedFiles::Unstage(const char* path) {
  if (!path) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].path != path) continue;
    if (!entries_[i].remove && FileExists(entries_[i].temp.c_str())) ADeleteFile(entries_[i].temp.c_str());
    entries_.erase(entries_.begin() + static_cast<long>(i));
    return;
  }
}

void CStagedFiles::Abort() {
  for (Entry& e : entries_)
    if (!e.remove && FileExists(e.temp.c_str()) && !AIsDirectory(e.temp.c_str())) ADeleteFile(e.temp.c_str());
  entries_.clear();
}

// Each place's old file is first moved aside to its backup name, then the
// new one takes the place; the backups go only once every place is filled.
int CStagedFiles::Commit() {
  // A staged file that was never written, or a directory where a file
  // belongs, fails the commit before anything moves.
  for (Entry& e : entries_) {
    if (!e.remove && (!FileExists(e.temp.c_str()) || AIsDirectory(e.temp.c_str()))) {
      Abort();
      return 0;
    }
    if (AIsDirectory(e.path.c_str())) {
      Abort();
      return 0;
    }
  }
  for (Entry& e : entries_) {
    std::string backup = e.path + kBackupSuffix;
    if (FileExists(e.path.c_str())) {
      if (FileExists(backup.c_str()) && !ADeleteFile(backup.c_str())) {
        RollBack();
        return 0;
      }
      if (!ARenameFile(e.path.c_str(), backup.c_str())) {
        RollBack();
        return 0;
      }
      e.backedUp = true;
    }
    if (!e.remove) {
      if (!AReplaceFile(e.temp.c_str(), e.path.c_str())) {
        RollBack();
        return 0;
      }
      e.placed = true;
    }
  }
  for (Entry& e : entries_)
    if (e.backedUp) ADeleteFile((e.path + kBackupSuffix).c_str());
  entries_.clear();
  return 1;
}

void CStagedFiles::RollBack() {
  for (Entry& e : entries_) {
    std::string backup = e.path + kBackupSuffix;
    if (e.placed && !e.backedUp) ADeleteFile(e.path.c_str());
    if (e.backedUp) AReplaceFile(backup.c_str(), e.path.c_str());
    e.placed = e.backedUp = false;
  }
  Abort();
}
