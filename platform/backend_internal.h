// What the parts of the platform layer share among themselves (never included
// above platform/).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace win::internal {

// Milliseconds of the back end's clock: virtual when headless, real otherwise.
uint32_t Now();
// Called (on the engine thread) every time the headless virtual clock moves,
// with the new time; the wave device ends its buffers from here.
using ClockListener = void (*)(uint32_t nowMs);
void AddClockListener(ClockListener listener);
// The earliest virtual time a listener still waits for (UINT32_MAX for none),
// so that a timed wait with nothing else due can advance the clock to it.
using DeadlineSource = uint32_t (*)();
void AddDeadlineSource(DeadlineSource source);

// The descriptor a write left open for the flush of the file at a host path,
// handed over with the path's mark, when the path (its status, a link not
// followed, in `named`; null when it has none) still names the regular file
// written; -1 otherwise (the mark goes all the same, its descriptor closed).
int TakeKeptFile(const std::string& hostPath, const struct stat* named);
// Whether the host path is marked for a flush.
bool IsKept(const std::string& hostPath);
// SyncFile opened a file to flush it.
void CountSyncOpen();
// Closes every kept descriptor and drops every mark (a directory moved).
void ReleaseKeptFiles();

}  // namespace win::internal
