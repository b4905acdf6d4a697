// Files and directories through engine paths, bulk reads of a stream's
// buffer, and the last system error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace win {

// ---- files and directories --------------------------------------------------
// Maps an engine path ('\' separators, letters in any case) to a host path:
// '\' becomes '/', and each component that does not exist as spelled is
// replaced by the single entry of its directory that differs only in case.
std::string MapPath(const char* enginePath);
// The largest text file read: more than any scenario or save needs, so a
// file no game would hold is refused before it is read into memory.
constexpr uint64_t kMaxTextFileBytes = uint64_t{64} << 20;
// fopen through MapPath. Text mode ("r" without 'b') strips a CR before LF,
// and refuses a file above kMaxTextFileBytes (EFBIG) before reading it.
// Only a regular file opens (a link counts as its target): a directory, FIFO,
// device or socket fails at once, without waiting, as a missing file does.
FILE* OpenFile(const char* enginePath, const char* mode);
// A text file read as raw bytes ("rb"), for readers that fold line ends
// themselves; refused above kMaxTextFileBytes like a text-mode read.
FILE* OpenTextBytes(const char* enginePath);
bool FileExists(const char* enginePath);
bool IsDirectory(const char* enginePath);
bool IsSymbolicLink(const char* enginePath);
// Replaces an existing destination; both ends must be regular files (or not
// yet exist, for the destination).
bool CopyFile(const char* source, const char* destination);
bool DeleteFile(const char* path);
bool MoveFile(const char* oldName, const char* newName);  // never replaces
// Renames over an existing file of the new name in one step; a directory is
// neither replaced by a file nor replaces one.
bool ReplaceFile(const char* oldName, const char* newName);
bool CreateDirectory(const char* path);
bool RemoveDirectory(const char* path);
struct DirEntry {
  std::string name;
  bool isDirectory = false;
  bool isSymbolicLink = false;
  uint64_t size = 0;
};
// Entries of a directory matching a pattern with '*' and '?' (case-insensitive),
// "." and ".." included as the system lists them. False when it cannot be listed.
// The order is fixed: "." and "..", then the names regardless of case. A name
// holding a '\' is not listed (an engine path cannot name it). isDirectory
// follows a link; isSymbolicLink tells the link itself.
bool ListDirectory(const char* directory, const char* pattern, std::vector<DirEntry>* entries);
// True when `path` is `directory` or lies below it, links resolved; the tail
// of `path` need not exist yet.
bool IsPathInside(const char* path, const char* directory);
// The host path of an existing entry with every link, "." and ".." resolved;
// empty when it does not exist.
std::string RealPath(const char* enginePath);
// True for an existing regular file (a link counts as its target).
bool IsRegularFile(const char* enginePath);
// The user's own configuration directory: $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config; empty when neither is known.
std::string UserConfigDir();
// Bulk reading for the data-file scanners, which would otherwise take a stream
// one locked character at a time: the bytes a read stream holds in its buffer
// now (an empty buffer is refilled first; false at the end of the file or on
// an error, with the stream's flags set as a read sets them), and the step
// past n of them. The bytes are exactly what getc would return next, so every
// other stdio call still works on the stream. Neither call locks it.
bool PeekStreamBuffer(FILE* stream, const char** begin, const char** end);
void SkipStreamBuffer(FILE* stream, size_t n);
// feof without the lock.
bool IsStreamAtEnd(FILE* stream);

// ---- system errors -----------------------------------------------------------
// The text of the last system error of this thread (errno for file calls).
int GetLastError();
void SetLastError(int code);
bool FormatSystemError(int code, char* buffer, size_t size);

}  // namespace win
