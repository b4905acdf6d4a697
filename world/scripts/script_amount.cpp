// The amount texts of the scripts' damage and healing commands.
#include "world/scripts/script_amount.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "framework/random.h"

// Reads the leading number with strtoll and lets the character right behind it choose the result:
// a share of maximum, a dice roll or the number itself.
int64_t ReadScriptAmount(const char* text, int64_t maximum) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  const long long n = std::strtoll(p, &end, 10);
  if (end == p) return 0;
  // With maximum 250, "15%" gives 3750 / 100 = 37; with maximum 5, "10%" gives 0, raised to 1.
  if (*end == '%') return std::max<int64_t>(1, maximum * n / 100);
  // "2d6+3" rolls with 2, 6 and 3; "5d" has no digit after the d and gives 5.
  if (*end == 'd' && std::isdigit(static_cast<unsigned char>(end[1]))) {
    char* sidesEnd = nullptr;
    const long sides = std::strtol(end + 1, &sidesEnd, 10);
    const long bonus = *sidesEnd == '+' ? std::strtol(sidesEnd + 1, nullptr, 10) : 0;
    return DiceRoll(static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX)),
                    static_cast<int>(std::clamp<long>(sides, 0, INT32_MAX)),
                    static_cast<int>(std::clamp<long>(bonus, INT32_MIN, INT32_MAX)));
  }
  return n;
}
