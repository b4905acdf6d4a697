// The reference every benchmark measures against (a memcpy of the same
// bytes), and the main that runs the registered benchmarks and prints each
// subject's time as a multiple of its reference measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

struct RatioPair {
  std::string subject;
  std::string reference;
  const char* target = nullptr;  // printed beside the ratio, e.g. "at most 3x"
  // When both are given, the times are compared per item: each is divided
  // by its count first (the cost of one item of a large run against one of
  // a small run).
  double subjectItems = 0;
  double referenceItems = 0;
};

// The shared reference: copies bytes bytes from one buffer to another,
// copies times per iteration (one per row scrolled, say), and reports every
// byte copied.
inline void MemcpyBaseline(benchmark::State& state, size_t bytes, int64_t copies = 1) {
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    for (int64_t i = 0; i < copies; ++i) {
      std::memcpy(to.data(), from.data(), bytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(state.iterations() * copies * static_cast<int64_t>(bytes));
}

// Collects each benchmark's time under its own name. With repetitions the
// median stands for the benchmark (its aggregate rows carry the suffix
// "_median", and are all there is under --benchmark_report_aggregates_only);
// without, the one run does.
class TimeCollector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name != "median") continue;
        times[r.run_name.str()] = r.GetAdjustedRealTime();
        medians_.insert(r.run_name.str());
      } else if (!medians_.count(r.run_name.str())) {
        times[r.run_name.str()] = r.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::set<std::string> medians_;
};

inline void PrintRatios(const TimeCollector& collector, const std::vector<RatioPair>& pairs) {
  for (const RatioPair& pair : pairs) {
    auto subject = collector.times.find(pair.subject);
    auto reference = collector.times.find(pair.reference);
    if (subject == collector.times.end() || reference == collector.times.end() || reference->second <= 0) continue;
    double ratio = subject->second / reference->second;
    if (pair.subjectItems > 0 && pair.referenceItems > 0) ratio *= pair.referenceItems / pair.subjectItems;
    std::printf("%s / %s = %.2fx", pair.subject.c_str(), pair.reference.c_str(), ratio);
    if (pair.target) std::printf(" (target %s)", pair.target);
    std::printf("\n");
  }
}

// The whole main of a benchmark program.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
  benchmark::Initialize(&argc, argv);
  TimeCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintRatios(collector, pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
