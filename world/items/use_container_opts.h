// UseContainerOpts: what the container menu allows besides listing, putting,
// combining, splitting and reordering.
#pragma once

#include <cstdint>

struct UseContainerOpts {
  uint8_t TakeAllowed = 1;
  uint8_t DestroyAllowed = 0;
};
