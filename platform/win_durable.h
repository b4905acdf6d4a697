// Making what was written survive a crash: flushing files and directories to
// the disk, and swapping two directories in one step.
#pragma once

namespace win {

// Flushes an existing regular file's data to the disk (fsync); a link is not
// followed. False when it cannot be opened or flushed.
bool SyncFile(const char* enginePath);
// Flushes a directory's entries (the names created, renamed or removed in
// it) to the disk. A file system that cannot flush a directory counts as done.
bool SyncDirectory(const char* enginePath);
// Swaps two existing entries in one step: whoever looks sees each name with
// the old entry or with the new one, never a missing name. False (errno
// ENOSYS or EINVAL) where the system or the file system cannot do it.
bool ExchangePaths(const char* a, const char* b);

}  // namespace win
