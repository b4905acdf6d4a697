// Making what was written survive a crash: flushing files and directories to
// the disk, and swapping two directories in one step.
#pragma once

#include <cstdint>

namespace win {

// Flushes an existing regular file's data to the disk (fsync); a link is not
// followed. False when it cannot be opened or flushed. A file marked with
// KeepForSync and written since is flushed through the descriptor its write
// kept, without opening it again.
bool SyncFile(const char* enginePath);
// Marks a file about to be written to be flushed before it is put in place:
// the descriptor its write stream (OpenFile for writing only) ends with stays
// open for SyncFile, which flushes and closes it. Writing the file again
// closes the earlier descriptor. The mark goes with SyncFile, ReleaseKept, a
// DeleteFile or a rename of the name, or a directory moved or removed. That
// SyncFile looks at the name once: unless it still holds the very file
// written (not a link, nor another file put there since), the file at the
// name is flushed, or refused, as an unmarked one.
void KeepForSync(const char* enginePath);
// Drops the mark, closing a kept descriptor (a set of files given up).
void ReleaseKept(const char* enginePath);
// How many times SyncFile has opened a file to flush it (by this thread),
// for tests and measurements.
uint64_t FileSyncOpens();
// Flushes a directory's entries (the names created, renamed or removed in
// it) to the disk. A file system that cannot flush a directory counts as done.
bool SyncDirectory(const char* enginePath);
// Swaps two existing entries in one step: whoever looks sees each name with
// the old entry or with the new one, never a missing name. False (errno
// ENOSYS or EINVAL) where the system or the file system cannot do it.
bool ExchangePaths(const char* a, const char* b);

}  // namespace win
