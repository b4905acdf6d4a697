// The free field readers that loaders use on a data file's open file: keys, texts, words and bytes.
#include "framework/text/field_readers.h"

#include <cstring>

#include "framework/text/strings.h"
#include "framework/text/text_scan.h"
#include "platform/stream_cursor.h"

namespace {

constexpr char kNullText[] = "<NULL>";

}  // namespace

int SeekKeyword(FILE* file, const char* keyword) {
  if (!file || !keyword || !*keyword || win::HasStreamHitEnd(file)) return 0;
  bool inBlock = false;
  for (;;) {
    ScanToken(file, gScratchBuffer, sizeof(gScratchBuffer));
    if (inBlock) {
      if (strcmp(gScratchBuffer, "*/") == 0) inBlock = false;
    } else if (strcmp(gScratchBuffer, "/*") == 0) {
      inBlock = true;
    } else if (strcmp(gScratchBuffer, keyword) == 0) {
      return 1;
    }
    // With no match, this is the only way out of the loop, as the result of ScanToken is not
    // looked at.
    if (!SkipRestOfLine(file)) return 0;
  }
}

int GetKeyValue(FILE* file, const char* key, char* out, size_t outSize) {
  if (!out || outSize == 0) return 0;
  out[0] = 0;
  if (!file || !key) return 0;
  size_t keyLength = strlen(key);
  int found = 0;
  // Lines are taken whole (cut to the scratch buffer); a line that is too
  // long for it cannot carry a key anyway beyond what fits.
  for (;;) {
    int got = ScanUntil(file, "\n", gScratchBuffer, sizeof(gScratchBuffer));
    if (got == kScanEnd) break;
    const char* line = gScratchBuffer;
    // The order of the tests keeps the indexes inside the text: once the key has matched,
    // line[keyLength] is at worst the terminator. With key "name" and line "name:  Bob", the value
    // starts at index 5 and the blanks are then stepped over to "Bob".
    if (got == 1 && strncmp(line, key, keyLength) == 0 && line[keyLength] == ':' && line[keyLength + 1] == ' ') {
      const char* value = line + keyLength + 1;
      while (*value == ' ') ++value;
      // A key with only blanks after it does not end the search, so a later line with the same key
      // can still supply the value.
      if (*value) {
        snprintf(out, outSize, "%s", value);
        found = 1;
        break;
      }
    }
    if (!SkipRestOfLine(file)) break;
  }
  // Callers may ask for keys in any order because each search starts from the top, but a position
  // they held in the file is lost.
  rewind(file);
  return found;
}

char* AllocStringUnlessNull(const char* text) {
  if (!text || strcmp(text, kNullText) == 0) return nullptr;
  return AllocString(text);
}

char* ReadQuotedString(FILE* file) {
  if (!file) return nullptr;
  int c = getc(file);
  if (c != ' ') {
    if (c != EOF) ungetc(c, file);
    return nullptr;
  }
  do c = getc(file);
  while (c == ' ');
  if (c != '"') {
    // The blanks are already consumed here; only the character that is no quote goes back.
    if (c != EOF) ungetc(c, file);
    return nullptr;
  }
  if (ScanUntil(file, "\"", gScratchBuffer, sizeof(gScratchBuffer)) != 1) return nullptr;
  c = getc(file);  // the closing quote
  if (c != '"' && c != EOF) ungetc(c, file);
  return AllocStringUnlessNull(gScratchBuffer);
}

char* ReadWordAlloc(FILE* file) {
  if (!file || ScanBlankWord(file, gScratchBuffer, sizeof(gScratchBuffer)) != 1) return nullptr;
  // The copy outlives the next reader call, which overwrites the scratch buffer.
  return AllocString(gScratchBuffer);
}

char* ReadRestOfLine(FILE* file) {
  if (!file) return nullptr;
  // The result points into the shared scratch buffer: it must not be freed, and must be used or
  // copied before another reader runs.
  return ScanUntil(file, "\n", gScratchBuffer, sizeof(gScratchBuffer)) == 1 ? gScratchBuffer : nullptr;
}

char* ReadToSemicolon(FILE* file) {
  if (!file) return nullptr;
  return ScanUntil(file, ";\n", gScratchBuffer, sizeof(gScratchBuffer)) == 1 ? gScratchBuffer : nullptr;
}

char* ReadWord(FILE* file) {
  if (!file) return nullptr;
  return ScanBlankWord(file, gScratchBuffer, sizeof(gScratchBuffer)) == 1 ? gScratchBuffer : nullptr;
}

char* ReadWordSkipBlanks(FILE* file) {
  if (!file) return nullptr;
  return ScanWordSkipBlanks(file, gScratchBuffer, sizeof(gScratchBuffer)) == 1 ? gScratchBuffer : nullptr;
}

int ReadByteValue(FILE* file, uint8_t* value) {
  int64_t number = 0;
  // On failure the target keeps its old value.
  if (!file || ScanNumber(file, &number) != 1) return 0;
  if (value) *value = static_cast<uint8_t>(ToU16(number) & 0xFF);
  return 1;
}
