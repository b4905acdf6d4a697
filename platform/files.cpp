// Files and directories on POSIX: engine paths mapped to host paths, text files read with CR/LF folded.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend_internal.h"
#include "platform/stream_cursor.h"
#include "platform/win.h"

namespace win {

namespace {

bool Exists(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0;
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

unsigned char Upper(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = Upper(a[i]), cb = Upper(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string Fold(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(Upper(c));
  return folded;
}

// ---- the listings kept for one operation ----
// Looking a name up regardless of case means reading its directory; an
// operation that makes thousands of files in one directory (unpacking a
// combined file, a save) would read it again for each of them. Within a
// LookupScope each directory is read once, and what the engine itself then
// creates, renames or deletes through this file is entered in the listings
// it holds. Directories are keyed by the host path the mapping built, and
// also known by their place on the disk, so that a change made through
// another spelling of the same directory ("a/../b", a link) reaches them.
// Outside a scope nothing is kept and every look-up reads the directory.

struct Listing {
  std::map<std::string, std::set<std::string>> byFold;  // the names under their upper-case form
  std::string place;                                     // the directory with every link resolved; empty unknown
};

struct LookupCache {
  int depth = 0;
  std::unordered_map<std::string, Listing> listings;     // by DirKey
  std::unordered_map<std::string, std::string> places;   // DirKey -> the directory's place, "" when it has none
  std::string root;                                      // the working directory, once asked
};

thread_local LookupCache gLookups;
thread_local uint64_t gListingReads = 0;
// Listings as a file system gives them that tells no entry's kind (for tests).
thread_local bool gListedTypesUnknown = false;

// A directory's key: its host path without empty or "." parts and without a
// trailing separator ("" is the working directory).
std::string DirKey(const std::string& directory) {
  std::string key;
  if (!directory.empty() && directory[0] == '/') key = "/";
  for (size_t i = 0; i < directory.size();) {
    size_t end = directory.find('/', i);
    if (end == std::string::npos) end = directory.size();
    std::string part = directory.substr(i, end - i);
    i = end + 1;
    if (part.empty() || part == ".") continue;
    if (!key.empty() && key.back() != '/') key += '/';
    key += part;
  }
  return key;
}

// The place of an open directory on the disk, through the process's table
// of descriptors; empty when the system does not tell.
std::string PlaceOfDescriptor(int fd) {
  char link[64], target[PATH_MAX];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof(target) - 1);
  if (n <= 0 || target[0] != '/') return {};
  return std::string(target, static_cast<size_t>(n));
}

// The place of a directory with every link resolved; empty when it does not
// exist or cannot be resolved.
std::string PlaceOfDirectory(const std::string& key) {
  const char* path = key.empty() ? "." : key.c_str();
  std::string place;
  int fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    place = PlaceOfDescriptor(fd);
    close(fd);
    if (!place.empty()) return place;
  }
  char resolved[PATH_MAX];
  if (realpath(path, resolved)) {
    struct stat st;
    if (stat(resolved, &st) == 0 && S_ISDIR(st.st_mode)) return resolved;
  }
  return {};
}

std::string CachedPlace(const std::string& key) {
  if (!gLookups.depth) return PlaceOfDirectory(key);
  auto found = gLookups.places.find(key);
  if (found != gLookups.places.end()) return found->second;
  std::string place = PlaceOfDirectory(key);
  // Only a directory that exists is remembered: one made later gets its place then.
  if (!place.empty()) gLookups.places.emplace(key, place);
  return place;
}

std::string WorkingDirectory() {
  if (gLookups.depth && !gLookups.root.empty()) return gLookups.root;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof(cwd))) return {};
  if (gLookups.depth) gLookups.root = cwd;
  return cwd;
}

void AddName(Listing* listing, const std::string& name) { listing->byFold[Fold(name)].insert(name); }

void RemoveName(Listing* listing, const std::string& name) {
  auto found = listing->byFold.find(Fold(name));
  if (found == listing->byFold.end()) return;
  found->second.erase(name);
  if (found->second.empty()) listing->byFold.erase(found);
}

// The listing of a directory inside a scope, read on first use; null outside
// a scope, or when the directory cannot be read.
const Listing* CachedListing(const std::string& directory) {
  if (!gLookups.depth) return nullptr;
  const std::string key = DirKey(directory);
  auto found = gLookups.listings.find(key);
  if (found != gLookups.listings.end()) return &found->second;
  DIR* dir = opendir(key.empty() ? "." : key.c_str());
  if (!dir) return nullptr;
  ++gListingReads;
  Listing listing;
  while (struct dirent* e = readdir(dir)) AddName(&listing, e->d_name);
  listing.place = PlaceOfDescriptor(dirfd(dir));
  closedir(dir);
  return &gLookups.listings.emplace(key, std::move(listing)).first->second;
}

// The listings of the directory at `key` (that is at `place`, when known).
template <typename Change>
void ChangeListings(const std::string& key, const std::string& place, Change change) {
  for (auto& [k, listing] : gLookups.listings)
    if (k == key || (!place.empty() && listing.place == place)) change(&listing);
}

std::string ParentOf(const std::string& hostPath, std::string* name) {
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    if (name) *name = path;
    return {};
  }
  if (name) *name = path.substr(slash + 1);
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The engine made (or kept) an entry at hostPath, or removed it.
void NoteEntry(const std::string& hostPath, bool present) {
  if (!gLookups.depth) return;
  std::string name;
  std::string key = DirKey(ParentOf(hostPath, &name));
  if (name.empty() || name == "." || name == "..") return;
  std::string place = CachedPlace(key);
  ChangeListings(key, place, [&](Listing* listing) {
    if (present)
      AddName(listing, name);
    else
      RemoveName(listing, name);
  });
}

// A directory went, or moved with all below it: what was known of it and of
// the paths through it no longer holds.
void ForgetDirectories() {
  gLookups.listings.clear();
  gLookups.places.clear();
}

// The entry of `directory` whose name equals `name` but for letter case. With
// several such entries (possible only on a case-sensitive disk) the first in
// byte order wins, so the choice does not depend on the listing order.
bool FindNoCase(const std::string& directory, const std::string& name, std::string* match) {
  if (const Listing* listing = CachedListing(directory)) {
    auto found = listing->byFold.find(Fold(name));
    if (found == listing->byFold.end()) return false;
    *match = *found->second.begin();
    return true;
  }
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  ++gListingReads;
  bool found = false;
  while (struct dirent* e = readdir(dir)) {
    std::string candidate = e->d_name;
    if (CompareNoCase(candidate, name) != 0) continue;
    if (!found || candidate < *match) *match = candidate;
    found = true;
  }
  closedir(dir);
  return found;
}

// Whether `name` is in `directory` as spelled: from the scope's listing when
// there is one, else by asking the system.
bool ExistsIn(const std::string& directory, const std::string& name, const std::string& candidate) {
  if (const Listing* listing = CachedListing(directory)) {
    auto found = listing->byFold.find(Fold(name));
    return found != listing->byFold.end() && found->second.count(name) != 0;
  }
  return Exists(candidate);
}

// Windows' "*.*" means every name, with or without a dot.
bool MatchPattern(const char* pattern, const char* name) {
  if (strcmp(pattern, "*.*") == 0 || strcmp(pattern, "*") == 0) return true;
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
      continue;
    }
    if (*pattern && (*pattern == '?' || Upper(*pattern) == Upper(*name))) {
      ++pattern;
      ++name;
      continue;
    }
    if (!star) return false;
    pattern = star + 1;
    name = ++resume;
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

// ---- text files: the whole file in memory with every CR before LF removed ----
// The folded text is also the stream's buffer: the stream's first refill asks
// for the text's first bytes at the very place they already lie, so nothing
// is copied and getc and the bulk scanners run over the file as it was read.
// A read that wants the bytes elsewhere is served by copying as usual; when
// "elsewhere" is the stream's buffer itself (a refill after a seek past the
// start), copying would overwrite text still to be read, so the text first
// moves to a copy of its own and the stream keeps the old storage.

struct TextCookie {
  std::unique_ptr<char[]> bytes;  // the folded text
  size_t size = 0;
  size_t position = 0;
  std::unique_ptr<char[]> streamBuffer;  // the stream's buffer once the text has moved out of it
  bool shared = false;                   // the stream's buffer is `bytes`
};

ssize_t TextRead(void* cookie, char* buffer, size_t size) {
  TextCookie* text = static_cast<TextCookie*>(cookie);
  if (text->position >= text->size) return 0;
  size_t n = std::min(size, text->size - text->position);
  char* source = text->bytes.get() + text->position;
  if (buffer != source) {
    uintptr_t at = reinterpret_cast<uintptr_t>(buffer), base = reinterpret_cast<uintptr_t>(text->bytes.get());
    if (text->shared && at >= base && at < base + text->size) {
      std::unique_ptr<char[]> copy(new (std::nothrow) char[text->size]);
      if (!copy) {
        errno = ENOMEM;
        return -1;
      }
      text->streamBuffer = std::move(text->bytes);
      text->bytes = std::move(copy);
      memcpy(text->bytes.get(), text->streamBuffer.get(), text->size);
      text->shared = false;
      source = text->bytes.get() + text->position;
    }
    memcpy(buffer, source, n);
  }
  text->position += n;
  return static_cast<ssize_t>(n);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
  TextCookie* text = static_cast<TextCookie*>(cookie);
  off64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<off64_t>(text->position);
  else if (whence == SEEK_END)
    base = static_cast<off64_t>(text->size);
  else if (whence != SEEK_SET) {
    errno = EINVAL;
    return -1;
  }
  off64_t target = base + *offset;
  if (target < 0) {
    errno = EINVAL;
    return -1;
  }
  text->position = static_cast<size_t>(target);
  *offset = target;
  return 0;
}

int TextClose(void* cookie) {
  delete static_cast<TextCookie*>(cookie);
  return 0;
}

// Opens a host path as a data file: only a regular file (a link is followed
// and its target judged the same way). The open itself never blocks, so a
// FIFO without a writer or a device is refused rather than waited for. The
// descriptor keeps O_NONBLOCK: it means nothing to a regular file, whose
// reads and writes wait for the disk all the same.
// 0 when an open descriptor is a regular file (its status in *st), else the
// error that refuses it.
int RegularFileError(int fd, struct stat* st) {
  if (fstat(fd, st) != 0) return errno;
  if (S_ISDIR(st->st_mode)) return EISDIR;
  if (!S_ISREG(st->st_mode)) return ENXIO;  // a FIFO, device or socket
  return 0;
}

int OpenRegular(const std::string& hostPath, int flags, struct stat* st) {
  int fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const int error = RegularFileError(fd, st);
  if (error) {
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Reads the whole of a regular file into one buffer sized by fstat: what the
// file held when it was opened, never more (a file that grows meanwhile is
// read to the size it had).
bool ReadWhole(int fd, const struct stat& st, std::unique_ptr<char[]>* bytes, size_t* size) {
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) >= SIZE_MAX) {
    errno = EFBIG;
    return false;
  }
  const size_t expected = static_cast<size_t>(st.st_size);
  std::unique_ptr<char[]> data(new (std::nothrow) char[expected + 1]);
  if (!data) {
    errno = ENOMEM;
    return false;
  }
  size_t used = 0;
  while (used < expected) {
    ssize_t n = read(fd, data.get() + used, expected - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  *bytes = std::move(data);
  *size = used;
  return true;
}

// A regular file for reading as text: refused above the text size limit.
int OpenTextFile(const std::string& hostPath, struct stat* st) {
  int fd = OpenRegular(hostPath, O_RDONLY, st);
  if (fd >= 0 && static_cast<uint64_t>(st->st_size) > kMaxTextFileBytes) {
    close(fd);
    errno = EFBIG;
    return -1;
  }
  return fd;
}

FILE* OpenTextForReading(const std::string& hostPath) {
  struct stat st;
  int fd = OpenTextFile(hostPath, &st);
  if (fd < 0) return nullptr;
  TextCookie* text = new TextCookie;
  if (!ReadWhole(fd, st, &text->bytes, &text->size)) {
    int error = errno;
    close(fd);
    delete text;
    errno = error;
    return nullptr;
  }
  close(fd);
  // A CR is dropped only where an LF follows it; a lone CR is text. Runs
  // without a CR are moved whole (a file without any is not touched).
  char* begin = text->bytes.get();
  char* end = begin + text->size;
  char* out = static_cast<char*>(memchr(begin, '\r', text->size));
  if (out) {
    for (char* in = out; in < end;) {
      if (*in == '\r' && in + 1 < end && in[1] == '\n') ++in;
      char* next = static_cast<char*>(memchr(in + 1, '\r', static_cast<size_t>(end - in - 1)));
      if (!next) next = end;
      memmove(out, in, static_cast<size_t>(next - in));
      out += next - in;
      in = next;
    }
    text->size = static_cast<size_t>(out - begin);
  }
  cookie_io_functions_t functions = {TextRead, nullptr, TextSeek, TextClose};
  FILE* file = fopencookie(text, "r", functions);
  if (!file) {
    delete text;
    return nullptr;
  }
  // The stream does not free a buffer it was given; the cookie does, at the
  // close, after the stream's last use of it.
  if (text->size > 0 && setvbuf(file, text->bytes.get(), _IOFBF, text->size) == 0) text->shared = true;
  return file;
}

// Where an existing entry lies with every link resolved, its last component
// included; empty when it cannot be told, with *missing set when that is
// because the entry does not exist. "" is the working directory. Inside a
// scope a directory whose place is already known costs nothing.
std::string PlaceOfEntry(const std::string& hostPath, bool* missing) {
  *missing = false;
  const std::string key = DirKey(hostPath);
  if (gLookups.depth) {
    auto found = gLookups.places.find(key);
    if (found != gLookups.places.end() && !found->second.empty()) return found->second;
  }
  const char* path = key.empty() ? "." : key.c_str();
  int fd = open(path, O_PATH | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT || errno == ENOTDIR;
    return {};
  }
  std::string place = PlaceOfDescriptor(fd);
  close(fd);
  if (place.empty()) {
    char resolved[PATH_MAX];
    if (realpath(path, resolved)) place = resolved;
  }
  return place;
}

// The components of a host path after its prefix, "." dropped and ".." taking
// one back, for paths whose tail does not exist yet: the longest part that
// exists is resolved on the disk, the rest as written.
std::string CanonicalPath(const std::string& hostPath) {
  std::vector<std::string> tail;
  std::string head = hostPath, base;
  for (;;) {
    bool missing = false;
    base = PlaceOfEntry(head, &missing);
    if (!base.empty()) break;
    if (!missing || head.empty() || head == "/") return {};
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    size_t slash = head.rfind('/');
    if (slash == std::string::npos) {
      tail.push_back(head);
      head.clear();
    } else {
      tail.push_back(head.substr(slash + 1));
      head = slash == 0 ? "/" : head.substr(0, slash);
    }
  }
  std::vector<std::string> parts;
  for (size_t start = 1; start < base.size();) {
    size_t end = base.find('/', start);
    if (end == std::string::npos) end = base.size();
    parts.push_back(base.substr(start, end - start));
    start = end + 1;
  }
  for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
    if (it->empty() || *it == ".") continue;
    if (*it == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(*it);
  }
  std::string result;
  for (const std::string& p : parts) result += "/" + p;
  return result.empty() ? "/" : result;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string MapPath(const char* enginePath) {
  if (!enginePath) return {};
  std::string path = enginePath;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty()) return path;
  // Inside a scope the listings answer without a call to the system.
  const bool cached = gLookups.depth > 0;
  if (!cached && Exists(path)) return path;

  std::string out;
  size_t i = 0;
  if (path[0] == '/') {
    out = "/";
    i = 1;
  }
  // Once a component matches nothing, the ones below it cannot exist either
  // and are kept as spelled (the name of a file about to be created).
  bool resolving = true, respelled = false;
  while (i < path.size()) {
    size_t end = path.find('/', i);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(i, end - i);
    i = end + 1;
    if (component.empty()) continue;
    std::string candidate = Join(out, component);
    if (resolving && component != "." && component != ".." && !ExistsIn(out, component, candidate)) {
      std::string match;
      if (FindNoCase(out, component, &match)) {
        candidate = Join(out, match);
        respelled = true;
      } else {
        resolving = false;
      }
    }
    out = candidate;
  }
  // A path found whole as spelled is handed back as spelled, as it is when
  // the system finds it.
  if (cached && resolving && !respelled) return path;
  if (path.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

namespace {

// A relative path made absolute against the working directory, its "." parts and
// empty parts dropped and each ".." taking one part back, without asking the
// disk: where the path leads as written.
std::string LexicalPath(const std::string& root, const std::string& hostPath) {
  std::string path = Join(root, hostPath);
  std::vector<std::string> parts;
  for (size_t i = 0; i < path.size();) {
    size_t end = path.find('/', i);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(i, end - i);
    i = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (const std::string& p : parts) result += "/" + p;
  return result.empty() ? "/" : result;
}

bool Within(const std::string& inner, const std::string& outer) {
  if (outer == "/" || inner == outer) return true;
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

// What the engine changes in the tree that holds its data and save
// directories (the working directory, which the engine's own names are
// relative to) stays in that tree: a relative path that lies in it as
// written must lie in it with every link on the way resolved. The last
// component is not judged here; every change opens or names it without
// following a link there. An absolute path (the player's configuration
// directory, a place a developer typed), or one that climbs out as written,
// was chosen as such and is left to the system. False, with EPERM, when a
// link on the way leads out of the tree.
bool StaysInTree(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath[0] == '/') return true;
  const std::string root = WorkingDirectory();
  if (root.empty()) return true;
  const std::string parent = ParentOf(hostPath, nullptr);
  if (!Within(LexicalPath(root, parent), root)) return true;
  const std::string place = CachedPlace(DirKey(parent));
  // A directory that does not exist holds nothing: the change itself fails.
  if (place.empty() || Within(place, root)) return true;
  errno = EPERM;
  return false;
}

// Opens a host path for writing (flags without O_TRUNC): never through a link
// at the last component (O_NOFOLLOW refuses one, ELOOP), never through a
// directory outside the tree, and only a regular file, as OpenRegular (whose
// word on O_NONBLOCK holds here too); the file is emptied once it is known
// to be one, so nothing else is ever cut.
int OpenForWriting(const std::string& hostPath, int flags, bool truncate, struct stat* st) {
  if (!StaysInTree(hostPath)) return -1;
  int fd = open(hostPath.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  int error = RegularFileError(fd, st);
  if (!error && truncate && st->st_size > 0 && ftruncate(fd, 0) != 0) error = errno;
  if (error) {
    close(fd);
    errno = error;
    return -1;
  }
  if (truncate) st->st_size = 0;
  if (flags & O_CREAT) NoteEntry(hostPath, true);
  return fd;
}

// ---- descriptors kept from a file's write to its flush ----
// A file written to be flushed to the disk before it is put in place (a
// save's files) would be opened once more only to be flushed. Once its name
// is marked, the descriptor its write stream ends with stays open, and
// SyncFile flushes and closes that one. A mark goes with the flush, with the
// release, and with a deletion or rename of the name; the oldest kept
// descriptor is closed once too many are open (the file is then flushed
// through its name, as any other).

struct KeptFile {
  std::string key;   // DirKey of the host path
  int fd = -1;       // -1 while no write has ended there
  dev_t device = 0;  // the file the descriptor is open on
  ino_t inode = 0;
};

constexpr size_t kMaxKeptFiles = 64;
thread_local std::vector<KeptFile> gKeptFiles;
thread_local uint64_t gSyncOpens = 0;

KeptFile* FindKept(const std::string& key) {
  for (KeptFile& kept : gKeptFiles)
    if (kept.key == key) return &kept;
  return nullptr;
}

void CloseKept(KeptFile* kept) {
  if (kept->fd >= 0) close(kept->fd);
  kept->fd = -1;
}

// Drops the mark of a host path (a file deleted, or renamed from or to it).
void ReleaseKeptPath(const std::string& hostPath) {
  if (gKeptFiles.empty()) return;
  const std::string key = DirKey(hostPath);
  for (size_t i = 0; i < gKeptFiles.size(); ++i) {
    if (gKeptFiles[i].key != key) continue;
    CloseKept(&gKeptFiles[i]);
    gKeptFiles.erase(gKeptFiles.begin() + static_cast<long>(i));
    return;
  }
}

// A directory went or moved: the marked names below it may name nothing now.
void ReleaseAllKept() {
  for (KeptFile& kept : gKeptFiles) CloseKept(&kept);
  gKeptFiles.clear();
}

// ---- write streams straight on their descriptor ----
// A write-only stream passes its bytes to write(2) itself, through a buffer
// of its own: the C library would otherwise ask the system for the
// descriptor's flags and again for its block size before the first write.

constexpr size_t kWriteBufferBytes = size_t{64} << 10;

struct WriteCookie {
  int fd = -1;
  std::string keptKey;  // the mark the descriptor goes to at the close; empty for none
  dev_t device = 0;     // the file written
  ino_t inode = 0;
  std::unique_ptr<char[]> buffer;
};

ssize_t CookieWrite(void* cookie, const char* data, size_t size) {
  const int fd = static_cast<WriteCookie*>(cookie)->fd;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // A short count is the stream's error.
  return static_cast<ssize_t>(done);
}

int CookieSeek(void* cookie, off64_t* offset, int whence) {
  off64_t at = lseek64(static_cast<WriteCookie*>(cookie)->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int CookieClose(void* cookie) {
  std::unique_ptr<WriteCookie> stream(static_cast<WriteCookie*>(cookie));
  if (!stream->keptKey.empty()) {
    KeptFile* kept = FindKept(stream->keptKey);
    if (kept && kept->fd < 0) {
      kept->fd = stream->fd;
      kept->device = stream->device;
      kept->inode = stream->inode;
      return 0;
    }
  }
  return close(stream->fd);
}

// The stream of a descriptor opened for writing only; the descriptor is
// closed when no stream can be made.
FILE* WriteStream(const std::string& hostPath, int fd, const struct stat& st, const char* mode) {
  std::unique_ptr<WriteCookie> cookie(new (std::nothrow) WriteCookie);
  FILE* file = nullptr;
  if (cookie) {
    cookie->fd = fd;
    cookie->device = st.st_dev;
    cookie->inode = st.st_ino;
    const std::string key = DirKey(hostPath);
    // A descriptor kept from an earlier write of the file is done with: the
    // new one ends the file's writing now.
    if (KeptFile* kept = FindKept(key)) {
      CloseKept(kept);
      cookie->keptKey = key;
    }
    cookie->buffer.reset(new (std::nothrow) char[kWriteBufferBytes]);
    cookie_io_functions_t functions = {nullptr, CookieWrite, CookieSeek, CookieClose};
    file = fopencookie(cookie.get(), mode, functions);
  } else {
    errno = ENOMEM;
  }
  if (!file) {
    int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  WriteCookie* owned = cookie.release();
  // The stream does not free a buffer it was given; the cookie does, at the
  // close, after the stream's last use of it.
  if (owned->buffer) setvbuf(file, owned->buffer.get(), _IOFBF, kWriteBufferBytes);
  return file;
}

}  // namespace

FILE* OpenFile(const char* enginePath, const char* mode) {
  if (!enginePath || !mode || !*mode) {
    errno = EINVAL;
    return nullptr;
  }
  std::string host = MapPath(enginePath);
  bool binary = strchr(mode, 'b') != nullptr;
  bool update = strchr(mode, '+') != nullptr;
  if (mode[0] == 'r' && !binary && !update) return OpenTextForReading(host);
  int flags = 0;
  switch (mode[0]) {
    case 'r': flags = update ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT; break;
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  std::string hostMode;
  for (const char* m = mode; *m; ++m)
    if (*m != 't') hostMode += *m;
  struct stat st;
  int fd = flags == O_RDONLY ? OpenRegular(host, flags, &st) : OpenForWriting(host, flags, mode[0] == 'w', &st);
  if (fd < 0) return nullptr;
  if (!update && mode[0] != 'r') return WriteStream(host, fd, st, hostMode.c_str());
  FILE* file = fdopen(fd, hostMode.c_str());
  if (!file) {
    int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

FILE* OpenTextBytes(const char* enginePath) {
  if (!enginePath) {
    errno = EINVAL;
    return nullptr;
  }
  struct stat st;
  int fd = OpenTextFile(MapPath(enginePath), &st);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

bool FileReader::Open(const char* enginePath) {
  Close();
  if (!enginePath || !*enginePath) {
    errno = EINVAL;
    return false;
  }
  struct stat st;
  fd_ = OpenRegular(MapPath(enginePath), O_RDONLY, &st);
  if (fd_ < 0) return false;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

long FileReader::Read(void* buffer, size_t n) {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  for (;;) {
    ssize_t got = read(fd_, buffer, n);
    if (got < 0 && errno == EINTR) continue;
    return static_cast<long>(got);
  }
}

void FileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  size_ = 0;
}

EntryKind GetEntryKind(const char* enginePath) {
  if (!enginePath || !*enginePath) return EntryKind::kMissing;
  struct stat st;
  if (lstat(MapPath(enginePath).c_str(), &st) != 0) return EntryKind::kMissing;
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  if (S_ISLNK(st.st_mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

bool FileExists(const char* enginePath) {
  if (!enginePath || !*enginePath) return false;
  return Exists(MapPath(enginePath));
}

bool IsDirectory(const char* enginePath) {
  if (!enginePath || !*enginePath) return false;
  struct stat st;
  return stat(MapPath(enginePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(const char* enginePath) {
  if (!enginePath || !*enginePath) return false;
  struct stat st;
  return lstat(MapPath(enginePath).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CopyFile(const char* source, const char* destination) {
  if (!source || !destination || !*source || !*destination) {
    errno = EINVAL;
    return false;
  }
  std::string from = MapPath(source), to = MapPath(destination);
  struct stat inStat;
  int in = OpenRegular(from, O_RDONLY, &inStat);
  if (in < 0) return false;
  // Copying a file onto itself would truncate it before it is read.
  struct stat outStat;
  if (stat(to.c_str(), &outStat) == 0 && SameFile(inStat, outStat)) {
    close(in);
    errno = EINVAL;
    return false;
  }
  int out = OpenForWriting(to, O_WRONLY | O_CREAT, true, &outStat);
  if (out < 0) {
    int error = errno;
    close(in);
    errno = error;
    return false;
  }
  char block[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, block, sizeof(block));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, block + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  int error = errno;
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) errno = error;
  return ok;
}

bool DeleteFile(const char* path) {
  if (!path || !*path) {
    errno = EINVAL;
    return false;
  }
  std::string host = MapPath(path);
  if (!StaysInTree(host) || unlink(host.c_str()) != 0) return false;
  ReleaseKeptPath(host);
  NoteEntry(host, false);
  return true;
}

namespace {

// Renames within the tree, and keeps the scope's listings true: a file leaves
// one listing for another; a directory that moves takes every path below it
// along, so nothing known about directories holds any longer.
bool RenameEntry(const std::string& from, const std::string& to, const struct stat& fromStat) {
  if (!StaysInTree(from) || !StaysInTree(to)) return false;
  if (rename(from.c_str(), to.c_str()) != 0) return false;
  if (S_ISDIR(fromStat.st_mode)) {
    ReleaseAllKept();
  } else {
    ReleaseKeptPath(from);
    ReleaseKeptPath(to);
  }
  if (!gLookups.depth) return true;
  if (S_ISDIR(fromStat.st_mode)) {
    ForgetDirectories();
  } else {
    NoteEntry(from, false);
    NoteEntry(to, true);
  }
  return true;
}

}  // namespace

bool MoveFile(const char* oldName, const char* newName) {
  if (!oldName || !newName || !*oldName || !*newName) {
    errno = EINVAL;
    return false;
  }
  std::string from = MapPath(oldName), to = MapPath(newName);
  struct stat fromStat, toStat;
  if (lstat(from.c_str(), &fromStat) != 0) return false;
  if (lstat(to.c_str(), &toStat) == 0) {
    // An existing destination is never replaced; it may only be the source
    // itself under another letter case, which renames it to the new spelling.
    if (!SameFile(fromStat, toStat)) {
      errno = EEXIST;
      return false;
    }
    std::string spelled = newName;
    std::replace(spelled.begin(), spelled.end(), '\\', '/');
    while (!spelled.empty() && spelled.back() == '/') spelled.pop_back();
    size_t slash = spelled.rfind('/');
    std::string last = slash == std::string::npos ? spelled : spelled.substr(slash + 1);
    while (!to.empty() && to.back() == '/') to.pop_back();
    size_t toSlash = to.rfind('/');
    to = toSlash == std::string::npos ? last : to.substr(0, toSlash + 1) + last;
  }
  return RenameEntry(from, to, fromStat);
}

bool ReplaceFile(const char* oldName, const char* newName) {
  if (!oldName || !newName || !*oldName || !*newName) {
    errno = EINVAL;
    return false;
  }
  std::string from = MapPath(oldName), to = MapPath(newName);
  struct stat fromStat, toStat;
  if (lstat(from.c_str(), &fromStat) != 0) return false;
  // A directory standing where the file belongs is never replaced, nor does
  // a directory replace a file.
  if (lstat(to.c_str(), &toStat) == 0 && (S_ISDIR(toStat.st_mode) != S_ISDIR(fromStat.st_mode))) {
    errno = S_ISDIR(toStat.st_mode) ? EISDIR : ENOTDIR;
    return false;
  }
  return RenameEntry(from, to, fromStat);
}

bool CreateDirectory(const char* path) {
  if (!path || !*path) {
    errno = EINVAL;
    return false;
  }
  std::string host = MapPath(path);
  if (!StaysInTree(host) || mkdir(host.c_str(), 0777) != 0) return false;
  NoteEntry(host, true);
  return true;
}

bool RemoveDirectory(const char* path) {
  if (!path || !*path) {
    errno = EINVAL;
    return false;
  }
  std::string host = MapPath(path);
  if (!StaysInTree(host) || rmdir(host.c_str()) != 0) return false;
  ReleaseAllKept();
  if (gLookups.depth) ForgetDirectories();
  return true;
}

bool ListDirectory(const char* directory, const char* pattern, std::vector<DirEntry>* entries, bool sizes) {
  if (!directory || !*directory || !entries) {
    errno = EINVAL;
    return false;
  }
  entries->clear();
  std::string host = MapPath(directory);
  DIR* dir = opendir(host.c_str());
  if (!dir) return false;
  const char* match = pattern && *pattern ? pattern : "*";
  // Inside a scope the names read here serve the look-ups that follow.
  ++gListingReads;
  Listing* keep = nullptr;
  Listing fresh;
  if (gLookups.depth && !gLookups.listings.count(DirKey(host))) keep = &fresh;
  while (struct dirent* e = readdir(dir)) {
    if (keep) AddName(keep, e->d_name);
    // An engine path cannot name an entry whose name holds a backslash (it
    // would read as a separator), so such entries are not listed at all.
    if (strchr(e->d_name, '\\')) continue;
    if (!MatchPattern(match, e->d_name)) continue;
    DirEntry entry;
    entry.name = e->d_name;
    // The listing tells most entries' kind with their names; the disk is
    // asked only for a size, for where a link leads, and on a file system
    // that does not tell the kind.
    const unsigned char type = gListedTypesUnknown ? static_cast<unsigned char>(DT_UNKNOWN) : e->d_type;
    const bool known = type == DT_DIR || (type == DT_REG ? !sizes : type != DT_UNKNOWN && type != DT_LNK);
    if (known) {
      entry.isDirectory = type == DT_DIR;
    } else {
      std::string full = Join(host, entry.name);
      struct stat st;
      if (lstat(full.c_str(), &st) == 0) {
        entry.isSymbolicLink = S_ISLNK(st.st_mode);
        if (entry.isSymbolicLink && stat(full.c_str(), &st) != 0) st.st_mode = S_IFLNK;
        entry.isDirectory = S_ISDIR(st.st_mode);
        entry.size = sizes && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
      }
    }
    entries->push_back(std::move(entry));
  }
  if (keep) {
    fresh.place = PlaceOfDescriptor(dirfd(dir));
    gLookups.listings.emplace(DirKey(host), std::move(fresh));
  }
  closedir(dir);
  // The order of a listing is fixed ("." and ".." first, then names without
  // regard to case) so that archives of one directory are byte-identical.
  std::sort(entries->begin(), entries->end(), [](const DirEntry& a, const DirEntry& b) {
    bool aDots = a.name == "." || a.name == "..", bDots = b.name == "." || b.name == "..";
    if (aDots != bDots) return aDots;
    int c = CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return true;
}

bool IsPathInside(const char* path, const char* directory) {
  if (!path || !directory || !*path || !*directory) return false;
  std::string inner = CanonicalPath(MapPath(path)), outer = CanonicalPath(MapPath(directory));
  if (inner.empty() || outer.empty()) return false;
  if (inner == outer || outer == "/") return true;
  return inner.compare(0, outer.size(), outer) == 0 && inner.size() > outer.size() && inner[outer.size()] == '/';
}

std::string RealPath(const char* enginePath) {
  if (!enginePath || !*enginePath) return {};
  char resolved[PATH_MAX];
  if (!realpath(MapPath(enginePath).c_str(), resolved)) return {};
  return resolved;
}

bool IsRegularFile(const char* enginePath) {
  if (!enginePath || !*enginePath) return false;
  struct stat st;
  return stat(MapPath(enginePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string UserConfigDir() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  return {};
}

// ---- bulk reading of a stream's buffer ----
// The get area of a glibc stream is [_IO_read_ptr, _IO_read_end): the bytes
// getc hands out one by one. Refilling goes through getc itself, and the byte
// it took is stepped back at once (always possible right after a refill).

bool PeekStreamBuffer(FILE* stream, const char** begin, const char** end) {
  if (stream->_IO_read_ptr >= stream->_IO_read_end) {
    int c = getc_unlocked(stream);
    if (c == EOF) return false;
    ungetc(c, stream);
  }
  *begin = stream->_IO_read_ptr;
  *end = stream->_IO_read_end;
  return true;
}

void SkipStreamBuffer(FILE* stream, size_t n) { stream->_IO_read_ptr += n; }

StreamWindow RefillStreamWindow(FILE* stream, size_t taken) noexcept {
  stream->_IO_read_ptr += taken;
  StreamWindow window;
  if (!PeekStreamBuffer(stream, &window.begin, &window.end)) window.begin = window.end = nullptr;
  return window;
}

bool IsStreamAtEnd(FILE* stream) { return feof_unlocked(stream) != 0; }

// ---- the look-up scope ----

LookupScope::LookupScope() { ++gLookups.depth; }

LookupScope::~LookupScope() {
  if (--gLookups.depth == 0) {
    ForgetDirectories();
    gLookups.root.clear();
  }
}

uint64_t DirectoryListingReads() { return gListingReads; }

void SetListedTypesUnknown(bool unknown) { gListedTypesUnknown = unknown; }

// ---- the descriptors kept for a flush ----

void KeepForSync(const char* enginePath) {
  if (!enginePath || !*enginePath) return;
  const std::string key = DirKey(MapPath(enginePath));
  if (FindKept(key)) return;
  if (gKeptFiles.size() >= kMaxKeptFiles) {
    CloseKept(&gKeptFiles.front());
    gKeptFiles.erase(gKeptFiles.begin());
  }
  gKeptFiles.push_back(KeptFile{key, -1});
}

void ReleaseKept(const char* enginePath) {
  if (enginePath && *enginePath && !gKeptFiles.empty()) ReleaseKeptPath(MapPath(enginePath));
}

uint64_t FileSyncOpens() { return gSyncOpens; }

namespace internal {

int TakeKeptFile(const std::string& hostPath, const struct stat* named) {
  if (gKeptFiles.empty()) return -1;
  const std::string key = DirKey(hostPath);
  for (size_t i = 0; i < gKeptFiles.size(); ++i) {
    if (gKeptFiles[i].key != key) continue;
    KeptFile kept = gKeptFiles[i];
    gKeptFiles.erase(gKeptFiles.begin() + static_cast<long>(i));
    if (kept.fd >= 0 && named && S_ISREG(named->st_mode) && named->st_dev == kept.device && named->st_ino == kept.inode)
      return kept.fd;
    CloseKept(&kept);
    return -1;
  }
  return -1;
}

bool IsKept(const std::string& hostPath) { return !gKeptFiles.empty() && FindKept(DirKey(hostPath)); }

void CountSyncOpen() { ++gSyncOpens; }

void ReleaseKeptFiles() { ReleaseAllKept(); }

}  // namespace internal

bool WriteStaysInTree(const char* enginePath) {
  if (!enginePath || !*enginePath) return true;
  std::string host = MapPath(enginePath);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return StaysInTree(Join(host, "x"));
}

// ---- errors: the thread's errno is the system's last-error code ----

int GetLastError() { return errno; }

void SetLastError(int code) { errno = code; }

bool FormatSystemError(int code, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  char text[256];
  const char* message = strerror_r(code, text, sizeof(text));
  if (!message) return false;
  snprintf(buffer, size, "%s", message);
  return true;
}

}  // namespace win
