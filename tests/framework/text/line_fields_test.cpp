// CLineFields reads a line's values as scanf's conversions would.
#include "framework/text/line_fields.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Each float text beside what "%f" makes of it: a sign once, never two.
TEST(LineFields, AFloatTakesOneSignAsScanfDoes) {
  const char* kTexts[] = {"1.5", "-1.5", "+2", "+-1.5", "-+1.5", "--2", "++2", "- 2", ".5", "-", "x"};
  for (const char* text : kTexts) {
    float expected = 0.0f;
    const bool scanned = sscanf(text, "%f", &expected) == 1;
    CLineFields fields(text);
    float value = 0.0f;
    EXPECT_EQ(fields.Float(&value), scanned) << text;
    if (scanned) {
      EXPECT_EQ(value, expected) << text;
    } else {
      EXPECT_STREQ(fields.Here(), text) << text;
    }
  }
}

}  // namespace
