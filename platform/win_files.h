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
// Only a regular file opens: a directory, FIFO, device or socket fails at
// once, without waiting, as a missing file does. For reading a link counts as
// its target. A file opened to be written (any mode but "r" and "rb") is never
// reached through a link at its name (ELOOP), nor, when its path is relative
// and lies in the working directory's tree as written, through a directory
// that a link takes out of that tree (EPERM); "w" empties it only once it is
// known to be a regular file reached that way.
FILE* OpenFile(const char* enginePath, const char* mode);
// A text file read as raw bytes ("rb"), for readers that fold line ends
// themselves; refused above kMaxTextFileBytes like a text-mode read.
FILE* OpenTextBytes(const char* enginePath);
// A regular file read straight through its descriptor, for readers that
// copy a file's bytes whole: one open, one look at its size, the reads and
// the close. Only a regular file opens (a link counts as its target), and
// the open never waits, as OpenFile's.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader() { Close(); }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  // False (with errno) when the file cannot be opened or is not a regular file.
  bool Open(const char* enginePath);
  // The size the file had when it was opened.
  uint64_t Size() const { return size_; }
  // Up to n bytes from where the last read ended: how many, 0 at the end of
  // the file, -1 on an error (errno).
  long Read(void* buffer, size_t n);
  void Close();

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};
bool FileExists(const char* enginePath);
bool IsDirectory(const char* enginePath);
bool IsSymbolicLink(const char* enginePath);
// What stands at a path, a link at its last component taken as the link
// itself: one look at the disk.
enum class EntryKind { kMissing, kFile, kDirectory, kLink, kOther };
EntryKind GetEntryKind(const char* enginePath);
// Every call below that changes the disk (a copy's destination, a deletion,
// a rename's two ends, a directory made or removed) keeps to the tree as
// OpenFile's writes do: EPERM for a path of the tree that a link on the way
// takes out of it. Links at the last component are acted on as links.
//
// Replaces an existing destination; both ends must be regular files (or not
// yet exist, for the destination). A link at the destination is refused.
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
// follows a link; isSymbolicLink tells the link itself. Without `sizes` every
// size is left 0: the kinds come with the names the system lists, and only
// links (and entries of a file system that does not tell kinds) are looked
// at one by one.
bool ListDirectory(const char* directory, const char* pattern, std::vector<DirEntry>* entries, bool sizes = true);
// Keeps the listings of the directories that name look-ups read for as long
// as it lives (scopes nest; the outermost one ends them): an operation that
// makes or finds many files in one directory reads it once, not once per
// name. What this file's own calls create, rename or delete is entered in
// the listings; changes made by anything else while a scope lives may go
// unseen by the look-ups regardless of case (a name spelled exactly as on the
// disk is always found). For one operation of the engine at a time.
class LookupScope {
 public:
  LookupScope();
  ~LookupScope();
  LookupScope(const LookupScope&) = delete;
  LookupScope& operator=(const LookupScope&) = delete;
};
// How many times a directory has been read for name look-ups and listings
// (by this thread), for tests and measurements.
uint64_t DirectoryListingReads();
// For tests: listings of this thread act as on a file system that tells no
// entry's kind with its name, so each entry is looked at on the disk.
void SetListedTypesUnknown(bool unknown);
// False (EPERM) when a file written into the directory would be refused
// because a link takes the directory out of the working directory's tree.
bool WriteStaysInTree(const char* enginePathOfDirectory);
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
