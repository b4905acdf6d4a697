// The engine's conversation keyword list: its slots, adding and finding
// keywords, the keyword match with its wildcard, and the conversation
// input loop.
#include <cstring>
#include <new>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "script/script_engine.h"

namespace {
// Matches what the player types against a fixed array of keywords and turns the match into a jump
// in the script. AddKeyWord fills the slots, making the array on first use. ConvInput then
// prompts, FindKeyWord gives the tag of the first slot that matches, and GotoID jumps to it. Slot
// order is thus match order, and tag 0 stands for no match.
constexpr int32_t kDefaultKeyWordSlots = 64;
constexpr int kMaxAnswer = 512;
constexpr uint8_t kOriginalInputMode = 1;

// Only the ASCII letters fold: the match must not depend on a locale.
inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

KWEntry::KWEntry(const char* keyword, uint16_t tag) : KeyWord(AllocString(keyword)), Tag(tag) {}

KWEntry::~KWEntry() { delete[] KeyWord; }

// The star is tested before the end of the input, so HEL* takes "hel" as well as "hello", and
// whatever follows the star is ignored. Without a star both texts must end together.
int MatchKeyWord(const char* input, const char* keyword) {
  if (!input || !keyword) return 0;
  for (;; ++input, ++keyword) {
    if (*keyword == '*') return 1;
    if (!*input) return !*keyword;
    if (!*keyword) return 0;
    if (*input != *keyword && Upper(*input) != Upper(*keyword)) return 0;
  }
}

void CScriptEngine::FreeKeyWords() {
  for (int32_t i = 0; i < KWSlots; ++i) delete KWList[i];
  delete[] KWList;
  KWList = nullptr;
  KWSlots = 0;
}

int CScriptEngine::InitKeyWords(int32_t n) {
  FreeKeyWords();
  if (n < 1) n = kDefaultKeyWordSlots;
  KWList = new (std::nothrow) KWEntry*[n]();
  if (!KWList) return 0;
  // Set only after the allocation, so a failure leaves a null list with zero slots.
  KWSlots = n;
  return 1;
}

int CScriptEngine::AddKeyWord(const char* keyword, uint16_t tag) {
  if (!KWList && !InitKeyWords(kDefaultKeyWordSlots)) {
    PrintMessage("ERROR (AddKeyWord): Init failed");
    return 0;
  }
  if (!keyword) keyword = "";
  for (int32_t i = 0; i < KWSlots; ++i) {
    KWEntry*& slot = KWList[i];
    // Slots fill from the front, so the first empty one shows that the keyword is not listed yet.
    if (!slot) {
      slot = new (std::nothrow) KWEntry(keyword, tag);
      if (!slot || !slot->KeyWord) {
        delete slot;
        slot = nullptr;
        PrintMessage("ERROR (AddKeyWord): Could not create new keyword object");
        return 0;
      }
      return 1;
    }
    if (IsEqualNoCase(slot->KeyWord, keyword, 0)) {
      slot->Tag = tag;
      return 1;
    }
  }
  PrintMessage("ERROR (AddKeyWord): List full, could not add keyword");
  return 0;
}

uint16_t CScriptEngine::FindKeyWord(const char* text) const {
  if (!text || !KWList) return 0;
  for (int32_t i = 0; i < KWSlots; ++i) {
    const KWEntry* entry = KWList[i];
    if (entry && MatchKeyWord(text, entry->KeyWord)) return entry->Tag;
  }
  return 0;
}

int CScriptEngine::ConvInput() {
  SafetyCount = 0;
  for (;;) {
    PrintMessageNNL("%s", Prompt);
    const char* answer = InputString(kMaxAnswer, kOriginalInputMode);
    // A quit ends the conversation; the runner stops before the next line.
    if (AIsQuitting() || !answer || !*answer) return 1;
    // Compared with exact case and before the keywords, so a lone star keyword cannot catch it.
    if (strcmp(answer, "!EXIT") == 0) {
      Done = 1;
      return 1;
    }
    if (answer[0] == '_') continue;
    uint16_t tag = FindKeyWord(answer);
    if (!tag) {
      PrintMessageText(Reply);
      continue;
    }
    if (GotoID(tag)) return 1;
    // A tag without a line does not end the conversation: the loop prompts again.
    PrintMessage("SCRIPT ERROR (ConvInput): Invalid tag %d", tag);
  }
}
