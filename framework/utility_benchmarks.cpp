// UtilityBenchmarks: a histogram of RandomInt draws over a chosen range.
#include "framework/utility_benchmarks.h"

#include <cstdint>
#include <vector>

#include "framework/random.h"
#include "framework/text/messages.h"

namespace {
// One draw gives one of 32768 values; a wider range could never be covered
// and would only cost a counter per value.
constexpr int64_t kMaxRangeWidth = 32768;

int RandomNumberTest() {
  int32_t iterations = 0, min = 0, max = 0;
  PrintMessageNNL("Iterations? ");
  if (!InputInt(&iterations)) return 1;
  if (iterations < 1) {
    PrintMessage("Out of range");
    return 1;
  }
  PrintMessageNNL("Min roll? ");
  if (!InputInt(&min)) return 1;
  if (min < 0) {
    PrintMessage("Out of range");
    return 1;
  }
  PrintMessageNNL("Max roll? ");
  if (!InputInt(&max)) return 1;
  if (max <= min) {
    PrintMessage("Max must be greater than min");
    return 1;
  }
  const int64_t width = static_cast<int64_t>(max) - min + 1;
  if (width > kMaxRangeWidth) {
    PrintMessage("Out of range");
    return 1;
  }
  do {
    // 16-bit counters, as the tool always had: a count past 32767 shows negative.
    std::vector<uint16_t> counts(static_cast<size_t>(width), 0);
    int lowest = max, highest = min;
    for (int32_t i = 0; i < iterations; ++i) {
      int result = RandomInt(min, max);
      if (result < min || result > max) {
        PrintMessage("A result was out of range: %d", result);
        return 1;
      }
      ++counts[static_cast<size_t>(result - min)];
      if (result < lowest) lowest = result;
      if (result > highest) highest = result;
    }
    PrintMessage("Results:");
    for (int64_t v = 0; v < width; ++v)
      PrintMessageNNL("%d: %d  ", static_cast<int>(min + v), static_cast<int>(static_cast<int16_t>(counts[v])));
    PrintNewLine();
    PrintMessage("Lowest: %d, Highest: %d", lowest, highest);
    PrintMessageNNL("Again? ");
  } while (AskYesNo() == 1);
  return 1;
}
}  // namespace

int UtilityBenchmarks() {
  PrintMessage("*** Utility Benchmarks ***");
  PrintMessage("1) Random number generator");
  PrintMessageNNL("Choice: ");
  int32_t choice = 0;
  if (!InputInt(&choice) || choice != 1) return 1;
  return RandomNumberTest();
}
