// Moves inside arrays: one entry to a new index, and closing an empty slot.
#pragma once

#include <cstdint>

// Moves the entry at from to to, shifting the entries between by one place
// toward from. 1, or 0 (nothing moved) when an index is outside 0..count-1.
int MoveWORDArrayItem(uint16_t* array, int count, int from, int to);
int MoveDWORDArrayItem(uint32_t* array, int count, int from, int to);
// The same for an array of pointers (the party's slots): a pointer is wider
// than 32 bits here, so it must be moved whole.
int MoveDWORDArrayItem(void** array, int count, int from, int to);

// Closes the empty slot at position: 0 when position is not below count; 1
// without change when the slot is not empty; otherwise each following
// non-empty entry moves down one slot until an empty slot or the end, and 1.
int CloseArrayGap(void** array, int count, int position);
