// CLineFields: numbers, floats and words of one line, read in order.
#include "framework/text/line_fields.h"

#include <charconv>
#include <cstring>

#include "framework/text/text_scan.h"

namespace {

bool IsBlank(char c) { return text_scan::IsSpace(static_cast<unsigned char>(c)); }

// The float at p (no blanks before it); end is left after it, p when none.
bool ScanFloat(const char* p, float* value, const char** end) {
  *end = p;
  const char* q = p;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  // A second sign has to be refused here, since from_chars would accept the minus in "+-5" by
  // itself.
  if (*q == '+' || *q == '-') return false;
  // from_chars takes no sign of its own beyond a minus, and no '+'.
  float result = 0.0f;
  const char* last = q + strlen(q);
  auto parsed = std::from_chars(q, last, result, std::chars_format::general);
  // A number out of float's range, such as "1e99", counts as no number: value stays unwritten and
  // end stays at p.
  if (parsed.ec != std::errc() || parsed.ptr == q) return false;
  *value = negative ? -result : result;
  *end = parsed.ptr;
  return true;
}

}  // namespace

void CLineFields::SkipBlanks() {
  while (*p_ && IsBlank(*p_)) ++p_;
}

bool CLineFields::Int(int32_t* value) {
  int64_t v = 0;
  const char* end = p_;
  // The cursor moves only through end and only on success, so a caller can try another kind of
  // read at the same place.
  if (ParseNumbers(p_, &v, 1, &end) != 1) return false;
  p_ = end;
  *value = ToInt32(v);
  return true;
}

bool CLineFields::U16(uint16_t* value) {
  int64_t v = 0;
  const char* end = p_;
  if (ParseNumbers(p_, &v, 1, &end) != 1) return false;
  p_ = end;
  *value = ToU16(v);
  return true;
}

bool CLineFields::S16(int16_t* value) {
  int64_t v = 0;
  const char* end = p_;
  if (ParseNumbers(p_, &v, 1, &end) != 1) return false;
  p_ = end;
  *value = ToS16(v);
  return true;
}

bool CLineFields::Float(float* value) {
  // Blanks are passed in a local pointer, so a failed read does not consume them.
  const char* start = p_;
  while (*start && IsBlank(*start)) ++start;
  const char* end = start;
  if (!ScanFloat(start, value, &end)) return false;
  p_ = end;
  return true;
}

bool CLineFields::Word(std::string* word) {
  SkipBlanks();
  const char* begin = p_;
  while (*p_ && !IsBlank(*p_)) ++p_;
  // Nothing is left but the end of the text, and word keeps its old content.
  if (p_ == begin) return false;
  word->assign(begin, p_);
  return true;
}

// Steps over separators between values: for "3, 4", Int stops at the comma, Char(',') passes it,
// and the next Int skips the blank.
bool CLineFields::Char(char c, bool skipBlanks) {
  const char* q = p_;
  if (skipBlanks)
    while (*q && IsBlank(*q)) ++q;
  if (*q != c) return false;
  p_ = q + 1;
  return true;
}

// The result points into the text given to the constructor, so that text must outlive it.
const char* CLineFields::Rest() {
  SkipBlanks();
  return p_;
}

float ParseFloatText(const char* text) {
  if (!text) return 0.0f;
  while (*text && IsBlank(*text)) ++text;
  float value = 0.0f;
  const char* end = text;
  // Whatever follows the number is ignored: "1.5abc" gives 1.5.
  return ScanFloat(text, &value, &end) ? value : 0.0f;
}
