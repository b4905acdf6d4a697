// The random-encounter tables: entries, the weighted pick and the loader.
#include "data/maps/enc_table.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "data/keyword_tables.h"
#include "data/maps/tile_keywords.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/random.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

CGEncTable::~CGEncTable() { Clear(); }

void CGEncTable::Clear() {
  for (int32_t i = 0; i < count_; ++i) delete entries_[i];
  delete[] entries_;
  delete[] weights_;
  delete[] bucketStart_;
  entries_ = nullptr;
  weights_ = nullptr;
  bucketStart_ = nullptr;
  indexed_ = false;
  size_ = count_ = capacity_ = 0;
}

int CGEncTable::Init(int32_t n) {
  Clear();
  if (n < 0 || n > 65535) return 0;
  size_ = n;  // a limit: the slots are made as entries come
  return 1;
}

int CGEncTable::SetParams(int32_t period, int32_t chance, int32_t cap) {
  Period = period;
  Chance = chance;
  Cap = cap;
  return 1;
}

int CGEncTable::AddEntry(CGEncEntry** entry, int32_t weight) {
  if (entry) *entry = nullptr;
  if (weight < 0 || weight > std::numeric_limits<int32_t>::max() - TotalWeight) return 0;
  TotalWeight += weight;
  indexed_ = false;
  if (count_ >= size_) return 0;
  if (count_ == capacity_) {
    const int32_t grown = capacity_ ? (capacity_ > size_ / 2 ? size_ : capacity_ * 2) : (size_ < 8 ? size_ : 8);
    auto** larger = new (std::nothrow) CGEncEntry*[grown];
    auto* weights = new (std::nothrow) int32_t[grown];
    if (!larger || !weights) {
      delete[] larger;
      delete[] weights;
      return 0;
    }
    if (count_) {
      memcpy(larger, entries_, sizeof(CGEncEntry*) * count_);
      memcpy(weights, weights_, sizeof(int32_t) * count_);
    }
    delete[] entries_;
    delete[] weights_;
    entries_ = larger;
    weights_ = weights;
    capacity_ = grown;
  }
  auto* made = new (std::nothrow) CGEncEntry;
  if (!made) return 0;
  made->RunningWeight = TotalWeight;
  weights_[count_] = TotalWeight;
  entries_[count_++] = made;
  if (entry) *entry = made;
  return 1;
}

CGEncEntry* CGEncTable::Pick(uint8_t mode) {
  if (mode == 0) {
    // Widened: a period of INT32_MIN comes straight from the file.
    if (int64_t{Cursor} < int64_t{Period} - 1) {
      ++Cursor;
      return nullptr;
    }
    Cursor = 0;
  }
  if (mode != 2 && CurrentCount >= Cap) return nullptr;
  if (mode == 0 && RandomInt(1, 100) > Chance) return nullptr;
  if (TotalWeight < 1) return nullptr;
  const int32_t r = RandomInt(1, TotalWeight);
  // Running weights never fall. An index of buckets of the weight range
  // narrows the search to the entries of r's bucket, which are then halved
  // without branches.
  if (count_ < 1) return nullptr;
  if (!indexed_ && !BuildIndex()) return nullptr;
  const int64_t b = (static_cast<int64_t>(r) - 1) * buckets_ / TotalWeight;
  const int32_t first = bucketStart_[b];
  if (first >= count_) return nullptr;  // past the last entry of a full table
  const int32_t last = bucketStart_[b + 1] < count_ ? bucketStart_[b + 1] : count_ - 1;
  int32_t n = last - first + 1;
  const int32_t* base = weights_ + first;
  while (n > 1) {
    const int32_t half = n / 2;
    base += (base[half - 1] < r) * half;
    n -= half;
  }
  const int32_t lo = static_cast<int32_t>(base - weights_) + (*base < r);
  if (lo >= count_) return nullptr;
  ++CurrentCount;
  return entries_[lo];
}

int CGEncTable::BuildIndex() {
  delete[] bucketStart_;
  bucketStart_ = nullptr;
  int32_t k = 1;
  while (k < count_ && k < (1 << 20)) k <<= 1;
  bucketStart_ = new (std::nothrow) int32_t[k + 1];
  if (!bucketStart_) return 0;
  buckets_ = k;
  // Bucket b holds the draws from b * total / k + 1 on; its start is the
  // first entry whose running weight reaches that draw.
  int32_t i = 0;
  for (int32_t b = 0; b <= k; ++b) {
    const int64_t from = static_cast<int64_t>(b) * TotalWeight / k + 1;
    while (i < count_ && weights_[i] < from) ++i;
    bucketStart_[b] = i;
  }
  indexed_ = true;
  return 1;
}

void CGEncTable::DecCount() {
  if (CurrentCount > 0) --CurrentCount;
}

void CGEncTable::SetEncCount(int32_t value) {
  if (value < 0 || value > Cap) PrintMessage("ERROR (SetEncCount): Value outside limits (%d not in 0-%d)", value, Cap);
  CurrentCount = value;
}

CGEncEntry* CGEncTable::GetEntry(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  return entries_[index];
}

namespace {

// The whole file in memory; false when it cannot be read.
bool ReadWhole(FILE* file, std::string* text) {
  char chunk[65536];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, got);
  return !ferror(file);
}

// A cursor over one line of the text: [p, end).
struct Line {
  const char* p;
  const char* end;
  void SkipBlanks() {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f')) ++p;
  }
  // A word up to white space, copied bounded into out.
  bool Word(char* out, size_t size) {
    SkipBlanks();
    const char* start = p;
    while (p < end && !text_scan::IsSpace(static_cast<unsigned char>(*p))) ++p;
    const size_t n = static_cast<size_t>(p - start);
    const size_t copy = n < size - 1 ? n : size - 1;
    memcpy(out, start, copy);
    out[copy] = 0;
    return n > 0;
  }
  // The next word as Word would copy it into a buffer of size bytes, read as
  // a C string (up to a zero byte in it), seen in place in the line.
  std::string_view WordInPlace(size_t size) {
    SkipBlanks();
    const char* start = p;
    while (p < end && !text_scan::IsSpace(static_cast<unsigned char>(*p))) ++p;
    const size_t n = static_cast<size_t>(p - start);
    const size_t copy = n < size - 1 ? n : size - 1;
    size_t k = 0;
    while (k < copy && start[k]) ++k;
    return std::string_view(start, k);
  }
  // A decimal number as scanf's %d reads it (saturating).
  bool Number(int64_t* value) {
    SkipBlanks();
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    if (q >= end || *q < '0' || *q > '9') return false;
    int64_t v = 0;
    for (; q < end && *q >= '0' && *q <= '9'; ++q) v = text_scan::Accumulate(v, *q - '0', negative);
    p = q;
    *value = v;
    return true;
  }
};

// The header: a line beginning "ENCTABLE:", at least one blank and its values.
bool FindHeader(const std::string& text, int64_t* v) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* eol = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!eol) eol = end;
    if (eol - p > 10 && memcmp(p, "ENCTABLE: ", 10) == 0) {
      Line line{p + 9, eol};
      line.SkipBlanks();
      if (line.p < eol) {
        for (int i = 0; i < 4; ++i)
          if (!line.Number(&v[i])) return false;
        return true;
      }
    }
    p = eol + 1;
  }
  return false;
}

// The words of an encounter table, matched whole and in their case.
enum class EncKey { kNone, kEntry, kTerrain, kTempDef, kFill, kAgro };

// The word lies in a text readable up to limit.
EncKey FindEncKey(std::string_view word, const char* limit) {
  static const KeywordTable<EncKey> kKeys({{"ENC:", EncKey::kEntry},
                                           {"TCAP:", EncKey::kTerrain},
                                           {"TEMPDEF", EncKey::kTempDef},
                                           {"FILL", EncKey::kFill},
                                           {"AGRO:", EncKey::kAgro}},
                                          EncKey::kNone);
  return kKeys.Find(word, limit);
}

void ReadEncLines(const std::string& text, CGEncTable* table) {
  const char* p = text.data();
  const char* const end = p + text.size();
  CGEncEntry* last = nullptr;
  // The keyword as a 64-byte buffer would have held it.
  constexpr size_t kWordSize = 64;
  while (p < end) {
    // "%s": white space, line breaks included, then the word; the rest of
    // its line goes with it.
    while (p < end && text_scan::IsSpace(static_cast<unsigned char>(*p))) ++p;
    if (p >= end) return;
    const char* eol = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!eol) eol = end;
    Line line{p, eol};
    p = eol < end ? eol + 1 : end;
    const EncKey key = FindEncKey(line.WordInPlace(kWordSize), end);
    if (key == EncKey::kEntry) {
      int64_t weight = 0, id = 0;
      char kind[32];
      if (!line.Number(&weight) || !line.Word(kind, sizeof kind) || !line.Number(&id)) continue;
      CGEncEntry* entry = nullptr;
      if (weight < 0 || weight > std::numeric_limits<int32_t>::max() || !table->AddEntry(&entry, ToInt32(weight))) {
        PrintMessage("ERROR (Random encounter table loader): Could not add entry");
        continue;
      }
      entry->Kind = static_cast<uint8_t>(GetObjectTypeID(kind));
      entry->ObjID = ToU16(id);
      last = entry;
    } else if (key == EncKey::kTerrain) {
      char terrain[32];
      if (last && line.Word(terrain, sizeof terrain)) last->Terrain = ParseTerrainKeyword(terrain);
    } else if (key == EncKey::kTempDef) {
      if (last) last->Flags |= CGEncEntry::kTempDef;
    } else if (key == EncKey::kFill) {
      table->Fill = 1;
    } else if (key == EncKey::kAgro) {
      int64_t v = 0;
      if (line.Number(&v)) table->Agro = static_cast<uint8_t>(ToU16(v));
    }
  }
}

}  // namespace

int LoadEncTableFile(CGEncTable** table, const char* path) {
  if (!table) return 0;
  *table = nullptr;
  DebugPrint("Loading encounter table");
  FILE* file = CheckedFOpen(path, "r");
  if (!file) {
    DebugPrint("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  std::string text;
  const bool read = ReadWhole(file, &text);
  fclose(file);
  int64_t v[4] = {0, 0, 0, 0};
  if (!read || !FindHeader(text, v)) return 0;
  auto* made = new (std::nothrow) CGEncTable;
  if (!made || v[0] < 0 || v[0] > 65535 || !made->Init(static_cast<int32_t>(v[0]))) {
    delete made;
    return 0;
  }
  made->SetParams(ToInt32(v[1]), ToInt32(v[2]), ToInt32(v[3]));
  ReadEncLines(text, made);
  *table = made;
  return 1;
}

int LoadEncTable(CGEncTable** table, uint16_t scenarioNum, uint16_t tableNum) {
  char name[32];
  snprintf(name, sizeof name, "enctab%d.dat", tableNum);
  char path[64];
  BuildDataPath(path, sizeof path, scenarioNum, name);
  return LoadEncTableFile(table, path);
}
