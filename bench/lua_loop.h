// The comparison loop in Lua 5.4, run by the lua5.4 program: os.clock() (its
// CPU time) around each 60000-step loop alone, the samples read back and
// handed to the benchmark as the iterations' times. Skipped without lua5.4.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace bench {

inline const std::vector<double>& LuaLoopSamples() {
  static const std::vector<double> samples = [] {
    std::vector<double> out;
    const char* command =
        "lua5.4 -e 'for r = 1, 400 do local t0 = os.clock() local i = 0 while i < 60000 do i = i + 1 end "
        "io.write(string.format(\"%.9f\\n\", os.clock() - t0)) end' 2>/dev/null";
    FILE* pipe = popen(command, "r");
    if (!pipe) return out;
    double seconds = 0;
    while (fscanf(pipe, "%lf", &seconds) == 1) out.push_back(seconds);
    pclose(pipe);
    return out;
  }();
  return samples;
}

// One benchmark iteration per Lua loop of `steps` steps (60000).
inline void RunLuaLoop(benchmark::State& state, int steps) {
  const std::vector<double>& samples = LuaLoopSamples();
  if (samples.empty()) {
    state.SkipWithError("lua5.4 is not installed");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    state.SetIterationTime(samples[next]);
    next = (next + 1) % samples.size();
  }
  state.SetItemsProcessed(state.iterations() * steps);
}

}  // namespace bench
