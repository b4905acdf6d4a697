// CBListEx: a byte array with a 16-bit count read from a list line of a declared size.
#include "framework/lists/b_list_ex.h"

#include <memory>
#include <new>

#include "framework/lists/zeroed_bytes.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

// Builds a small byte list from one text line and answers membership in it.
// LoadCreateBListExOpenFile reads the size, has Init zero the array, then fills it word by word.
// Contains scans the whole count, so slots the line left unfilled match 0.
int CBListEx::Init(int16_t newCount) { return InitZeroedBytes(&values, &count, newCount); }

int CBListEx::Contains(uint8_t value) const {
  if (!values) return 0;
  for (int16_t i = 0; i < count; ++i)
    if (values[i] == value) return 1;
  return 0;
}

int LoadCreateBListExOpenFile(FILE* file, CBListEx** list) {
  if (!file || !list) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Missing param(s)");
    return 0;
  }
  // Judged as written: 65539 is out of range, not the 3 of its low 16 bits.
  int64_t size = 0;
  ScanNumber(file, &size);
  if (size < 1 || size > 255) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Size out of range (%d)", static_cast<int>(ToInt32(size)));
    return 0;
  }
  // Owns the object until release, so each failure return below frees it and leaves *list
  // untouched.
  std::unique_ptr<CBListEx> made(new (std::nothrow) CBListEx);
  if (!made) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Failed to create object");
    return 0;
  }
  if (!made->Init(static_cast<int16_t>(size))) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Failed to init object");
    return 0;
  }
  if (!made->values) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Could not get list");
    return 0;
  }
  int16_t filled = 0;
  while (const char* word = ReadWord(file)) {
    // Checked before the store: with size 3, a fourth word discards the whole list.
    if (filled >= made->count) {
      PrintMessage("ERROR (LoadCreateBListExOpenFile): List exceeds declared size");
      return 0;
    }
    // Keeps the low byte, so 300 is stored as 44.
    made->values[filled++] = static_cast<uint8_t>(ToU16(ParseDecimal(word)));
  }
  *list = made.release();
  return 1;
}
