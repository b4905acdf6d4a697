// The free field readers that loaders use on a data file's open file: keys, texts, words and bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Scans forward to a line whose first word is the keyword, passing over block
// comments; 1 with the file right after that word, 0 at the end of the file.
int SeekKeyword(FILE* file, const char* keyword);
// Finds a line beginning in its first column with "key:", at least one blank
// and a non-empty rest, and copies the rest into out (outSize bytes, cut to
// fit; cleared first). The file is rewound to its start in every case.
int GetKeyValue(FILE* file, const char* key, char* out, size_t outSize);
// Null for "<NULL>" (and for null), else a new owned copy.
char* AllocStringUnlessNull(const char* text);
// At least one blank, then "text": a new owned copy of the text; null without
// the blank (nothing consumed), for an empty text, at the end of the file or
// for "<NULL>".
char* ReadQuotedString(FILE* file);
// A blank-preceded word of the same line as a new owned copy; null when none.
char* ReadWordAlloc(FILE* file);
// In gScratchBuffer: the rest of the line / up to a semicolon or line break
// (the semicolon stays unread) / a blank-preceded word / a word after any
// blanks. Null when empty.
char* ReadRestOfLine(FILE* file);
char* ReadToSemicolon(FILE* file);
char* ReadWord(FILE* file);
char* ReadWordSkipBlanks(FILE* file);
// "%hu" stored as its low byte (300 becomes 44); a null target only consumes.
int ReadByteValue(FILE* file, uint8_t* value);
