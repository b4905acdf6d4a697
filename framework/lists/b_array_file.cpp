// The byte image file of CBArray: three header lines, then the raw cells.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/files/file_utils.h"
#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"

namespace {

constexpr const char* kMagic = "QUORVELDAN1987";

// The words of the header ("QUORVELDAN1987", "<Data>") are short; a word of
// more than this many characters is no header word, and reading stops there
// (the bytes of a huge file or an endless stream are never walked for it).
constexpr size_t kHeaderWordLimit = 64;

// A whitespace-delimited word, as a scanf "%s" reads it: the delimiter after
// the word is left unread. A word longer than the limit is reported as too
// long after its first kHeaderWordLimit characters; the rest stays unread.
bool ReadWord(FILE* file, char* buffer, bool* tooLong) {
  int ch;
  do {
    ch = std::getc(file);
  } while (ch != EOF && std::isspace(ch));
  if (ch == EOF) return false;
  size_t n = 0;
  *tooLong = false;
  while (ch != EOF && !std::isspace(ch)) {
    if (n == kHeaderWordLimit) {
      *tooLong = true;
      break;
    }
    buffer[n++] = static_cast<char>(ch);
    ch = std::getc(file);
  }
  if (ch != EOF) std::ungetc(ch, file);
  buffer[n] = '\0';
  return true;
}

void SkipLine(FILE* file) {
  int ch;
  do {
    ch = std::getc(file);
  } while (ch != EOF && ch != '\n');
}

// An unsigned decimal number after optional whitespace ("%u"); values that do
// not fit 32 bits saturate, so the caller's range checks refuse them.
bool ReadUnsigned(FILE* file, uint64_t* value) {
  int ch;
  do {
    ch = std::getc(file);
  } while (ch != EOF && std::isspace(ch));
  bool negative = false;
  if (ch == '+' || ch == '-') {
    negative = ch == '-';
    ch = std::getc(file);
  }
  if (ch == EOF || !std::isdigit(ch)) {
    if (ch != EOF) std::ungetc(ch, file);
    return false;
  }
  uint64_t v = 0;
  while (ch != EOF && std::isdigit(ch)) {
    if (v <= UINT32_MAX) v = v * 10 + static_cast<uint64_t>(ch - '0');
    ch = std::getc(file);
  }
  if (ch != EOF) std::ungetc(ch, file);
  // "-5" is read as a huge value, as the C library's %u would; refused later.
  *value = negative && v != 0 ? UINT64_MAX : v;
  return true;
}

int64_t FileLength(FILE* file) {
  long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end;
}

}  // namespace

int CBArray::Save(const char* path) const {
  const uint64_t size = GetByteSize();
  if (!data || size == 0) {
    ASetLastError("CBArray::Save: Failed to save byte data");
    return 0;
  }
  FILE* file = CheckedFOpen(path, "wb");
  if (!file) {
    ASetLastError("CBArray::Save: Failed to open file \"%s\"", path ? path : "");
    return 0;
  }
  int result = 0;
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (std::fprintf(file, "%s B1 V1\n", kMagic) < 0) {
    ASetLastError("CBArray::Save: Failed to save file type header");
  } else if (std::fprintf(file, "%u %u %u\n<Data>\n", static_cast<unsigned>(height), static_cast<unsigned>(width),
                          static_cast<unsigned>(depth)) < 0) {
    ASetLastError("CBArray::Save: Failed to save data header");
  } else if (std::fwrite(data, static_cast<size_t>(depth), cells, file) < cells) {
    ASetLastError("CBArray::Save: Failed to save byte data");
  } else {
    result = 1;
  }
  // Buffered bytes reach the disk at the close; a failure there (a full
  // disk) means the data was not saved.
  if (!CheckedFClose(file) && result) {
    ASetLastError("CBArray::Save: Failed to save byte data");
    result = 0;
  }
  return result;
}

int CBArray::Load(const char* path) {
  if (!path || !*path) {
    ASetLastError("CBArray::Load: Empty string invalid file name");
    return 0;
  }
  FILE* file = CheckedFOpen(path, "rb");
  if (!file) {
    ASetLastError("CBArray::Load: Failed to open file \"%s\"", path);
    return 0;
  }
  auto fail = [file](const char* text) {
    ASetLastError("CBArray::Load: %s", text);
    std::fclose(file);
    return 0;
  };

  char word[kHeaderWordLimit + 1];
  bool tooLong = false;
  if (!ReadWord(file, word, &tooLong)) return fail("Failed to load file type header");
  if (tooLong || std::strcmp(word, kMagic) != 0) return fail("Incorrect header");
  SkipLine(file);  // the type and version words are not examined

  uint64_t h = 0, w = 0, d = 0;
  if (!ReadUnsigned(file, &h) || !ReadUnsigned(file, &w) || !ReadUnsigned(file, &d))
    return fail("Failed to load data header");
  // The fields are signed 32-bit and a zero dimension has no cells.
  if (h == 0 || w == 0 || d == 0 || h > INT32_MAX || w > INT32_MAX || d > INT32_MAX)
    return fail("Failed to load data header");
  const uint64_t size = ByteSize(static_cast<int64_t>(w), static_cast<int64_t>(h), static_cast<int64_t>(d));
  if (size == 0) return fail("Failed to resize memory");
  // A header that promises more bytes than the file holds is refused before
  // anything is allocated for it.
  const int64_t length = FileLength(file);
  if (length < 0 || size > static_cast<uint64_t>(length)) return fail("Failed to load byte data");

  if (!data || GetByteSize() != size) {
    uint8_t* fresh = new (std::nothrow) uint8_t[size];
    if (!fresh) return fail("Failed to resize memory");
    delete[] data;
    data = fresh;
  }
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  depth = static_cast<int32_t>(d);

  // Short words before the tag are passed over; a word too long to be one
  // means the header is not a byte image's.
  for (;;) {
    if (!ReadWord(file, word, &tooLong) || tooLong) return fail("Failed to find data tag");
    if (std::strcmp(word, "<Data>") == 0) break;
  }
  std::getc(file);  // the line feed after the tag
  const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (std::fread(data, static_cast<size_t>(d), cells, file) < cells) return fail("Failed to load byte data");
  std::fclose(file);
  return 1;
}
