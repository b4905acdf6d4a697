// The resolvers of names that come from data and saves: data-directory files and save directories.
#pragma once

#include <cstddef>

// 1 for a plain file name: 1 to 255 bytes, no '/', '\' or ':', no control
// character, and neither "." nor "..".
int IsPlainFileName(const char* name);

// "DATA%d\%s" for a file name taken from a scenario's data, into out of
// outSize bytes. The name may name a subdirectory of the data directory or,
// through "..", a file beside the data directories (shared between data
// sets), but the result never leaves the root that holds the data and save
// directories: an absolute name, one with a drive letter (any ':') or one
// whose ".." parts climb above that root is refused, as is an empty one. 0 and an empty out when refused or when
// the path does not fit; the caller then reports that it could not open the file.
int BuildDataPath(char* out, size_t outSize, int dataSet, const char* name);

// "%s\%s": a file name taken from data joined to the directory of the file
// that named it, by the same rule as BuildDataPath (the name stays inside the
// directory). 0 and an empty out when refused, for a null directory or when
// the path does not fit.
int BuildDirPath(char* out, size_t outSize, const char* directory, const char* name);

// "save\%s" for the name of a save, which must be a plain file name. 0 and an
// empty out when refused or when the path does not fit.
int BuildSavePath(char* out, size_t outSize, const char* saveName);

// "save\Default%d", the directory of the current game of a data set: the only
// place that spells it. 0 and an empty out when it does not fit.
int BuildCurrentSaveDir(char* out, size_t outSize, int dataSet);
// "save\Default%d\%s" for a file of that directory; the name must be a plain
// file name. 0 and an empty out when refused or when the path does not fit.
int BuildCurrentSavePath(char* out, size_t outSize, int dataSet, const char* fileName);
