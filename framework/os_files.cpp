// File and directory wrappers of the operating-system layer and the recursive copy and delete of a tree.
#include "framework/os_files.h"

#include <string>
#include <vector>

#include "framework/messages.h"
#include "framework/os_window.h"

namespace {

std::string JoinPath(const char* directory, const std::string& name) { return std::string(directory) + "\\" + name; }

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

int ACopyFile(const char* source, const char* destination) { return win::CopyFile(source, destination) ? 1 : 0; }

int ADeleteFile(const char* path) { return win::DeleteFile(path) ? 1 : 0; }

int ARenameFile(const char* oldName, const char* newName) { return win::MoveFile(oldName, newName) ? 1 : 0; }

int AReplaceFile(const char* oldName, const char* newName) { return win::ReplaceFile(oldName, newName) ? 1 : 0; }

int AIsDirectory(const char* path) { return path && win::IsDirectory(path) ? 1 : 0; }

int ASamePath(const char* a, const char* b) { return win::IsPathInside(a, b) && win::IsPathInside(b, a) ? 1 : 0; }

int AMakeDir(const char* path) { return win::CreateDirectory(path) ? 1 : 0; }

int AWriteStaysInTree(const char* directory) { return win::WriteStaysInTree(directory) ? 1 : 0; }

int ACopyDir(const char* source, const char* destination) {
  if (!source || !destination) return 0;
  CFileLookupScope lookups;
  // A destination inside the source would be listed and copied into itself
  // again at every level.
  if (win::IsDirectory(source) && win::IsPathInside(destination, source)) {
    ASetLastError("ERROR (ACopyDir): Destination lies inside the source: %s", destination);
    return 0;
  }
  win::CreateDirectory(destination);
  int result = 1;
  std::vector<win::DirEntry> entries;
  if (!win::ListDirectory(source, "*.*", &entries)) return result;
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
      AGetSystemErrorText(gMessageBuffer, sizeof(gMessageBuffer));
      ASetLastError("ERROR (ACopyDir): CopyFile system function failed: %s", gMessageBuffer);
      result = 0;
    }
  }
  return result;
}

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
  if (win::ListDirectory(directory, "*.*", &entries)) {
    for (const win::DirEntry& entry : entries) {
      if (IsDotEntry(entry.name)) continue;
      std::string path = JoinPath(directory, entry.name);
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

int AReplaceDir(const char* fresh, const char* target) {
  if (!fresh || !target || !AIsDirectory(fresh)) return 0;
  std::string aside = std::string(target) + "~old";
  if (win::FileExists(aside.c_str()) &&
      !(win::IsDirectory(aside.c_str()) ? ADeleteDir(aside.c_str()) : ADeleteFile(aside.c_str())))
    return 0;
  bool moved = false;
  if (win::FileExists(target)) {
    if (!ARenameFile(target, aside.c_str())) return 0;
    moved = true;
  }
  if (!ARenameFile(fresh, target)) {
    if (moved) ARenameFile(aside.c_str(), target);
    return 0;
  }
  if (moved) ADeleteDir(aside.c_str());
  return 1;
}
