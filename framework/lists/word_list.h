// CWORDList: a counted array of 16-bit values, with the readers and the writer of its list lines.
#pragma once

#include <cstdint>
#include <cstdio>

class CWORDList {
 public:
  uint16_t* values = nullptr;  // owned, new[]
  int16_t count = 0;

  CWORDList() = default;
  ~CWORDList() { delete[] values; }
  CWORDList(const CWORDList&) = delete;
  CWORDList& operator=(const CWORDList&) = delete;
};

// The blank-preceded values of the same line (at most max, 1 to 32767) into a
// new array of exactly the number read (delete[] it); a value beyond max is
// reported and ends the reading with the first max values kept. 1 done; on
// failure (printed) nothing is handed out and 0.
int LoadCreateWORDArrayOpenFile(FILE* file, int max, uint16_t** array, int16_t* count);
// A new list of what LoadCreateWORDArrayOpenFile read; null on failure.
CWORDList* LoadCreateWORDListOpenFile(FILE* file, int max);
// A new list of size values (size 0: the line begins with the size) read by
// ReadSizedWordArraySW; values the line lacks are 0. Null on failure.
CWORDList* LoadCreateWListSWOpenFile(FILE* file, uint16_t size);
// The prefix, then each value as "%d " and a line break; nothing for a list
// without values (1). The count is not written: the reader is told the size.
int WriteSizedWordArraySW(FILE* file, const CWORDList* list, const char* prefix);
