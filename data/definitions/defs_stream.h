// The two cursors of the "objdefs.dat" reader: DefsStream over the whole file
// and LineScanner over one header or key line, with the text copies the
// section readers make of what they read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "data/decimal_text.h"

namespace objdefs {

// Words, names and texts are kept to 511 characters, header and key lines
// to 4095; what is longer is cut and the rest passed over.
constexpr size_t kMaxWord = 511;
constexpr size_t kMaxText = 511;
constexpr size_t kMaxLine = 4095;

inline bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
inline bool IsSpace(int c) { return IsBlank(c) || c == '\n'; }

// A cursor over the whole file, read into memory once: the sections are read
// from it one after another, each from the start, as if the file had been
// opened afresh for each.
class DefsStream {
 public:
  DefsStream(const char* begin, const char* end) : p_(begin), end_(end) {}

  // The next run of non-blank characters (cut to 511), blanks and line ends
  // before it passed over; false at the end of the file.
  bool NextWord(std::string* word) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    if (p_ == end_) {
      word->clear();
      return false;
    }
    const char* start = p_;
    while (p_ < end_ && !IsSpace(*p_)) ++p_;
    word->assign(start, std::min(static_cast<size_t>(p_ - start), kMaxWord));
    return true;
  }

  // The same as a view into the file.
  bool NextWord(std::string_view* word) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    const char* start = p_;
    while (p_ < end_ && !IsSpace(*p_)) ++p_;
    *word = std::string_view(start, std::min(static_cast<size_t>(p_ - start), kMaxWord));
    return p_ > start;
  }

  // Discards the rest of the line and its line end.
  void SkipLine() {
    const void* nl = memchr(p_, '\n', static_cast<size_t>(end_ - p_));
    p_ = nl ? static_cast<const char*>(nl) + 1 : end_;
  }

  // The rest of the line (cut to 4095) without its line end, which is consumed.
  void RestOfLine(std::string* line) {
    const void* nl = memchr(p_, '\n', static_cast<size_t>(end_ - p_));
    const char* stop = nl ? static_cast<const char*>(nl) : end_;
    line->assign(p_, std::min(static_cast<size_t>(stop - p_), kMaxLine));
    p_ = nl ? stop + 1 : end_;
  }

  // A number as "%d" reads it, over blanks and line ends; false (nothing
  // consumed but the blanks) when none follows. Saturates at int's limits.
  bool Number(int* value) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    const char* q = p_;
    bool negative = false;
    if (q < end_ && (*q == '+' || *q == '-')) {
      negative = *q == '-';
      ++q;
    }
    if (q == end_ || *q < '0' || *q > '9') return false;
    long long magnitude = 0;
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    for (; q < end_ && *q >= '0' && *q <= '9'; ++q)
      if (magnitude < limit) magnitude = std::min(magnitude * 10 + (*q - '0'), limit);
    *value = static_cast<int>(negative ? -magnitude : magnitude);
    p_ = q;
    return true;
  }

  // Blanks and line ends, then a double-quoted text up to the closing quote
  // or the end of its line (cut to 511), as a view into the file. False
  // (nothing but the blanks consumed) when no quote follows.
  bool Quoted(std::string_view* text) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    if (p_ == end_ || *p_ != '"') {
      *text = {};
      return false;
    }
    const char* start = ++p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\n') ++p_;
    const char* stop = p_;
    if (p_ < end_ && *p_ == '"') ++p_;
    if (stop > start && stop[-1] == '\r') --stop;
    *text = std::string_view(start, std::min(static_cast<size_t>(stop - start), kMaxText));
    return true;
  }

 private:
  const char* p_;
  const char* end_;
};

// Values of one header or key line, read the way sscanf reads them: each
// reader skips blanks and reports whether its value was there.
class LineScanner {
 public:
  explicit LineScanner(const std::string& line) : p_(line.c_str()) {}

  bool Int(int* value) { return ScanDecimal(&p_, value) != 0; }
  template <typename T>
  bool Into(T* field) {
    int value = 0;
    if (!Int(&value)) return false;
    *field = static_cast<T>(value);
    return true;
  }
  // "%hu" into a u16.
  bool U16(uint16_t* field) { return ScanU16(&p_, field) != 0; }
  // A byte: the low 8 bits of a number read as unsigned 16-bit.
  bool Byte(uint8_t* field) {
    uint16_t value = 0;
    if (!U16(&value)) return false;
    *field = static_cast<uint8_t>(value);
    return true;
  }
  bool Float(float* field) { return ScanFloat(&p_, field) != 0; }
  // "%hu" into each field in turn, up to the first that is missing; true
  // when all were read.
  template <size_t N>
  bool U16s(uint16_t (&fields)[N]) {
    for (uint16_t& field : fields)
      if (!U16(&field)) return false;
    return true;
  }
  // The next blank-separated word (up to 511 characters).
  bool Word(std::string* word) {
    while (IsBlank(*p_)) ++p_;
    const char* start = p_;
    while (*p_ && !IsBlank(*p_)) ++p_;
    word->assign(start, std::min(static_cast<size_t>(p_ - start), kMaxWord));
    return p_ > start;
  }
  // A text in double quotes after blanks, up to the closing quote or the
  // end of the line; false when no quote follows.
  bool Quoted(std::string_view* text) {
    const char* q = p_;
    while (IsBlank(*q)) ++q;
    if (*q != '"') {
      *text = {};
      return false;
    }
    const char* start = ++q;
    while (*q && *q != '"') ++q;
    const char* stop = q;
    if (*q == '"') ++q;
    p_ = q;
    while (stop > start && stop[-1] == '\r') --stop;
    *text = std::string_view(start, std::min(static_cast<size_t>(stop - start), kMaxText));
    return true;
  }
  // Nothing but blanks left.
  bool Empty() const {
    const char* q = p_;
    while (IsBlank(*q)) ++q;
    return *q == '\0';
  }
  const char* Position() const { return p_; }
  void SetPosition(const char* p) { p_ = p; }

 private:
  const char* p_;
};

// A new owned copy (delete[]) of a text read from the file; null when it
// cannot be allocated.
inline char* CopyView(std::string_view text) {
  auto* copy = new (std::nothrow) char[text.size() + 1];
  if (!copy) return nullptr;
  if (!text.empty()) memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}
// The same, null for an empty text and for "<NULL>".
inline char* CopyTextUnlessNull(std::string_view text) {
  return text.empty() || text == "<NULL>" ? nullptr : CopyView(text);
}

// Stores a quoted text of the key's line in *field (null without one).
inline bool SetQuotedField(LineScanner& in, char** field) {
  std::string_view text;
  delete[] * field;
  *field = nullptr;
  if (in.Quoted(&text) && !text.empty() && text != "<NULL>") {
    *field = CopyView(text);
    if (!*field) return false;
  }
  return true;
}

// A new record in place of the one held at *field, which is freed; null
// (the old one kept) when it cannot be made.
template <typename Record>
Record* ReplaceRecord(Record** field) {
  auto* record = new (std::nothrow) Record;
  if (!record) return nullptr;
  delete *field;
  *field = record;
  return record;
}

}  // namespace objdefs
