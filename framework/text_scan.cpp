// Bounded scanning of data-file text on an open file: words, runs up to stop characters, blanks, numbers.
#include "framework/text_scan.h"

#include <cstring>
#include <limits>

namespace {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int Get(FILE* file) { return getc_unlocked(file); }

void Unget(int c, FILE* file) {
  if (c != EOF) ungetc(c, file);
}

// Skips white space; the first other character (or EOF) is returned, unread.
int SkipSpace(FILE* file) {
  int c;
  do c = Get(file);
  while (c != EOF && IsSpace(c));
  return c;
}

// Collects characters starting with `first` while `keep` accepts them;
// the character that stops the run is left unread.
template <typename Keep>
size_t Collect(FILE* file, int first, char* out, size_t size, Keep keep) {
  size_t length = 0, stored = 0;
  int c = first;
  while (c != EOF && keep(c)) {
    if (stored + 1 < size) out[stored++] = static_cast<char>(c);
    ++length;
    c = Get(file);
  }
  Unget(c, file);
  if (size) out[stored] = 0;
  return length;
}

int64_t Accumulate(int64_t value, int digit, bool negative) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (negative) return value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
  return value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
}

}  // namespace

int ScanToken(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  int c = SkipSpace(file);
  if (c == EOF) return kScanEnd;
  Collect(file, c, out, size, [](int ch) { return !IsSpace(ch); });
  return 1;
}

int ScanUntil(FILE* file, const char* stops, char* out, size_t size) {
  if (size) out[0] = 0;
  int c = Get(file);
  if (c == EOF) return kScanEnd;
  return Collect(file, c, out, size, [stops](int ch) { return strchr(stops, ch) == nullptr; }) ? 1 : 0;
}

int ScanBlankWord(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  int c = Get(file);
  if (c == EOF) return kScanEnd;
  if (c != ' ') {
    Unget(c, file);
    return 0;
  }
  return ScanWordSkipBlanks(file, out, size);
}

int ScanWordSkipBlanks(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  int c;
  do c = Get(file);
  while (c == ' ');
  if (c == EOF) return kScanEnd;
  return Collect(file, c, out, size, [](int ch) { return ch != ' ' && ch != '\n'; }) ? 1 : 0;
}

int SkipRestOfLine(FILE* file) {
  for (int c; (c = Get(file)) != EOF;)
    if (c == '\n') return 1;
  return 0;
}

int ScanNumber(FILE* file, int64_t* value) {
  int c = SkipSpace(file);
  if (c == EOF) return kScanEnd;
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = Get(file);
  }
  if (c == EOF || c < '0' || c > '9') {
    Unget(c, file);
    return 0;
  }
  int64_t result = 0;
  while (c >= '0' && c <= '9') {
    result = Accumulate(result, c - '0', negative);
    c = Get(file);
  }
  Unget(c, file);
  if (value) *value = result;
  return 1;
}

int64_t ParseDecimal(const char* text) {
  if (!text) return 0;
  while (IsSpace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t result = 0;
  for (; *text >= '0' && *text <= '9'; ++text) result = Accumulate(result, *text - '0', negative);
  return result;
}

int32_t ToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

uint16_t ToU16(int64_t value) { return static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFF); }

int16_t ToS16(int64_t value) { return static_cast<int16_t>(ToU16(value)); }
