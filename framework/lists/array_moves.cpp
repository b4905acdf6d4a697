// Reordering of entries inside plain arrays (inventory, spell lists, party).
#include "framework/lists/array_moves.h"

namespace {
// Reorders entries in place: the typed movers share one bounds-checked template, and the gap
// closer shifts the filled run behind an empty slot.
template <typename T>
int MoveArrayItem(T* array, int count, int from, int to) {
  if (!array || from < 0 || from >= count || to < 0 || to >= count) return 0;
  T moved = array[from];
  // At most one of these loops runs, neither when from equals to; moving 0 to 2 turns A B C into B
  // C A.
  for (int i = from; i < to; ++i) array[i] = array[i + 1];
  for (int i = from; i > to; --i) array[i] = array[i - 1];
  array[to] = moved;
  return 1;
}
}  // namespace

int MoveWORDArrayItem(uint16_t* array, int count, int from, int to) { return MoveArrayItem(array, count, from, to); }

int MoveDWORDArrayItem(uint32_t* array, int count, int from, int to) { return MoveArrayItem(array, count, from, to); }

int MoveDWORDArrayItem(void** array, int count, int from, int to) { return MoveArrayItem(array, count, from, to); }

int CloseArrayGap(void** array, int count, int position) {
  if (!array || position < 0 || position >= count) return 0;
  if (array[position]) return 1;
  for (int i = position + 1; i < count && array[i]; ++i) {
    array[i - 1] = array[i];
    // The hole travels up with the run: A, null, B, C, null, D ends as A, B, C, null, null, D.
    array[i] = nullptr;
  }
  return 1;
}
