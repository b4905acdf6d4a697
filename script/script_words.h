// The command words of the script language and their 16-bit command codes.
#pragma once

#include <cstddef>
#include <cstdint>

struct SScriptWord {
  const char* word;
  uint16_t code;
};

// Every word with its code, in code order (187 words for 185 codes; 99 has
// none, 6 and 23 have a short second word).
extern const SScriptWord kScriptWords[];
extern const size_t kScriptWordCount;

// Codes below this one are run by the engine itself.
constexpr uint16_t kFirstGameCommandCode = 23;
constexpr uint16_t kTestCommandCode = 186;

// The code of a command word, compared whole, byte for byte and with its
// case; 0 for a word that names no command (and for null). Prints nothing.
uint16_t GetScriptCommandCode(const char* word);
