// The sized number lists of the data files: a count and its values on one line, read and written.
#pragma once

#include <cstdint>
#include <cstdio>

// A count ("%hd", 1 to max - 1) and up to that many blank-preceded values of
// the same line; values the line lacks are 0, and a value beyond the count is
// reported and ends the reading (1 all the same). The caller frees the array
// with delete[]. On failure (printed) a null array, count 0 and 0.
int ReadSizedWordArray(FILE* file, uint16_t** array, int16_t* count, int max);
int ReadSizedByteArray(FILE* file, uint8_t** array, int16_t* count, int max);
// size values (size 0: the line begins with the size, "%hu"), filled from the
// words of the line; outSize and outCount (either may be null) receive the
// size and the number of values read. On failure a null array and 0.
int ReadSizedWordArraySW(FILE* file, uint16_t** array, uint16_t size, uint16_t* outSize, uint16_t* outCount);
// The count and each value as "%d ", then a line break; 0 for a missing file
// or values or a count below 1.
int WriteSizedWordArray(FILE* file, const uint16_t* values, int count);
