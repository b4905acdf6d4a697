// Bounded scanning of data-file text on an open file: words, runs up to stop characters, blanks, numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// These read as the matching scanf conversions would, but never store more
// than size - 1 characters: the rest of an over-long word or run is read and
// dropped. Results: kScanEnd when the input ended before anything was read,
// 0 when nothing matched (nothing consumed but skipped blanks), 1 when read.
constexpr int kScanEnd = -1;

// "%s": white space (line breaks included) skipped, then characters up to
// white space. `out` is always terminated, empty when nothing was read.
int ScanToken(FILE* file, char* out, size_t size);
// "%[^stops]": one or more characters up to one of `stops` (left unread).
int ScanUntil(FILE* file, const char* stops, char* out, size_t size);
// "%*[ ]%[^ \n]": one or more blanks, then a word up to a blank or a line
// break. 0 without a blank (nothing consumed) or without a word after it.
int ScanBlankWord(FILE* file, char* out, size_t size);
// Blanks skipped (none needed), then a word up to a blank or a line break.
int ScanWordSkipBlanks(FILE* file, char* out, size_t size);
// Discards characters up to and including the next line break.
// 0 when the end of the file came first.
int SkipRestOfLine(FILE* file);

// A decimal number as scanf's integer conversions read it: white space
// skipped, an optional sign, digits. Out-of-range values saturate at the
// 64-bit limits. A character that is no digit is left unread.
int ScanNumber(FILE* file, int64_t* value);
// The leading decimal number of a text (optional blanks and sign), 0 without
// digits, saturating at the 64-bit limits.
int64_t ParseDecimal(const char* text);

// The stored forms of a scanned number: "%d" saturates to 32 bits; "%hu" and
// "%hd" keep the low 16 bits as those conversions do (-1 becomes 65535).
int32_t ToInt32(int64_t value);
uint16_t ToU16(int64_t value);
int16_t ToS16(int64_t value);
