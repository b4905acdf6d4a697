// KeywordTable: a loader's keywords and what each stands for, found in one step instead of a chain of compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

// A word with at least sixteen readable bytes from its start, whatever lies
// past its end: a reader's keyword in its word buffer.
struct PaddedWord {
  const char* data;
  size_t size;
};

// Built once (a function's static) from the loader's list of words. A word
// is known by its size and its first sixteen bytes (as two numbers, the
// bytes past its end zero), hashed into a table of slots; the slot's word is
// compared as those numbers and, for a longer word, its remaining bytes.
// Words are compared exactly, letter case and all. A loader asks once for
// every line of its file, so Find is inline throughout; a padded word is
// taken in two loads, without a look at its bytes one by one.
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
    entries_.assign(entries.begin(), entries.end());
    slots_.assign(slots, Slot{});
    for (size_t i = 0; i < entries_.size(); ++i) {
      const std::string_view word = entries_[i].word;
      if (word.size() > longest_) longest_ = word.size();
      Slot slot{};
      slot.size = word.size();
      Prefix(word, &slot.low, &slot.high);
      slot.entry = static_cast<int32_t>(i);
      size_t at = Hash(slot.low, slot.high, slot.size) & mask_;
      while (slots_[at].entry >= 0) at = (at + 1) & mask_;
      slots_[at] = slot;
    }
  }

  // The key of the word; `none` when it is not in the table (or null).
  Key Find(std::string_view word) const {
    uint64_t low, high;
    Prefix(word, &low, &high);
    return Look(word.data(), word.size(), low, high);
  }
  Key Find(const char* word) const {
    if (!word) return none_;
    size_t size = 0;
    while (word[size]) {
      if (++size > longest_) return none_;
    }
    return Find(std::string_view(word, size));
  }
  // A word inside a text whose bytes are readable up to limit: padded when
  // sixteen of them follow its start.
  Key Find(std::string_view word, const char* limit) const {
    if (limit - word.data() >= 16) return Find(PaddedWord{word.data(), word.size()});
    return Find(word);
  }
  [[gnu::always_inline]] Key Find(PaddedWord word) const {
    uint64_t low, high;
    memcpy(&low, word.data, sizeof low);
    memcpy(&high, word.data + 8, sizeof high);
    low = LowBytes(low, word.size);
    high = LowBytes(high, word.size > 8 ? word.size - 8 : 0);
    return Look(word.data, word.size, low, high);
  }

 private:
  struct Slot {
    uint64_t low = 0, high = 0;  // the first sixteen bytes, zero past the word
    size_t size = 0;
    int32_t entry = -1;  // -1: an empty slot
  };

  // The first n bytes of the eight (all of them from n = 8 on).
  static uint64_t LowBytes(uint64_t bytes, size_t n) {
    return n >= 8 ? bytes : bytes & ((uint64_t{1} << (n * 8)) - 1);
  }
  static void Prefix(std::string_view word, uint64_t* low, uint64_t* high) {
    char bytes[16] = {};
    memcpy(bytes, word.data(), word.size() < 16 ? word.size() : 16);
    memcpy(low, bytes, 8);
    memcpy(high, bytes + 8, 8);
  }
  static size_t Hash(uint64_t low, uint64_t high, size_t size) {
    const uint64_t mixed = (low ^ (high * 0xC2B2AE3D27D4EB4Full) ^ size) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 40);
  }
  [[gnu::always_inline]] Key Look(const char* data, size_t size, uint64_t low, uint64_t high) const {
    for (size_t at = Hash(low, high, size) & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.entry < 0) return none_;
      if (slot.low == low && slot.high == high && slot.size == size &&
          (size <= 16 || memcmp(entries_[static_cast<size_t>(slot.entry)].word.data() + 16, data + 16, size - 16) == 0))
        return entries_[static_cast<size_t>(slot.entry)].key;
    }
  }

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t longest_ = 0;
  Key none_;
};
