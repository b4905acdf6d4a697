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

// Words are short and end at a blank or a line break, both below '!', so a
// word's end is found eight bytes at a time: the first byte below '!' in a
// little-endian load is exactly the lowest one the mask marks (a borrow only
// runs upward from a marked byte). A control character that does not stop
// the word is stepped over. Words as long as a window are rare; the window's
// last few bytes are looked at one by one.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word scan reads bytes in little-endian order");

inline uint64_t Load8(const char* p) {
  uint64_t bytes;
  memcpy(&bytes, p, sizeof bytes);
  return bytes;
}
inline void Store8(char* p, uint64_t bytes) { memcpy(p, &bytes, sizeof bytes); }

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kEveryHighBit = 0x8080808080808080ull;

// The high bit of the lowest byte of bytes that is below limit (at most
// 0x80), and maybe of higher ones; 0 when none is.
inline uint64_t MarkBelow(uint64_t bytes, unsigned limit) {
  return (bytes - kEveryByte * limit) & ~bytes & kEveryHighBit;
}
// The same for bytes equal to c.
inline uint64_t MarkEqual(uint64_t bytes, unsigned char c) { return MarkBelow(bytes ^ (kEveryByte * c), 1); }
inline size_t FirstMarked(uint64_t mark) { return static_cast<size_t>(__builtin_ctzll(mark)) >> 3; }

#if defined(__SSE2__)
// Sixteen bytes at a time where the processor compares them in one step.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));
typedef char Chars16 __attribute__((vector_size(16)));
inline Bytes16 Load16(const char* p) {
  Bytes16 bytes;
  memcpy(&bytes, p, sizeof bytes);
  return bytes;
}
// One bit a byte, the first byte lowest, set where the byte is flagged.
inline unsigned BitsOf(Bytes16 flags) {
  return static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(flags)));
}
inline unsigned BitsBelowBang(Bytes16 bytes) { return BitsOf(reinterpret_cast<Bytes16>(bytes <= ' ')); }
inline unsigned BitsEqual(Bytes16 bytes, unsigned char c) { return BitsOf(reinterpret_cast<Bytes16>(bytes == c)); }
#endif

// Where the word starting at p ends within [p, end): the first byte that
// `stop` takes (every one it takes is below '!'), or end.
template <typename Stop>
[[gnu::always_inline]] inline const char* WordEnd(const char* p, const char* end, Stop stop) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    unsigned bits = BitsBelowBang(Load16(p));
    while (bits) {
      const char* q = p + __builtin_ctz(bits);
      if (stop(static_cast<unsigned char>(*q))) return q;
      bits &= bits - 1;
    }
    p += 16;
  }
#endif
  while (end - p >= 8) {
    const uint64_t bytes = Load8(p);
    const uint64_t mark = MarkBelow(bytes, '!');
    if (!mark) {
      p += 8;
      continue;
    }
    // The marked byte is taken from the load, not read again.
    const unsigned shift = static_cast<unsigned>(__builtin_ctzll(mark)) & ~7u;
    const char* q = p + (shift >> 3);
    if (stop(static_cast<unsigned char>(bytes >> shift))) return q;
    p = q + 1;
  }
  while (p < end && !stop(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// The characters from the cursor up to where `runEnd(start, end)` puts the
// end of the run within a window, across refills, stored into out (at most
// size - 1 of them, the rest dropped) and terminated; returns how many it
// took.
template <typename RunEnd>
[[gnu::always_inline]] inline size_t CollectRun(win::StreamCursor& in, char* out, size_t size, RunEnd runEnd) {
  const size_t room = size ? size - 1 : 0;
  size_t stored = 0, total = 0;
  do {
    const char* const start = in.Position();
    const char* const end = in.End();
    const char* const q = runEnd(start, end);
    const size_t n = static_cast<size_t>(q - start);
    // Most runs are words that fit two eight-byte moves, when the window and
    // out hold sixteen bytes from where they are.
    if (n <= 16 && room - stored >= 16 && end - start >= 16) {
      Store8(out + stored, Load8(start));
      Store8(out + stored + 8, Load8(start + 8));
      stored += n;
    } else {
      const size_t copy = n < room - stored ? n : room - stored;
      memcpy(out + stored, start, copy);
      stored += copy;
    }
    total += n;
    in.TakeTo(q);
    if (q < end) break;
  } while (in.Refill());
  if (size) out[stored] = 0;
  return total;
}

// The characters `take` accepts; the one that stops the run stays unread.
template <typename Take>
[[gnu::always_inline]] inline size_t Collect(win::StreamCursor& in, char* out, size_t size, Take take) {
  return CollectRun(in, out, size, [take](const char* p, const char* end) {
    while (p < end && take(static_cast<unsigned char>(*p))) ++p;
    return p;
  });
}

// A word up to the first character `stop` takes (every one it takes is
// below '!'), found eight or sixteen bytes at a time.
template <typename Stop>
[[gnu::always_inline]] inline size_t CollectWord(win::StreamCursor& in, char* out, size_t size, Stop stop) {
  return CollectRun(in, out, size, [stop](const char* p, const char* end) { return WordEnd(p, end, stop); });
}

// The first line break in [p, end), or null: the first bytes in eight-byte
// steps (most lines are short), the rest by memchr.
inline const char* FindLineBreak(const char* p, const char* end) {
#if defined(__SSE2__)
  for (int step = 0; step < 2 && end - p >= 16; ++step, p += 16) {
    const unsigned bits = BitsEqual(Load16(p), '\n');
    if (bits) return p + __builtin_ctz(bits);
  }
#endif
  for (int step = 0; step < 4 && end - p >= 8; ++step, p += 8) {
    const uint64_t mark = MarkEqual(Load8(p), '\n');
    if (mark) return p + FirstMarked(mark);
  }
  return static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
}

// The sixteen bytes at p when the window holds them: where the first
// character below '!' and the first line break are (16 when none), for the
// reader's fast paths over keywords and short lines.
struct Sixteen {
  unsigned belowBang;   // bits of the bytes below '!'
  unsigned lineBreaks;  // bits of the line breaks
  unsigned blanks;      // bits of the blanks
};
[[gnu::always_inline]] inline bool LookAtSixteen(const char* p, const char* end, Sixteen* out) {
#if defined(__SSE2__)
  if (end - p < 16) return false;
  const Bytes16 bytes = Load16(p);
  out->belowBang = BitsBelowBang(bytes);
  out->lineBreaks = BitsEqual(bytes, '\n');
  out->blanks = BitsEqual(bytes, ' ');
  return true;
#else
  (void)p;
  (void)end;
  (void)out;
  return false;
#endif
}

// Everything up to the first `stop` (left unread), stored as Collect does;
// rests of lines are long enough to go by memchr.
[[gnu::always_inline]] inline size_t CollectUntil(win::StreamCursor& in, char stop, char* out, size_t size) {
  return CollectRun(in, out, size, [stop](const char* p, const char* end) {
    const char* found = static_cast<const char*>(memchr(p, stop, static_cast<size_t>(end - p)));
    return found ? found : end;
  });
}

// A word after blanks (none needed): blanks skipped, then characters up to a
// blank or a line break.
[[gnu::always_inline]] inline int WordAfterBlanks(win::StreamCursor& in, char* out, size_t size) {
  SkipWhile(in, [](unsigned char c) { return c == ' '; });
  if (!in.More()) return kScanEnd;
  return CollectWord(in, out, size, [](unsigned char c) { return c == ' ' || c == '\n'; }) ? 1 : 0;
}

// Eight decimal digits, the first in the lowest byte (a byte of zero reads
// as a leading 0), as their number: pairs, then fours, then all eight.
inline uint64_t EightDigits(uint64_t bytes) {
  bytes &= 0x0F0F0F0F0F0F0F0Full;
  bytes = (bytes * (10 * 256 + 1)) >> 8 & 0x00FF00FF00FF00FFull;
  bytes = (bytes * (100 * 65536 + 1)) >> 16 & 0x0000FFFF0000FFFFull;
  return (bytes * (10000 * (uint64_t{1} << 32) + 1)) >> 32;
}

inline int64_t Accumulate(int64_t value, int digit, bool negative) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (negative) return value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
  return value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
}

}  // namespace text_scan

// "%s": white space (line breaks included) skipped, then characters up to
// white space. `out` is always terminated, empty when nothing was read;
// *stored (when given) is how many characters it holds.
[[gnu::always_inline]] inline int ScanToken(FILE* file, char* out, size_t size, size_t* stored = nullptr) {
  if (size) out[0] = 0;
  if (stored) *stored = 0;
  win::StreamCursor in(file);
  text_scan::SkipWhile(in, text_scan::kIsSpace);
  if (!in.More()) return kScanEnd;
  const size_t taken = text_scan::CollectWord(in, out, size, text_scan::kIsSpace);
  const size_t room = size ? size - 1 : 0;
  if (stored) *stored = taken < room ? taken : room;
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
    const char* lf = text_scan::FindLineBreak(in.Position(), in.End());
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
  // Most numbers have a blank or none before them and fewer than eight
  // digits: read from one eight-byte look, digits as one multiplication.
  const win::StreamWindow held = win::HeldBytes(file);
  if (held.end - held.begin >= 16) {
    const char* p = held.begin + (held.begin[0] == ' ');
    const bool negative = *p == '-';
    p += negative || *p == '+';
    const uint64_t bytes = text_scan::Load8(p);
    // Bytes below '0' wrap past 0x80 when '0' is taken off; bytes above '9'
    // pass 0x80 when 0x46 is added. A carry or borrow only runs upward from
    // a marked byte, so the lowest mark is exact.
    const uint64_t notDigit = ((bytes - text_scan::kEveryByte * '0') | (bytes + text_scan::kEveryByte * 0x46)) &
                              text_scan::kEveryHighBit;
    const size_t digits = notDigit ? text_scan::FirstMarked(notDigit) : 8;
    if (digits > 0 && digits < 8) {
      if (value) {
        const int64_t number = static_cast<int64_t>(text_scan::EightDigits(bytes << ((8 - digits) * 8)));
        *value = negative ? -number : number;
      }
      win::TakeHeldBytesTo(file, p + digits);
      return 1;
    }
  }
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
