// The resolvers of names that come from data and saves: data-directory files and save directories.
#include "framework/files/data_path.h"

#include <cstdio>
#include <cstring>

namespace {

int Fail(char* out, size_t outSize) {
  if (out && outSize) out[0] = 0;
  return 0;
}

int Fits(char* out, size_t outSize, int written) {
  if (written < 0 || static_cast<size_t>(written) >= outSize) return Fail(out, outSize);
  return 1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A name joined to "DATA%d\" whose result stays inside the root that holds
// the data and save directories: relative, without a drive, and never
// climbing above that root. A ".." part climbs one level; starting one level
// below the root (in the data directory), the walk may come back up to the
// root but never past it, so data sets can share files beside them.
bool StaysInRoot(const char* name) {
  if (!*name || *name == '\\' || *name == '/') return false;
  if (IsLetter(name[0]) && name[1] == ':') return false;
  if (strchr(name, ':')) return false;  // a drive anywhere, or a stream of a file
  int depth = 1;
  const char* part = name;
  for (;;) {
    size_t length = strcspn(part, "\\/");
    if (length == 2 && part[0] == '.' && part[1] == '.') {
      if (--depth < 0) return false;
    } else if (length > 0 && !(length == 1 && part[0] == '.')) {
      ++depth;
    }
    if (!part[length]) return true;
    part += length + 1;
  }
}

// A name below a given directory: relative, without a drive, and without any
// ".." part.
bool StaysInside(const char* name) {
  if (!*name || *name == '\\' || *name == '/') return false;
  if (IsLetter(name[0]) && name[1] == ':') return false;
  if (strchr(name, ':')) return false;  // a drive anywhere, or a stream of a file
  const char* part = name;
  for (;;) {
    size_t length = strcspn(part, "\\/");
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    if (!part[length]) return true;
    part += length + 1;
  }
}

}  // namespace

int IsPlainFileName(const char* name) {
  if (!name) return 0;
  size_t length = strlen(name);
  if (length < 1 || length > 255) return 0;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  for (const char* c = name; *c; ++c) {
    unsigned char u = static_cast<unsigned char>(*c);
    if (u < 32 || u == 127 || *c == '/' || *c == '\\' || *c == ':') return 0;
  }
  return 1;
}

int BuildDataPath(char* out, size_t outSize, int dataSet, const char* name) {
  if (!out || outSize == 0) return 0;
  if (!name || !StaysInRoot(name)) return Fail(out, outSize);
  return Fits(out, outSize, snprintf(out, outSize, "DATA%d\\%s", dataSet, name));
}

int BuildDirPath(char* out, size_t outSize, const char* directory, const char* name) {
  if (!out || outSize == 0) return 0;
  if (!directory || !name || !StaysInside(name)) return Fail(out, outSize);
  return Fits(out, outSize, snprintf(out, outSize, "%s\\%s", directory, name));
}

int BuildSavePath(char* out, size_t outSize, const char* saveName) {
  if (!out || outSize == 0) return 0;
  if (!IsPlainFileName(saveName)) return Fail(out, outSize);
  return Fits(out, outSize, snprintf(out, outSize, "save\\%s", saveName));
}

int BuildCurrentSaveDir(char* out, size_t outSize, int dataSet) {
  if (!out || outSize == 0) return 0;
  return Fits(out, outSize, snprintf(out, outSize, "save\\Default%d", dataSet));
}

int BuildCurrentSavePath(char* out, size_t outSize, int dataSet, const char* fileName) {
  if (!out || outSize == 0) return 0;
  if (!IsPlainFileName(fileName)) return Fail(out, outSize);
  return Fits(out, outSize, snprintf(out, outSize, "save\\Default%d\\%s", dataSet, fileName));
}
