// Saturating decimal conversions shared by the scenario's own parsers.
#include "data/decimal_text.h"

#include <climits>
#include <cstdlib>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads sign and digits at p; on success stores the saturated value and the
// end of the number.
bool ReadNumber(const char* p, int* value, const char** end) {
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (*p < '0' || *p > '9') return false;
  long long magnitude = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (magnitude < limit) {
      magnitude = magnitude * 10 + (*p - '0');
      if (magnitude > limit) magnitude = limit;
    }
  }
  *value = static_cast<int>(negative ? -magnitude : magnitude);
  *end = p;
  return true;
}

}  // namespace

int DecimalToInt(const char* text) {
  if (!text) return 0;
  while (IsSpace(*text)) ++text;
  int value = 0;
  const char* end = nullptr;
  return ReadNumber(text, &value, &end) ? value : 0;
}

int ScanDecimal(const char** text, int* value) {
  if (!text || !*text) return 0;
  const char* p = *text;
  while (IsSpace(*p)) ++p;
  int read = 0;
  const char* end = nullptr;
  if (!ReadNumber(p, &read, &end)) return 0;
  if (value) *value = read;
  *text = end;
  return 1;
}

int ScanU16(const char** text, uint16_t* value) {
  int read = 0;
  if (!ScanDecimal(text, &read)) return 0;
  if (value) *value = static_cast<uint16_t>(static_cast<unsigned>(read));
  return 1;
}

int ScanFloat(const char** text, float* value) {
  if (!text || !*text) return 0;
  const char* p = *text;
  while (IsSpace(*p)) ++p;
  // strtof also takes hexadecimal, "inf" and "nan"; data files only give
  // plain decimals, so anything else counts as no number.
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!((*q >= '0' && *q <= '9') || (*q == '.' && q[1] >= '0' && q[1] <= '9'))) return 0;
  char* end = nullptr;
  float read = strtof(p, &end);
  if (end == p) return 0;
  if (value) *value = read;
  *text = end;
  return 1;
}
