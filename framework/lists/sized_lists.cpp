// The sized number lists of the data files: a count and its values on one line, read and written.
#include "framework/lists/sized_lists.h"

#include <limits>
#include <new>

#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

// A count as printed in a message: the value read, held to the int range.
int Shown(int64_t value) { return static_cast<int>(ToInt32(value)); }

// Reads a count and fills a new array of that many values, T being the stored
// type of each value; the messages name the calling reader.
template <typename T>
int ReadSized(const char* name, FILE* file, T** array, int16_t* count, int max) {
  if (array) *array = nullptr;
  if (count) *count = 0;
  if (!file || !array || !count) {
    PrintMessage("ERROR (%s): Missing or invalid parameter(s)", name);
    return 0;
  }
  // The count is judged as written, before any narrowing: 70000 is refused,
  // not taken as the 4464 that its low 16 bits would give.
  int64_t declared = 0;
  ScanNumber(file, &declared);
  if (declared < 1 || declared >= max || declared > std::numeric_limits<int16_t>::max()) {
    PrintMessage("ERROR (%s): Invalid list size %d", name, Shown(declared));
    return 0;
  }
  int16_t size = static_cast<int16_t>(declared);
  T* values = new (std::nothrow) T[size]();
  if (!values) {
    PrintMessage("ERROR (%s): Could not allocate list size %d", name, size);
    return 0;
  }
  int16_t filled = 0;
  while (const char* word = ReadWord(file)) {
    if (filled >= size) {
      PrintMessage("ERROR (%s): Allocation size %d too small", name, size);
      break;
    }
    values[filled++] = static_cast<T>(ToU16(ParseDecimal(word)));
  }
  *array = values;
  *count = size;
  return 1;
}

}  // namespace

int ReadSizedWordArray(FILE* file, uint16_t** array, int16_t* count, int max) {
  return ReadSized<uint16_t>("ReadSizedWordArray", file, array, count, max);
}

int ReadSizedByteArray(FILE* file, uint8_t** array, int16_t* count, int max) {
  return ReadSized<uint8_t>("ReadSizedByteArray", file, array, count, max);
}

int ReadSizedWordArraySW(FILE* file, uint16_t** array, uint16_t size, uint16_t* outSize, uint16_t* outCount) {
  if (array) *array = nullptr;
  if (!file || !array) {
    PrintMessage("ERROR (ReadSizedWordArraySW): Missing or invalid parameter(s)");
    return 0;
  }
  int64_t declared = size;
  if (size == 0) {
    ScanNumber(file, &declared);
    if (declared < 0 || declared > std::numeric_limits<uint16_t>::max()) {
      PrintMessage("ERROR (ReadSizedWordArraySW): Invalid list size %d", Shown(declared));
      return 0;
    }
  }
  if (declared == 0) {
    PrintMessage("ERROR (ReadSizedWordArraySW): Invalid list size 0");
    return 0;
  }
  uint16_t length = static_cast<uint16_t>(declared);
  uint16_t* values = new (std::nothrow) uint16_t[length]();
  if (!values) {
    PrintMessage("ERROR (ReadSizedWordArraySW): Could not allocate list size %d", length);
    return 0;
  }
  uint16_t filled = 0;
  while (const char* word = ReadWord(file)) {
    if (filled >= length) {
      PrintMessage("ERROR (ReadSizedWordArraySW): Allocation size %d too small", length);
      break;
    }
    values[filled++] = ToU16(ParseDecimal(word));
  }
  *array = values;
  if (outSize) *outSize = length;
  if (outCount) *outCount = filled;
  return 1;
}

int WriteSizedWordArray(FILE* file, const uint16_t* values, int count) {
  if (!file || !values || count < 1) {
    PrintMessage("ERROR (WriteSizedWordArray): Missing or invalid parameter(s)");
    return 0;
  }
  fprintf(file, "%d ", count);
  for (int i = 0; i < count; ++i) fprintf(file, "%d ", values[i]);
  fprintf(file, "\n");
  return 1;
}
