// File and directory wrappers of the operating-system layer and the recursive copy and delete of a tree.
#include "framework/files/os_files.h"

#include <string>
#include <vector>

#include "framework/files/commit_hook.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"

namespace {

std::string JoinPath(const char* directory, const std::string& name) { return std::string(directory) + "\\" + name; }

// These two entries stand for the directory itself and its parent. A recursive walk that followed
// them would never end or would climb out of its tree.
bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

int ACopyFile(const char* source, const char* destination) { return win::CopyFile(source, destination) ? 1 : 0; }

int ADeleteFile(const char* path) { return win::DeleteFile(path) ? 1 : 0; }

int ARenameFile(const char* oldName, const char* newName) { return win::MoveFile(oldName, newName) ? 1 : 0; }

int AReplaceFile(const char* oldName, const char* newName) { return win::ReplaceFile(oldName, newName) ? 1 : 0; }

int AIsDirectory(const char* path) { return path && win::IsDirectory(path) ? 1 : 0; }

// Two different directories can't each lie inside the other, so containment both ways means the
// same place, however the two paths are spelled.
int ASamePath(const char* a, const char* b) { return win::IsPathInside(a, b) && win::IsPathInside(b, a) ? 1 : 0; }

int AMakeDir(const char* path) { return win::CreateDirectory(path) ? 1 : 0; }

int AWriteStaysInTree(const char* directory) { return win::WriteStaysInTree(directory) ? 1 : 0; }

// Copies a tree from the top down, calling itself for each subdirectory. A failed entry turns the
// result to 0 but the loop goes on, so the rest of the tree is still copied.
int ACopyDir(const char* source, const char* destination) {
  if (!source || !destination) return 0;
  CFileLookupScope lookups;
  // A destination inside the source would be listed and copied into itself
  // again at every level.
  if (win::IsDirectory(source) && win::IsPathInside(destination, source)) {
    ASetLastError("ERROR (ACopyDir): Destination lies inside the source: %s", destination);
    return 0;
  }
  // The result is not tested, so a destination that already exists is copied into, and its entries
  // that the source lacks stay.
  win::CreateDirectory(destination);
  int result = 1;
  std::vector<win::DirEntry> entries;
  if (!win::ListDirectory(source, "*.*", &entries, false)) return result;
  for (const win::DirEntry& entry : entries) {
    if (IsDotEntry(entry.name)) continue;
    // Links are neither followed nor copied: what they point at may lie
    // anywhere, outside the tree being copied.
    if (entry.isSymbolicLink) continue;
    std::string from = JoinPath(source, entry.name), to = JoinPath(destination, entry.name);
    // Nor is an existing link in the destination written through.
    if (win::IsSymbolicLink(to.c_str())) win::DeleteFile(to.c_str());
    if (entry.isDirectory) {
      if (!ACopyDir(from.c_str(), to.c_str())) result = 0;
    } else if (!ACopyFile(from.c_str(), to.c_str())) {
      // The system's error text is fetched right after the failed copy, before another system call
      // can replace the error.
      AGetSystemErrorText(gMessageBuffer, sizeof(gMessageBuffer));
      ASetLastError("ERROR (ACopyDir): CopyFile system function failed: %s", gMessageBuffer);
      result = 0;
    }
  }
  return result;
}

// Deletes from the bottom up, because a directory can only be removed once it is empty. An entry
// that can't be deleted sets the result to 0, but its neighbours are still tried.
int ADeleteDir(const char* directory) {
  if (!directory) return 0;
  CFileLookupScope lookups;
  // A link to a directory is removed as the link it is; its target, which may
  // lie outside the tree, is left alone.
  if (win::IsSymbolicLink(directory)) {
    if (!win::DeleteFile(directory)) {
      ASetLastError("ERROR (ADeleteDir): _rmdir system function failed");
      return 0;
    }
    return 1;
  }
  int result = 1;
  std::vector<win::DirEntry> entries;
  if (win::ListDirectory(directory, "*.*", &entries, false)) {
    for (const win::DirEntry& entry : entries) {
      if (IsDotEntry(entry.name)) continue;
      std::string path = JoinPath(directory, entry.name);
      // A link to a directory takes the other branch, where the link itself is deleted and nothing
      // behind it is visited.
      if (entry.isDirectory && !entry.isSymbolicLink) {
        if (!ADeleteDir(path.c_str())) result = 0;
      } else if (!win::DeleteFile(path.c_str())) {
        ASetLastError("ERROR (ADeleteDir): \"remove\" system function failed");
        result = 0;
      }
    }
  }
  if (!win::RemoveDirectory(directory)) {
    ASetLastError("ERROR (ADeleteDir): _rmdir system function failed");
    return 0;
  }
  return result;
}

// Trailing separators are dropped first, so "save\Default1\" and "save\Default1" both give "save".
// A name without a separator gives ".", and "\save" gives "\", since the size test and the slash
// == 0 case keep a lone root.
std::string AParentDir(const char* path) {
  std::string p = path ? path : "";
  while (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  size_t slash = p.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? p.substr(0, 1) : p.substr(0, slash);
}

int ASyncFile(const char* path) { return path && win::SyncFile(path) ? 1 : 0; }

int ASyncDir(const char* path) { return path && win::SyncDirectory(path) ? 1 : 0; }

void AKeepForSync(const char* path) { win::KeepForSync(path); }

void AReleaseKept(const char* path) { win::ReleaseKept(path); }

// Syncs the contents before the directory that lists them. Unlike the copy and the delete, it
// stops at the first failure, so 1 means that each file and directory below, links aside, was
// synced.
int ASyncTree(const char* directory) {
  if (!directory) return 0;
  std::vector<win::DirEntry> entries;
  if (!win::ListDirectory(directory, "*.*", &entries, false)) return 0;
  for (const win::DirEntry& entry : entries) {
    if (IsDotEntry(entry.name) || entry.isSymbolicLink) continue;
    std::string path = JoinPath(directory, entry.name);
    if (!(entry.isDirectory ? ASyncTree(path.c_str()) : ASyncFile(path.c_str()))) return 0;
  }
  return ASyncDir(directory);
}

namespace {

// AReplaceDir only demands that the fresh side be a directory. What it set aside may be a plain
// file, so both kinds are handled.
int DeleteEntry(const char* path) { return win::IsDirectory(path) ? ADeleteDir(path) : ADeleteFile(path); }

}  // namespace

// Puts the directory fresh in the place of target by one of three routes: a plain rename when
// target is absent, an exchange of the two names, or, failing that, two renames by way of "~old".
// Once the new copy stands in place the result is 1, even if removing the old one fails. A step
// that ACommitStep declines is not carried out.
int AReplaceDir(const char* fresh, const char* target) {
  if (!fresh || !target || !AIsDirectory(fresh)) return 0;
  const std::string parent = AParentDir(target);
  // Nothing of the new copy may be lost to a crash once it stands in place.
  if (!ACommitStep("sync", fresh) || !ASyncTree(fresh)) return 0;
  if (!win::FileExists(target)) {
    if (!ACommitStep("place", target) || !ARenameFile(fresh, target)) return 0;
    ASyncDir(parent.c_str());
    return 1;
  }
  // The swap leaves the old save under the fresh name, to be deleted.
  if (AIsDirectory(target) && !win::IsSymbolicLink(target) && ACommitStep("exchange", target) &&
      win::ExchangePaths(fresh, target)) {
    ASyncDir(parent.c_str());
    // After the exchange the name fresh refers to the old contents, so this deletes the old copy
    // and not the new one.
    if (ACommitStep("remove", fresh)) ADeleteDir(fresh);
    return 1;
  }
  std::string aside = std::string(target) + "~old";
  // A leftover "~old" would block the rename below. It can go because target was found to exist
  // above, so the leftover is not the only copy.
  if (win::FileExists(aside.c_str()) && !DeleteEntry(aside.c_str())) return 0;
  // From this rename until the next one succeeds, target does not exist and the old copy is found
  // only under "~old". ARecoverReplacedDir repairs a run that stopped in between.
  if (!ACommitStep("aside", target) || !ARenameFile(target, aside.c_str())) return 0;
  if (!ACommitStep("place", target) || !ARenameFile(fresh, target)) {
    // The new copy could not be placed, so the old one gets its name back; the call still reports
    // 0.
    ARenameFile(aside.c_str(), target);
    return 0;
  }
  // The parent is synced before the old copy is removed, so that the renames are written out while
  // that copy still exists.
  ASyncDir(parent.c_str());
  if (ACommitStep("remove", aside.c_str())) DeleteEntry(aside.c_str());
  return 1;
}

// Finishes or undoes an AReplaceDir that was cut short, judging by which names exist. It must run
// before anything else creates target: once target exists, "~old" is taken for a leftover and
// deleted.
int ARecoverReplacedDir(const char* target) {
  if (!target) return 0;
  std::string aside = std::string(target) + "~old";
  if (!win::FileExists(aside.c_str()) || win::IsSymbolicLink(aside.c_str())) return 1;
  // With "~old" present and target missing, the run stopped between the two renames, so
  // "save\Default1~old" becomes "save\Default1" again.
  if (!win::FileExists(target)) {
    if (!ARenameFile(aside.c_str(), target)) return 0;
    ASyncDir(AParentDir(target).c_str());
    return 1;
  }
  // Both names exist, so the new copy was already in place and only the removal of the old one was
  // left to do.
  return DeleteEntry(aside.c_str());
}
