// The test seam asked before each step of putting a save in place.
#include "framework/files/commit_hook.h"

namespace {

// Only tests set it; the engine itself never does.
ACommitHook gCommitHook = nullptr;

}  // namespace

ACommitHook ASetCommitHook(ACommitHook hook) {
  ACommitHook previous = gCommitHook;
  gCommitHook = hook;
  return previous;
}

int ACommitStep(const char* step, const char* path) {
  return !gCommitHook || gCommitHook(step ? step : "", path ? path : "") ? 1 : 0;
}
