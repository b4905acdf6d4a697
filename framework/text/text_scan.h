// Bounded scanning of data-file text on an open file: words, runs up to stop characters, blanks, numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/stream_cursor.h"

// These read as the matching scanf conversions would, but never store more
// than size - 1 characters: the rest of an over-long word or run is read and
// dropped. Results: kScanEnd when the input ended before anything was read,
// 0 when nothing matched (nothing consumed but skipped blanks), 1 when read.
//
// A data file is read a few characters per call, so the scanners are inline:
// the loaders' loops and the reader run them over the stream's buffer with
// plain pointers (win::StreamCursor) and no call between them and the bytes.
constexpr int kScanEnd = -1;

namespace text_scan {

// The pieces the scanners below are made of.

inline bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// As a lambda the test is inlined into the scanning loops.
inline constexpr auto kIsSpace = [](unsigned char c) { return IsSpace(c); };

// Takes characters while `take` accepts them; the one that stops the run
// stays unread.
template <typename Take>
[[gnu::always_inline]] inline void SkipWhile(win::StreamCursor& in, Take take) {
  do {
    const char* p = in.Position();
    const char* const end = in.End();
    while (p < end && take(static_cast<unsigned char>(*p))) ++p;
    in.TakeTo(p);
    if (p < end) return;
  } while (in.Refill());
}

// The same, storing what it takes into out (at most size - 1 characters, the
// rest dropped), terminated; returns how many it took.
template <typename Take>
[[gnu::always_inline]] inline size_t Collect(win::StreamCursor& in, char* out, size_t size, Take take) {
  const size_t room = size ? size - 1 : 0;
  size_t stored = 0, total = 0;
  do {
    const char* const start = in.Position();
    const char* const end = in.End();
    const char* p = start;
    while (p < end) {
      const char c = *p;
      if (!take(static_cast<unsigned char>(c))) break;
      if (stored < room) out[stored++] = c;
      ++p;
    }
    total += static_cast<size_t>(p - start);
    in.TakeTo(p);
    if (p < end) break;
  } while (in.Refill());
  if (size) out[stored] = 0;
  return total;
}

// Everything up to the first `stop` (left unread), stored as Collect does;
// rests of lines are long enough to go by memchr and memcpy.
[[gnu::always_inline]] inline size_t CollectUntil(win::StreamCursor& in, char stop, char* out, size_t size) {
  const size_t room = size ? size - 1 : 0;
  size_t stored = 0, total = 0;
  do {
    const char* const start = in.Position();
    const size_t available = static_cast<size_t>(in.End() - start);
    const char* found = static_cast<const char*>(memchr(start, stop, available));
    const size_t n = found ? static_cast<size_t>(found - start) : available;
    const size_t copy = n < room - stored ? n : room - stored;
    memcpy(out + stored, start, copy);
    stored += copy;
    total += n;
    in.TakeTo(start + n);
    if (found) break;
  } while (in.Refill());
  if (size) out[stored] = 0;
  return total;
}

// A word after blanks (none needed): blanks skipped, then characters up to a
// blank or a line break.
[[gnu::always_inline]] inline int WordAfterBlanks(win::StreamCursor& in, char* out, size_t size) {
  SkipWhile(in, [](unsigned char c) { return c == ' '; });
  if (!in.More()) return kScanEnd;
  return Collect(in, out, size, [](unsigned char c) { return c != ' ' && c != '\n'; }) ? 1 : 0;
}

inline int64_t Accumulate(int64_t value, int digit, bool negative) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (negative) return value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
  return value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
}

}  // namespace text_scan

// "%s": white space (line breaks included) skipped, then characters up to
// white space. `out` is always terminated, empty when nothing was read.
[[gnu::always_inline]] inline int ScanToken(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  win::StreamCursor in(file);
  text_scan::SkipWhile(in, text_scan::kIsSpace);
  if (!in.More()) return kScanEnd;
  text_scan::Collect(in, out, size, [](unsigned char c) { return !text_scan::IsSpace(c); });
  return 1;
}

// "%[^stops]": one or more characters up to one of `stops` (left unread).
inline int ScanUntil(FILE* file, const char* stops, char* out, size_t size) {
  if (size) out[0] = 0;
  win::StreamCursor in(file);
  if (!in.More()) return kScanEnd;
  size_t length =
      stops[0] && !stops[1]
          ? text_scan::CollectUntil(in, stops[0], out, size)
          : text_scan::Collect(in, out, size, [stops](unsigned char c) { return c == 0 || !strchr(stops, c); });
  return length ? 1 : 0;
}

// "%*[ ]%[^ \n]": one or more blanks, then a word up to a blank or a line
// break. 0 without a blank (nothing consumed) or without a word after it.
[[gnu::always_inline]] inline int ScanBlankWord(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  win::StreamCursor in(file);
  if (!in.More()) return kScanEnd;
  if (*in.Position() != ' ') return 0;
  return text_scan::WordAfterBlanks(in, out, size);
}

// Blanks skipped (none needed), then a word up to a blank or a line break.
inline int ScanWordSkipBlanks(FILE* file, char* out, size_t size) {
  if (size) out[0] = 0;
  win::StreamCursor in(file);
  return text_scan::WordAfterBlanks(in, out, size);
}

// The rest of the line, however long, into out (replacing what it held); the
// line break stays unread. 0 when the input had ended, else 1.
inline int ScanRestOfLineInto(FILE* file, std::string* out) {
  out->clear();
  win::StreamCursor in(file);
  if (!in.More()) return 0;
  do {
    const char* const start = in.Position();
    const size_t available = static_cast<size_t>(in.End() - start);
    const char* found = static_cast<const char*>(memchr(start, '\n', available));
    const size_t n = found ? static_cast<size_t>(found - start) : available;
    out->append(start, n);
    in.TakeTo(start + n);
    if (found) break;
  } while (in.Refill());
  return 1;
}

// Discards characters up to and including the next line break.
// 0 when the end of the file came first.
[[gnu::always_inline]] inline int SkipRestOfLine(FILE* file) {
  win::StreamCursor in(file);
  // Most lines are left with nothing but their line break unread.
  if (in.Position() < in.End() && *in.Position() == '\n') {
    in.TakeTo(in.Position() + 1);
    return 1;
  }
  while (in.More()) {
    const char* const start = in.Position();
    const char* lf = static_cast<const char*>(memchr(start, '\n', static_cast<size_t>(in.End() - start)));
    if (lf) {
      in.TakeTo(lf + 1);
      return 1;
    }
    in.TakeTo(in.End());
  }
  return 0;
}

// A decimal number as scanf's integer conversions read it: white space
// skipped, an optional sign, digits. Out-of-range values saturate at the
// 64-bit limits. A character that is no digit is left unread.
[[gnu::always_inline]] inline int ScanNumber(FILE* file, int64_t* value) {
  win::StreamCursor in(file);
  text_scan::SkipWhile(in, text_scan::kIsSpace);
  if (!in.More()) return kScanEnd;
  unsigned char c = static_cast<unsigned char>(*in.Position());
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    in.TakeTo(in.Position() + 1);
    if (!in.More()) return 0;
    c = static_cast<unsigned char>(*in.Position());
  }
  if (c < '0' || c > '9') return 0;
  int64_t result = 0;
  text_scan::SkipWhile(in, [&](unsigned char d) {
    if (d < '0' || d > '9') return false;
    result = text_scan::Accumulate(result, d - '0', negative);
    return true;
  });
  if (value) *value = result;
  return 1;
}

// The leading decimal number of a text (optional blanks and sign), 0 without
// digits, saturating at the 64-bit limits.
int64_t ParseDecimal(const char* text);

// Up to max decimal numbers read one after another from the text as a row of
// scanf integer conversions would (white space, optional sign, digits); stops
// at the first that is not there. Returns how many were read; *end (when
// given) is left after the last one read.
int ParseNumbers(const char* text, int64_t* values, int max, const char** end = nullptr);

// The stored forms of a scanned number: "%d" saturates to 32 bits; "%hu" and
// "%hd" keep the low 16 bits as those conversions do (-1 becomes 65535).
inline int32_t ToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
inline uint16_t ToU16(int64_t value) { return static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFF); }
inline int16_t ToS16(int64_t value) { return static_cast<int16_t>(ToU16(value)); }

// One integer conversion of sscanf at *p, for loaders that read their lines
// as a format would: white space skipped, an optional sign, decimal digits.
// The value is what strtol (isSigned) or strtoul gives for them, saturated as
// they saturate, for the caller to cast as the conversion stores it ("%d"
// and "%hd" keep the low bits of strtol's long, "%hu" of strtoul's). False,
// with *p unchanged, when no digit follows.
inline bool ScanfDecimal(const char** p, bool isSigned, long* value) {
  const char* q = *p;
  while (text_scan::IsSpace(static_cast<unsigned char>(*q))) ++q;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  if (*q < '0' || *q > '9') return false;
  constexpr unsigned long kMax = std::numeric_limits<unsigned long>::max();
  unsigned long magnitude = 0;
  bool overflow = false;
  for (; *q >= '0' && *q <= '9'; ++q) {
    const unsigned digit = static_cast<unsigned>(*q - '0');
    if (magnitude > (kMax - digit) / 10)
      overflow = true;
    else
      magnitude = magnitude * 10 + digit;
  }
  if (isSigned) {
    constexpr unsigned long kLongMax = static_cast<unsigned long>(std::numeric_limits<long>::max());
    if (negative)
      *value = overflow || magnitude > kLongMax + 1 ? std::numeric_limits<long>::min()
                                                    : static_cast<long>(0UL - magnitude);
    else
      *value = overflow || magnitude > kLongMax ? std::numeric_limits<long>::max() : static_cast<long>(magnitude);
  } else {
    *value = static_cast<long>(overflow ? kMax : (negative ? 0UL - magnitude : magnitude));
  }
  *p = q;
  return true;
}

// "%Ns" of sscanf at *p: white space skipped, then at most size - 1
// characters up to white space into out (terminated). False, with *p
// unchanged, at the end of the text.
inline bool ScanfWord(const char** p, char* out, size_t size) {
  const char* q = *p;
  while (text_scan::IsSpace(static_cast<unsigned char>(*q))) ++q;
  if (!*q) return false;
  size_t n = 0;
  while (q[n] && !text_scan::IsSpace(static_cast<unsigned char>(q[n])) && n + 1 < size) ++n;
  memcpy(out, q, n);
  out[n] = 0;
  *p = q + n;
  return true;
}
