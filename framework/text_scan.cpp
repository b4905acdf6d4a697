// Bounded scanning of data-file text on an open file: words, runs up to stop characters, blanks, numbers.
#include "framework/text_scan.h"

#include <cstring>
#include <limits>

#include "platform/win.h"

// The scanners work on the stream's buffered bytes a run at a time rather
// than a locked character at a time; what they leave unread is exactly what
// getc would return next.

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// As a lambda the test is inlined into the scanning loops.
constexpr auto kIsSpace = [](unsigned char c) { return IsSpace(c); };

// A window on the stream's buffered bytes for one scan: the bytes it takes
// are given back to the stream in one step, when the window is refilled and
// when the scan ends.
class Cursor {
 public:
  explicit Cursor(FILE* file) : file_(file) { Fill(); }
  ~Cursor() { Commit(); }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // The next character, left unread; EOF at the end.
  int Peek() { return p_ < end_ || Refill() ? static_cast<unsigned char>(*p_) : EOF; }
  void Take() { ++p_; }

  // Takes characters while `take` accepts them, handing each run to `use`;
  // returns the number taken. The character that stops the run stays unread.
  template <typename Take, typename Use>
  size_t TakeWhile(Take take, Use use) {
    size_t total = 0;
    while (p_ < end_ || Refill()) {
      const char* run = p_;
      while (p_ < end_ && take(static_cast<unsigned char>(*p_))) ++p_;
      size_t n = static_cast<size_t>(p_ - run);
      use(run, n);
      total += n;
      if (p_ < end_) break;
    }
    return total;
  }
  template <typename Take>
  size_t SkipWhile(Take take) {
    return TakeWhile(take, [](const char*, size_t) {});
  }
  // Collects what `take` accepts into out (at most size - 1 characters, the
  // rest dropped), terminated; returns the number taken.
  template <typename Take>
  size_t Collect(char* out, size_t size, Take take) {
    size_t stored = 0;
    size_t length = TakeWhile(take, [&](const char* run, size_t n) {
      size_t room = size ? size - 1 - stored : 0;
      size_t copy = n < room ? n : room;
      memcpy(out + stored, run, copy);
      stored += copy;
    });
    if (size) out[stored] = 0;
    return length;
  }
  // Takes everything up to and including the next line break; false when the
  // end of the file came first.
  bool SkipLine() {
    while (p_ < end_ || Refill()) {
      const char* lf = static_cast<const char*>(memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
      if (lf) {
        p_ = lf + 1;
        return true;
      }
      p_ = end_;
    }
    return false;
  }

 private:
  void Fill() {
    if (!win::PeekStreamBuffer(file_, &begin_, &end_)) begin_ = end_ = nullptr;
    p_ = begin_;
  }
  void Commit() {
    if (p_ != begin_) win::SkipStreamBuffer(file_, static_cast<size_t>(p_ - begin_));
    begin_ = p_;
  }
  bool Refill() {
    Commit();
    Fill();
    return p_ < end_;
  }

  FILE* file_;
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  const char* p_ = nullptr;
};

int64_t Accumulate(int64_t value, int digit, bool negative) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (negative) return value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
  return value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
}

}  // namespace

int ScanToken(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  Cursor in(file);
  in.SkipWhile(kIsSpace);
  if (in.Peek() == EOF) return kScanEnd;
  in.Collect(out, size, [](unsigned char c) { return !IsSpace(c); });
  return 1;
}

int ScanUntil(FILE* file, const char* stops, char* out, size_t size) {
  if (size) out[0] = 0;
  Cursor in(file);
  if (in.Peek() == EOF) return kScanEnd;
  size_t length = stops[0] && !stops[1]
                      ? in.Collect(out, size, [stop = static_cast<unsigned char>(stops[0])](unsigned char c) { return c != stop; })
                      : in.Collect(out, size, [stops](unsigned char c) { return c == 0 || !strchr(stops, c); });
  return length ? 1 : 0;
}

namespace {

int WordAfterBlanks(Cursor& in, char* out, size_t size) {
  in.SkipWhile([](unsigned char c) { return c == ' '; });
  if (in.Peek() == EOF) return kScanEnd;
  return in.Collect(out, size, [](unsigned char c) { return c != ' ' && c != '\n'; }) ? 1 : 0;
}

}  // namespace

int ScanBlankWord(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  Cursor in(file);
  int c = in.Peek();
  if (c == EOF) return kScanEnd;
  if (c != ' ') return 0;
  return WordAfterBlanks(in, out, size);
}

int ScanWordSkipBlanks(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  Cursor in(file);
  return WordAfterBlanks(in, out, size);
}

int SkipRestOfLine(FILE* file) {
  Cursor in(file);
  return in.SkipLine() ? 1 : 0;
}

int ScanNumber(FILE* file, int64_t* value) {
  Cursor in(file);
  in.SkipWhile(kIsSpace);
  int c = in.Peek();
  if (c == EOF) return kScanEnd;
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    in.Take();
    c = in.Peek();
  }
  if (c < '0' || c > '9') return 0;
  int64_t result = 0;
  in.SkipWhile([&](unsigned char d) {
    if (d < '0' || d > '9') return false;
    result = Accumulate(result, d - '0', negative);
    return true;
  });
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
