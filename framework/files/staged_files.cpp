// Files written under temporary names and put in place together, through a journal.
#include "framework/files/staged_files.h"

#include <cstdio>
#include <cstring>

#include "framework/files/commit_hook.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "platform/win.h"

namespace {

constexpr char kJournalHeader[] = "STAGED FILES 1";

struct Move {
  std::string name;  // the place, relative to the journal's directory
  bool remove = false;
};

std::string Join(const std::string& directory, const std::string& name) {
  return directory == "." ? name : directory + "\\" + name;
}

std::string JournalPath(const std::string& directory) { return Join(directory, CStagedFiles::kJournalName); }

bool EndsWith(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

// An entry that is not a directory, nor a link to one.
bool IsPlainFile(const std::string& path) {
  switch (win::GetEntryKind(path.c_str())) {
    case win::EntryKind::kMissing:
    case win::EntryKind::kDirectory: return false;
    case win::EntryKind::kLink: return !AIsDirectory(path.c_str());
    default: return true;
  }
}

// The journal's moves; false when it is not a whole journal (a journal is
// flushed before it takes its name, so that means it was never committed).
bool ReadJournal(const std::string& path, std::vector<Move>* moves) {
  FILE* file = CheckedFOpen(path.c_str(), "rb");
  if (!file) return false;
  char line[1024];
  bool header = false, ended = false, good = true;
  while (good && !ended && std::fgets(line, sizeof(line), file)) {
    size_t length = std::strlen(line);
    if (length == 0 || line[length - 1] != '\n') {
      good = false;
      break;
    }
    line[--length] = 0;
    if (!header) {
      header = std::strcmp(line, kJournalHeader) == 0;
      good = header;
    } else if (std::strcmp(line, "END") == 0) {
      ended = true;
    } else if ((!std::strncmp(line, "PUT ", 4) || !std::strncmp(line, "DEL ", 4)) && line[4] &&
               !std::strpbrk(line + 4, "\\/") && std::strcmp(line + 4, ".") && std::strcmp(line + 4, "..")) {
      // Only a file of the journal's own directory can be named.
      moves->push_back(Move{line + 4, line[0] == 'D'});
    } else {
      good = false;
    }
  }
  std::fclose(file);
  return good && ended;
}

// Does what a committed journal says; each move can be done again safely: a
// temporary already renamed is gone, a place already removed is missing.
int ApplyJournal(const std::string& directory, const std::vector<Move>& moves) {
  for (const Move& m : moves) {
    const std::string place = Join(directory, m.name);
    if (m.remove) {
      if (!IsPlainFile(place)) continue;
      if (!ACommitStep("remove", place.c_str()) || !ADeleteFile(place.c_str())) return 0;
    } else {
      const std::string temp = place + CStagedFiles::kStageSuffix;
      if (!IsPlainFile(temp)) continue;
      if (!ACommitStep("place", place.c_str()) || !AReplaceFile(temp.c_str(), place.c_str())) return 0;
    }
  }
  // The renames are on the disk before the journal that would redo them goes.
  if (!ACommitStep("sync", directory.c_str()) || !ASyncDir(directory.c_str())) return 0;
  const std::string journal = JournalPath(directory);
  if (!ACommitStep("finish", journal.c_str()) || !ADeleteFile(journal.c_str())) return 0;
  ASyncDir(directory.c_str());
  return 1;
}

// A temporary given up: its kept descriptor closed, the file deleted.
void DropTemp(const std::string& temp) {
  AReleaseKept(temp.c_str());
  if (IsPlainFile(temp)) ADeleteFile(temp.c_str());
}

}  // namespace

CStagedFiles::~CStagedFiles() { Abort(); }

CStagedFiles::Entry* CStagedFiles::Find(const std::string& path) {
  for (Entry& e : entries_)
    if (e.path == path) return &e;
  return nullptr;
}

CStagedFiles::Entry* CStagedFiles::Add(const char* path) {
  if (Entry* e = Find(path)) return e;
  // A commit left unfinished here would otherwise have its files taken for
  // stale temporaries and deleted.
  if (entries_.empty()) FinishPending(AParentDir(path).c_str());
  entries_.push_back(Entry{path, std::string(path) + kStageSuffix});
  return &entries_.back();
}

const char* CStagedFiles::Stage(const char* path) {
  if (!path || !*path) return nullptr;
  Entry* e = Add(path);
  e->remove = false;
  if (IsPlainFile(e->temp)) ADeleteFile(e->temp.c_str());
  // A step refused by the test seam fails as an open would.
  if (!ACommitStep("write", e->path.c_str())) return nullptr;
  AKeepForSync(e->temp.c_str());
  return e->temp.c_str();
}

void CStagedFiles::StageRemoval(const char* path) {
  if (!path || !*path) return;
  Entry* e = Add(path);
  if (IsPlainFile(e->temp)) ADeleteFile(e->temp.c_str());
  e->remove = true;
}

void CStagedFiles::Unstage(const char* path) {
  if (!path) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].path != path) continue;
    if (!entries_[i].remove) DropTemp(entries_[i].temp);
    entries_.erase(entries_.begin() + static_cast<long>(i));
    return;
  }
}

void CStagedFiles::Abort() {
  for (Entry& e : entries_)
    if (!e.remove) DropTemp(e.temp);
  entries_.clear();
}

int CStagedFiles::Commit() {
  if (entries_.empty()) return 1;
  const std::string directory = AParentDir(entries_.front().path.c_str());
  std::vector<Move> moves;
  // A staged file that was never written, a directory where a file belongs,
  // or a place outside the set's directory fails the commit before anything
  // moves.
  for (Entry& e : entries_) {
    const bool unwritten = !e.remove && !IsPlainFile(e.temp);
    if (unwritten || AIsDirectory(e.path.c_str()) || AParentDir(e.path.c_str()) != directory) {
      Abort();
      return 0;
    }
    moves.push_back(Move{directory == "." ? e.path : e.path.substr(directory.size() + 1), e.remove});
  }
  if (!FinishPending(directory.c_str())) {
    Abort();
    return 0;
  }
  // Every new file is on the disk before the journal can name it.
  for (Entry& e : entries_) {
    if (e.remove) continue;
    if (!ACommitStep("sync", e.temp.c_str()) || !ASyncFile(e.temp.c_str())) {
      Abort();
      return 0;
    }
  }
  const std::string journal = JournalPath(directory), draft = journal + kStageSuffix;
  bool written = false;
  if (ACommitStep("write", journal.c_str())) {
    AKeepForSync(draft.c_str());
    if (FILE* file = CheckedFOpen(draft.c_str(), "wb")) {
      std::fprintf(file, "%s\n", kJournalHeader);
      for (const Move& m : moves) std::fprintf(file, "%s %s\n", m.remove ? "DEL" : "PUT", m.name.c_str());
      std::fputs("END\n", file);
      written = CheckedFClose(file) && ACommitStep("sync", draft.c_str()) && ASyncFile(draft.c_str());
    }
  }
  // The decisive step.
  if (!written || !ACommitStep("commit", journal.c_str()) || !AReplaceFile(draft.c_str(), journal.c_str())) {
    DropTemp(draft);
    Abort();
    return 0;
  }
  entries_.clear();
  if (ACommitStep("sync", directory.c_str()) && ASyncDir(directory.c_str()) && ApplyJournal(directory, moves))
    return 1;
  // The files count as saved now; one more try at putting them in place,
  // and what is still left waits for the next start.
  return FinishPending(directory.c_str());
}

int CStagedFiles::FinishPending(const char* directory) {
  if (!directory) return 0;
  const std::string journal = JournalPath(directory);
  if (!IsPlainFile(journal)) return 1;
  std::vector<Move> moves;
  if (!ReadJournal(journal, &moves)) return ADeleteFile(journal.c_str());
  return ApplyJournal(directory, moves);
}

int CStagedFiles::Recover(const char* directory) {
  if (!directory || !AIsDirectory(directory)) return 0;
  int result = FinishPending(directory);
  std::vector<win::DirEntry> entries;
  if (!win::ListDirectory(directory, "*.*", &entries, false)) return 0;
  for (const win::DirEntry& entry : entries) {
    if (entry.isDirectory || entry.isSymbolicLink) continue;
    const std::string path = Join(directory, entry.name);
    if (EndsWith(entry.name, kStageSuffix)) {
      if (!ADeleteFile(path.c_str())) result = 0;
    } else if (EndsWith(entry.name, kBackupSuffix)) {
      const std::string place = path.substr(0, path.size() - std::strlen(kBackupSuffix));
      if (AIsDirectory(place.c_str()) || !AReplaceFile(path.c_str(), place.c_str())) result = 0;
    }
  }
  if (result) ASyncDir(directory);
  return result;
}
