// KeywordTable: a loader's keywords and what each stands for, found in one step instead of a chain of compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// Built once (a function's static) from the loader's list of words; Find
// hashes the word by its length and its first and last characters into a
// table of slots, and compares it with the one or few words found there.
// Words are compared exactly, letter case and all. A loader asks once for
// every line of its file, so Find is inline throughout: a terminated word is
// measured only as far as the longest keyword (a longer one cannot match),
// and the few bytes of a keyword are compared in a loop of their own.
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
      if (entries_[i].word.size() > longest_) longest_ = entries_[i].word.size();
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
      if (entry.word.size() == word.size() && SameBytes(entry.word.data(), word.data(), word.size()))
        return entry.key;
    }
  }
  Key Find(const char* word) const {
    if (!word) return none_;
    size_t size = 0;
    while (word[size]) {
      if (++size > longest_) return none_;
    }
    return Find(std::string_view(word, size));
  }

 private:
  static size_t Hash(std::string_view word) {
    if (word.empty()) return 0;
    const auto first = static_cast<unsigned char>(word.front());
    const auto last = static_cast<unsigned char>(word.back());
    const auto second = static_cast<unsigned char>(word.size() > 1 ? word[1] : 0);
    return (word.size() * 131u) ^ (first * 31u) ^ (second * 7u) ^ (last * 17u);
  }

  static bool SameBytes(const char* a, const char* b, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  std::vector<Entry> entries_;
  std::vector<int32_t> slots_;
  size_t mask_ = 0;
  size_t longest_ = 0;
  Key none_;
};
