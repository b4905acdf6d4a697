// The cheat menu's game benchmarks: repeated moves, sounds and tile
// look-ups, timed by the local clock. The moves are the key commands of the
// views, which the shell hands over (the commands cannot reach up to them).
#pragma once

#include <cstdint>

class CGame;

// A move key command: one step by (dx, dy), its word printed.
using BenchmarkMoveRoutine = int (*)(CGame* game, int32_t dx, int32_t dy, const char* word);

// The free move (no turn) and the full move the benchmarks repeat; either
// may be null (its choice then moves nothing).
void SetBenchmarkMoveRoutines(BenchmarkMoveRoutine freeMove, BenchmarkMoveRoutine move);
