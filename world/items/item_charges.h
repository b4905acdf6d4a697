// The uses left in a stack of items.
#pragma once

#include <cstdint>

class CGItem;

// With charges per piece: the charges are at least n; without: the
// quantity is.
int ItemHasCharges(const CGItem* item, int32_t n);
