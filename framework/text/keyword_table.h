// KeywordTable: a loader's keywords and what each stands for, found in one step instead of a chain of compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

// Built once (a function's static) from the loader's list of words; Find
// hashes the word by its length and its first and last characters into a
// table of slots, and compares it with the one or few words found there.
// Words are compared exactly, letter case and all.
template <typename Key>
class KeywordTable {
 public:
  struct Entry {
    std::string_view word;
    Key key;
  };

  KeywordTable(std::initializer_list<Entry> entries, Key none) : none_(none) {
    size_t slots = 16;
    while (slots < entries.size() * 4) slots *= 2;
    mask_ = slots - 1;
    slots_.assign(slots, -1);
    entries_.assign(entries.begin(), entries.end());
    for (size_t i = 0; i < entries_.size(); ++i) {
      size_t at = Hash(entries_[i].word) & mask_;
      while (slots_[at] >= 0) at = (at + 1) & mask_;
      slots_[at] = static_cast<int32_t>(i);
    }
  }

  // The key of the word; `none` when it is not in the table (or null).
  Key Find(std::string_view word) const {
    for (size_t at = Hash(word) & mask_;; at = (at + 1) & mask_) {
      const int32_t i = slots_[at];
      if (i < 0) return none_;
      const Entry& entry = entries_[static_cast<size_t>(i)];
      if (entry.word.size() == word.size() && std::memcmp(entry.word.data(), word.data(), word.size()) == 0)
        return entry.key;
    }
  }
  Key Find(const char* word) const { return word ? Find(std::string_view(word)) : none_; }

 private:
  static size_t Hash(std::string_view word) {
    if (word.empty()) return 0;
    const auto first = static_cast<unsigned char>(word.front());
    const auto last = static_cast<unsigned char>(word.back());
    const auto second = static_cast<unsigned char>(word.size() > 1 ? word[1] : 0);
    return (word.size() * 131u) ^ (first * 31u) ^ (second * 7u) ^ (last * 17u);
  }

  std::vector<Entry> entries_;
  std::vector<int32_t> slots_;
  size_t mask_ = 0;
  Key none_;
};
