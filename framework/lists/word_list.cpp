// CWORDList: a counted array of 16-bit values, with the readers and the writer of its list lines.
#include "framework/lists/word_list.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "framework/lists/sized_lists.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

// Reads numbers from the current line of a text file into arrays, wraps those in CWORDList objects
// and writes such lists back as text. LoadCreateWORDArrayOpenFile gathers the words in a buffer of
// max values and copies them to an array of the exact size, which LoadCreateWORDListOpenFile
// passes on to a new list. LoadCreateWListSWOpenFile does the same with an array from
// ReadSizedWordArraySW. An array belongs to the function that received it until a list takes the
// pointer; after that the list's destructor frees it.
int LoadCreateWORDArrayOpenFile(FILE* file, int max, uint16_t** array, int16_t* count) {
  if (!file || !array || !count) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)");
    return 0;
  }
  // The count is held in 16 signed bits, so no more values than that fit.
  if (max < 1 || max > std::numeric_limits<int16_t>::max()) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (%d)", max);
    return 0;
  }
  std::unique_ptr<uint16_t[]> buffer(new (std::nothrow) uint16_t[max]);
  if (!buffer) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array buffer of %d elements", max);
    return 0;
  }
  int read = 0;
  while (const char* word = ReadWord(file)) {
    // The test comes before the store, so the buffer cannot overrun. With max 3 and five words on
    // the line, the fourth is read but not stored and the fifth is never asked for.
    if (read >= max) {
      PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (%d)", max);
      break;
    }
    buffer[read++] = ToU16(ParseDecimal(word));
  }
  // For a line without words this asks for 0 elements, which still gives a non-null pointer, so an
  // empty line counts as success and not as a failed allocation.
  uint16_t* result = new (std::nothrow) uint16_t[read];
  if (!result) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array of %d elements", read);
    return 0;
  }
  if (read) memcpy(result, buffer.get(), static_cast<size_t>(read) * sizeof(uint16_t));
  *array = result;
  *count = static_cast<int16_t>(read);
  return 1;
}

CWORDList* LoadCreateWORDListOpenFile(FILE* file, int max) {
  uint16_t* values = nullptr;
  int16_t count = 0;
  if (!LoadCreateWORDArrayOpenFile(file, max, &values, &count)) return nullptr;
  CWORDList* list = new (std::nothrow) CWORDList;
  if (!list) {
    delete[] values;
    PrintMessage("ERROR (LoadCreateWORDListOpenFile): Failed to create object");
    return nullptr;
  }
  list->values = values;
  list->count = count;
  return list;
}

CWORDList* LoadCreateWListSWOpenFile(FILE* file, uint16_t size) {
  uint16_t* values = nullptr;
  uint16_t length = 0;
  if (!ReadSizedWordArraySW(file, &values, size, &length, nullptr)) return nullptr;
  // A size the list's 16-bit signed count cannot hold is a list that cannot be made.
  CWORDList* list = length <= std::numeric_limits<int16_t>::max() ? new (std::nothrow) CWORDList : nullptr;
  // Also reached for a length above 32767, such as 40000. No list owns the values yet, so they are
  // freed here.
  if (!list) {
    delete[] values;
    PrintMessage("ERROR (LoadCreateWListSWOpenFile): Failed to create object");
    return nullptr;
  }
  list->values = values;
  list->count = static_cast<int16_t>(length);
  return list;
}

int WriteSizedWordArraySW(FILE* file, const CWORDList* list, const char* prefix) {
  if (!file || !list) {
    PrintMessage("ERROR (WriteSizedWordArraySW): Missing or invalid parameter(s)");
    return 0;
  }
  if (!list->values || list->count < 1) return 1;
  if (prefix) fputs(prefix, file);
  // The last value gets its blank too: 5 and 12 become "5 12 " before the line break.
  for (int16_t i = 0; i < list->count; ++i) fprintf(file, "%d ", list->values[i]);
  fputc('\n', file);
  return 1;
}
