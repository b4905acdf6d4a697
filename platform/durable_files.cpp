// Flushing files and directories to the disk, and the one-step swap of two directories.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/backend_internal.h"
#include "platform/win.h"

namespace win {

namespace {

// fsync on a descriptor opened with `flags`; EINVAL from fsync means the file
// system has nothing to flush for it. A file is never reached through a link
// at its name; a directory is, since a save directory may be a link within
// the game's tree and its renames land in the directory the link leads to.
// Only a file's kind is asked for: O_DIRECTORY opens nothing else.
bool SyncPath(const char* enginePath, int flags, bool regular) {
  if (!enginePath || !*enginePath) {
    errno = EINVAL;
    return false;
  }
  std::string host = MapPath(enginePath);
  int error = 0;
  // A file whose write kept its descriptor for this is flushed through it,
  // as long as its name still holds that very file (a link put there is
  // refused below, as always).
  int fd = -1;
  if (regular && internal::IsKept(host)) {
    struct stat named;
    fd = internal::TakeKeptFile(host, lstat(host.c_str(), &named) == 0 ? &named : nullptr);
  }
  if (fd < 0) {
    const int follow = regular ? O_NOFOLLOW : 0;
    fd = open(host.c_str(), flags | O_RDONLY | follow | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    if (regular) {
      internal::CountSyncOpen();
      struct stat st;
      if (fstat(fd, &st) != 0)
        error = errno;
      else if (!S_ISREG(st.st_mode))
        error = ENXIO;
    }
  }
  if (!error && fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (error) {
    errno = error;
    return false;
  }
  return true;
}

}  // namespace

bool SyncFile(const char* enginePath) { return SyncPath(enginePath, 0, true); }

bool SyncDirectory(const char* enginePath) { return SyncPath(enginePath, O_DIRECTORY, false); }

bool ExchangePaths(const char* a, const char* b) {
  if (!a || !b || !*a || !*b) {
    errno = EINVAL;
    return false;
  }
  std::string from = MapPath(a), to = MapPath(b);
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) return false;
  internal::ReleaseKeptFiles();
  return true;
}

}  // namespace win
