// File utilities: the checked open, existence and length, paths, extensions, raw 32-bit values, missing-file copy.
#include "framework/files/file_utils.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "framework/files/dir_iterator.h"
#include "framework/files/os_files.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

// A text file refused for its size says why; the loader's own message follows.
FILE* ReportTooLarge(FILE* file, const char* name) {
  // errno only has meaning after a failed open, so the file is tested first. Callers pass the
  // result of the open straight in, before another call can change errno.
  if (!file && errno == EFBIG)
    PrintMessage("ERROR: File too large (over %u MB): %s", static_cast<unsigned>(win::kMaxTextFileBytes >> 20), name);
  return file;
}

}  // namespace

FILE* CheckedFOpen(const char* name, const char* mode) {
  if (!name || !*name || !mode) return nullptr;
  FILE* file = win::OpenFile(name, mode);
  // Only a plain text read can be refused for its size: "r" gets the message, while "rb", "r+" and
  // "w" do not.
  if (mode[0] == 'r' && !strchr(mode, 'b') && !strchr(mode, '+')) ReportTooLarge(file, name);
  return file;
}

FILE* CheckedFOpenTextBytes(const char* name) {
  if (!name || !*name) return nullptr;
  return ReportTooLarge(win::OpenTextBytes(name), name);
}

int CheckedFClose(FILE* file) {
  if (!file) return 0;
  bool ok = fflush(file) == 0;
  // The error flag remembers a write that failed earlier, even if the flush now succeeds. It has
  // to be read before fclose, after which the stream may not be touched.
  if (ferror(file)) ok = false;
  if (fclose(file) != 0) ok = false;
  return ok ? 1 : 0;
}

int FileExists(const char* path) { return win::FileExists(path) ? 1 : 0; }

int GetFileLength(uint32_t* length, const char* name) {
  FILE* file = CheckedFOpen(name, "rb");
  if (!file) return 0;
  int result = 0;
  if (fseeko(file, 0, SEEK_END) == 0) {
    off_t end = ftello(file);
    // The range is checked before the cast, which would otherwise cut a longer length down to its
    // low 32 bits. With a null length the call only tells whether the file can be measured.
    if (end >= 0 && static_cast<uint64_t>(end) <= UINT32_MAX) {
      if (length) *length = static_cast<uint32_t>(end);
      result = 1;
    }
  }
  fclose(file);
  return result;
}

int BuildFilePath(char* out, const char* name, const char* directory, size_t outSize) {
  if (!out || !name || !directory || outSize == 0) return 0;
  int written =
      strchr(name, '\\') ? snprintf(out, outSize, "%s", name) : snprintf(out, outSize, "%s\\%s", directory, name);
  // snprintf returns the length the whole path needs without its terminator, so a result equal to
  // outSize is already too long: with outSize 8, seven characters fit and eight are refused.
  if (written < 0 || static_cast<size_t>(written) >= outSize) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

const char* GetFileExtension(const char* name) {
  if (!name) return nullptr;
  // The result points into name itself and lives only as long as name does. "a.b.txt" gives "txt",
  // and "a." gives an empty text, not null.
  const char* dot = strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

void StripExtension(char* out, const char* name, int max) {
  if (!out || max < 1) return;
  if (!name) {
    out[0] = 0;
    return;
  }
  const char* dot = strrchr(name, '.');
  size_t length = dot ? static_cast<size_t>(dot - name) : strlen(name);
  // One byte is kept for the terminator: "castle.map" with max 4 becomes "cas". The test for max
  // below 1 above keeps max - 1 from turning into a huge size in the cast.
  if (length > static_cast<size_t>(max - 1)) length = static_cast<size_t>(max - 1);
  memcpy(out, name, length);
  out[length] = 0;
}

int WriteDWord(FILE* file, uint32_t value) {
  if (!file) return 0;
  // Shifting fixes the byte order whatever the machine's own is: 0x12345678 is written as 78 56 34
  // 12, and ReadDWord puts it together the same way.
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)};
  return fwrite(bytes, 1, 4, file) == 4 ? 1 : 0;
}

int ReadDWord(FILE* file, uint32_t* value) {
  if (!file) return 0;
  uint8_t bytes[4];
  // A short read leaves the target untouched. A null target still consumes the four bytes.
  if (fread(bytes, 1, 4, file) != 4) return 0;
  if (value)
    *value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
             (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return 1;
}

int CopyMissingDirFiles(const char* source, const char* destination) {
  if (!source || !destination || !FileExists(source) || !FileExists(destination)) return 0;
  CDirIterator files;
  if (!files.Open(source)) return 0;
  while (const char* name = files.NextFile()) {
    std::string from = std::string(source) + "\\" + name, to = std::string(destination) + "\\" + name;
    // Anything of that name counts as present, even a directory. Files copied before a failure
    // stay, so a repeated call passes over them.
    if (FileExists(to.c_str())) continue;
    if (!ACopyFile(from.c_str(), to.c_str())) return 0;
  }
  return 1;
}
