// String helpers shared by the whole engine.
#include "framework/text/strings.h"

#include <cstring>
#include <new>

#include "framework/text/messages.h"

// Supplies small C-string helpers: owned heap copies, bounded and lower-case copies, comparison,
// blank skipping and in-place shifts. The two owned-copy functions report a failed allocation
// through PrintMessage. The bounded copies build on one another: CopyStringMax is CopyStringUntil
// without a stop, and GetLowerCaseString is LowerCaseCopy into gScratchBuffer. That buffer is
// shared state, so a second GetLowerCaseString call overwrites the result of the first.
char gScratchBuffer[4096];

namespace {
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

char* AllocString(const char* text) {
  if (!text) return nullptr;
  size_t length = strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) {
    PrintMessage("ERROR (AllocString): Could not allocate memory");
    return nullptr;
  }
  memcpy(copy, text, length + 1);
  return copy;
}

int UpdateAllocString(char** owned, const char* text) {
  if (!owned || !text) {
    PrintMessage("ERROR (UpdateAllocString): Missing parameter(s)");
    return 0;
  }
  size_t length = strlen(text);
  if (*owned && strlen(*owned) == length) {
    // Same length: the old copy is reused, so a caller holding its pointer
    // keeps a valid text.
    if (memcmp(*owned, text, length) != 0) memmove(*owned, text, length);
    return 1;
  }
  // The new copy is made before the old one is freed: text may point into it.
  char* copy = new (std::nothrow) char[length + 1];
  if (copy) memcpy(copy, text, length + 1);
  delete[] * owned;
  *owned = copy;
  if (!copy) {
    PrintMessage("ERROR (UpdateAllocString): Could not allocate memory");
    return 0;
  }
  return 1;
}

char GetPrintableChar(int keyCode) { return (keyCode >= 32 && keyCode <= 126) ? static_cast<char>(keyCode) : 0; }

void LowerCaseCopy(const char* source, char* destination, int max) {
  if (!destination || max < 1) return;
  if (!source) {
    destination[0] = '\0';
    return;
  }
  for (int i = 0; i < max; ++i) {
    // The character is stored before the test, so the terminator is copied along with the text.
    destination[i] = ToLower(source[i]);
    if (!source[i]) return;
  }
  // The limit came before the terminator: cut the text at the last byte.
  destination[max - 1] = '\0';
}

char* GetLowerCaseString(const char* text) {
  LowerCaseCopy(text, gScratchBuffer, 512 + 1);
  return gScratchBuffer;
}

void CopyStringMax(char* destination, const char* source, int max) {
  CopyStringUntil(destination, source, nullptr, max);
}

void CopyStringUntil(char* destination, const char* source, const char* stop, int max) {
  if (!destination) return;
  int i = 0;
  if (source) {
    // With max 3, "abcd" leaves i at 3 and the terminator goes into the fourth byte. A null stop
    // matches no position, so only the terminator or max ends the copy.
    for (; i < max && source[i] && source + i != stop; ++i) destination[i] = source[i];
  }
  destination[i] = '\0';
}

int IsEqualNoCase(const char* a, const char* b, int n) {
  if (!a || !b) return 0;
  for (int i = 0; n == 0 || i < n; ++i) {
    // Comparing before testing for the end makes "ab" against "abc" fail at index 2, and neither
    // text is read past its terminator.
    if (ToUpper(a[i]) != ToUpper(b[i])) return 0;
    if (!a[i]) return 1;
  }
  return 1;
}

void SkipBlanks(const char** text, int max) {
  if (!text || !*text) return;
  for (int i = 0; i < max && **text == ' '; ++i) ++*text;
}

void SkipBlanks(char** text, int max) {
  if (!text || !*text) return;
  for (int i = 0; i < max && **text == ' '; ++i) ++*text;
}

int ShiftTextRight(char* text, int n, int length) {
  if (!text || n < 1 || length < 2 || length <= n) return 0;
  // memmove copes with the overlap. "abcde" with n 2 and length 5 becomes "ababc": the gap keeps
  // its old characters until the caller fills it.
  memmove(text + n, text, static_cast<size_t>(length - n));
  return 1;
}

int ShiftTextLeft(char* text, int n, int length) {
  if (!text || n < 1 || length < 2 || length <= n) return 0;
  memmove(text, text + n, static_cast<size_t>(length - n));
  return 1;
}

int IsDigit(int character) { return (character >= '0' && character <= '9') ? 1 : 0; }
