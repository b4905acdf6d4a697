// File utilities: the checked open, existence and length, paths, extensions, raw 32-bit values, missing-file copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens a file through the platform layer ("r" reads text with CR before LF
// removed, "rb" reads raw bytes); null for a null or empty name or a failed open.
// A text file read (mode "r") above the size limit of text files is refused
// with a line saying so.
FILE* CheckedFOpen(const char* name, const char* mode);
// Closes a file that was written: 1 only when every write reached the file,
// that is when no write failed on the way (the stream's error flag), the
// last buffered bytes were written (fflush) and the close succeeded. The
// file is closed in every case; a null file gives 0.
int CheckedFClose(FILE* file);
// A text file opened as raw bytes, for a reader that folds its line ends
// itself; refused above the same limit with the same line.
FILE* CheckedFOpenTextBytes(const char* name);
// 1 when the path exists, as a file or a directory.
int FileExists(const char* path);
// The size of a file in bytes; 0 when it cannot be opened or measured (also
// for a file of 4 GiB or more, which no 32-bit size can describe).
int GetFileLength(uint32_t* length, const char* name);
// Writes the name unchanged when it holds a backslash, else "directory\name",
// into out of outSize bytes. 0 and nothing written when an argument is null;
// 0 and an empty out when the path does not fit.
int BuildFilePath(char* out, const char* name, const char* directory, size_t outSize);
// The text after the last dot of the name; null when it has none.
const char* GetFileExtension(const char* name);
// The name without its last dot and what follows, cut to max - 1 characters.
void StripExtension(char* out, const char* name, int max);
// A 32-bit value as four raw bytes, lowest first; 1 done, 0 for a null file or
// a short transfer.
int WriteDWord(FILE* file, uint32_t value);
int ReadDWord(FILE* file, uint32_t* value);
// Copies each plain file of source that destination lacks; existing files are
// left alone. 0 when a directory is missing or a copy fails.
int CopyMissingDirFiles(const char* source, const char* destination);
