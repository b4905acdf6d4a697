// Owned string copies, case-insensitive comparison, lower-case and bounded
// copies, blank skipping and the text shifts of the line editor.
#pragma once

#include <cstdint>

// The framework's shared 4096-byte text buffer (the readers' line and word
// buffer; GetLowerCaseString's result). Valid until it is next used.
extern char gScratchBuffer[4096];

// A new heap copy of the text (free it with delete[]); null for a null text
// or when it cannot be allocated (which is reported).
char* AllocString(const char* text);
// Makes *owned a copy of text, reusing the old copy when the length is the
// same; otherwise frees it (delete[]) and allocates a new one. 1 done, 0 for a
// missing parameter or a failed allocation (*owned is then null).
int UpdateAllocString(char** owned, const char* text);

// The key code as a character when it is 32..126, else 0 (no character).
char GetPrintableChar(int keyCode);

// Copies at most max bytes of source, terminator included, each in lower
// case; the destination (max bytes) is always terminated, cutting the text
// when it does not fit. A null source gives an empty destination.
void LowerCaseCopy(const char* source, char* destination, int max);
// The lower-case copy of at most 512 characters of the text in gScratchBuffer.
char* GetLowerCaseString(const char* text);

// Copies at most max characters and terminates after the last one copied:
// the destination must hold max + 1 bytes. A null source gives "".
void CopyStringMax(char* destination, const char* source, int max);
// The same, stopping before the character at stop (e.g. a file name's dot).
void CopyStringUntil(char* destination, const char* source, const char* stop, int max);

// 1 when the first n characters (the whole texts for n = 0) are equal with
// a-z taken as A-Z and both texts end at the same place; else 0.
int IsEqualNoCase(const char* a, const char* b, int n);

// Advances *text over at most max leading blanks.
void SkipBlanks(const char** text, int max);
void SkipBlanks(char** text, int max);

// Moves the first length - n characters n places right, opening a gap of n
// at the start. 1, or 0 without moving for a null text, n < 1, length < 2 or
// a length that leaves nothing to move.
int ShiftTextRight(char* text, int n, int length);
// Moves characters n .. length - 1 to the start. Same results.
int ShiftTextLeft(char* text, int n, int length);

// 1 for '0'..'9'.
int IsDigit(int character);
