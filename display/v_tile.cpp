// CVTile: the frame table, the name, the substitution rules and the choice of a view slot's frame.
#include "display/v_tile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// The largest frame table a tile takes (rows x steps entries); a count from
// data beyond it is refused rather than allocated.
constexpr int64_t kMaxTableEntries = int64_t{1} << 24;
}  // namespace

// The product is taken in 64 bits, so two large counts cannot overflow before the limit is tested.
// Members change only once the new table exists, which keeps the old table and its sizes matching
// when a call is refused. Zero rows or steps still give a non-null, empty table.
int CVTile::InitFrames(int32_t newRows, int32_t newSteps) {
  if (newRows < 0 || newSteps < 0) return 0;
  const int64_t entries = static_cast<int64_t>(newRows) * newSteps;
  if (entries > kMaxTableEntries) return 0;
  std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[static_cast<size_t>(entries)]());
  if (!table) return 0;
  frames = std::move(table);
  rows = newRows;
  steps = newSteps;
  return 1;
}

// Unlike GetFrame, the step is not wrapped: one at or past the table's steps is refused.
int CVTile::SetFrame(int32_t row, int32_t step, uint16_t frameID) {
  if (!frames || row < 0 || row >= rows || step < 0 || step >= steps) return 0;
  frames[static_cast<size_t>(row) * static_cast<size_t>(steps) + static_cast<size_t>(step)] = frameID;
  return 1;
}

uint16_t CVTile::GetFrame(int32_t row, int32_t step) const {
  if (!frames || row < 0 || row >= rows || steps <= 0) return 0;
  // The remainder of a negative step is negative in C++, hence the correction: with 4 steps, step
  // 5 reads entry 1 and step -1 reads entry 3.
  int32_t s = step % steps;
  if (s < 0) s += steps;
  return frames[static_cast<size_t>(row) * static_cast<size_t>(steps) + static_cast<size_t>(s)];
}

int CVTile::SetName(const char* text) {
  if (!text) {
    name.reset();
    return 1;
  }
  const size_t length = strlen(text);
  // The copy is made before the old name goes, so the text may even be this tile's own name.
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (!copy) return 0;
  memcpy(copy.get(), text, length + 1);
  name = std::move(copy);
  return 1;
}

// A count of 0 still gives a non-null array. FindRule tells the two apart: no array answers with
// the asked row, an empty one goes to the fallback.
int CVTile::InitRules(int32_t n) {
  if (n < 0) return 0;
  std::unique_ptr<CVTileRule[]> made(new (std::nothrow) CVTileRule[static_cast<size_t>(n)]());
  if (!made) return 0;
  rules = std::move(made);
  ruleCount = n;
  return 1;
}

// The old rules are gone even when InitRules then fails.
int CVTile::ResetRules(int32_t n) {
  rules.reset();
  ruleCount = 0;
  return InitRules(n);
}

// The pointer leads into the array and is dead after the next successful InitRules or any
// ResetRules.
CVTileRule* CVTile::GetRule(int32_t i) const {
  if (!rules || i < 0 || i >= ruleCount) return nullptr;
  return &rules[static_cast<size_t>(i)];
}

// Everything that can fail is done on a local tile, so a failure leaves this one unchanged. A 2 x
// 4 source with 3 x 2 asked for gives 3 x 4.
int CVTile::InitByCopy(const CVTile* source, int32_t newRows, int32_t newSteps) {
  if (!source || source == this) return 0;
  CVTile copy;
  if (!copy.InitFrames(std::max(newRows, source->rows), std::max(newSteps, source->steps))) return 0;
  for (int32_t r = 0; r < source->rows; ++r)
    for (int32_t s = 0; s < source->steps; ++s) copy.SetFrame(r, s, source->GetFrame(r, s));
  if (source->rules) {
    if (!copy.InitRules(source->ruleCount)) return 0;
    std::copy(source->rules.get(), source->rules.get() + source->ruleCount, copy.rules.get());
  }
  if (!copy.SetName(source->GetName())) return 0;
  frames = std::move(copy.frames);
  rows = copy.rows;
  steps = copy.steps;
  rules = std::move(copy.rules);
  ruleCount = copy.ruleCount;
  name = std::move(copy.name);
  viewCode = source->viewCode;
  terrainCode = source->terrainCode;
  number = source->number;
  fallback = source->fallback;
  return 1;
}

// Rules are tried in array order and the first match wins, so a narrow rule must precede a broad
// one. The row is written only for the asked and found answers.
int CVTile::FindRule(int32_t* row, int32_t askedRow, int32_t distance, int32_t facing) const {
  if (!row) return kVTRuleError;
  if (!rules) {
    *row = askedRow;
    return kVTRuleAsked;
  }
  // A facing outside 0 to 3 gives no bit and so matches only rules without a facing limit; facing
  // 2 gives bit 4, south.
  const uint8_t bit = facing >= 0 && facing <= 3 ? static_cast<uint8_t>(1u << facing) : 0;
  for (int32_t i = 0; i < ruleCount; ++i) {
    const CVTileRule& r = rules[static_cast<size_t>(i)];
    if (r.position != askedRow) continue;
    if (r.distanceTest == 1 && distance != r.low) continue;
    if (r.distanceTest == 2 && (distance < r.low || distance > r.high)) continue;
    if (r.facings != 0 && !(r.facings & bit)) continue;
    *row = r.targetRow;
    return kVTRuleFound;
  }
  if (fallback == kVTFallbackEmpty) return kVTRuleNothing;
  if (fallback == kVTFallbackPos) {
    *row = askedRow;
    return kVTRuleFound;
  }
  return kVTRuleError;
}

// The frame ID is left untouched on a rule error.
int CVTile::GetViewFrame(uint16_t* frameID, int32_t step, int32_t askedRow, int32_t distance, int32_t facing) const {
  if (!frameID) return 0;
  int32_t row = askedRow;
  switch (FindRule(&row, askedRow, distance, facing)) {
    case kVTRuleAsked:
    case kVTRuleFound: *frameID = GetFrame(row, step); return 1;
    case kVTRuleNothing: *frameID = 0; return 1;
    default: return 0;
  }
}

int ParsePosKeyword(const char* text, uint8_t* value) {
  if (!text || !value) return 0;
  if (strcmp(text, "EMPTY") == 0) {
    *value = kVTFallbackEmpty;
    return 1;
  }
  if (strcmp(text, "POS") == 0) {
    *value = kVTFallbackPos;
    return 1;
  }
  return 0;
}

int ParseDirectionFlag(const char* text, uint8_t* flags) {
  if (!text || !flags) return 0;
  static const char kLetters[] = "NESW";
  // Empty text must be turned away here, because strchr would find the terminating zero of the
  // letters.
  if (text[0] == 0 || text[1] != 0) return 0;
  const char* hit = strchr(kLetters, text[0]);
  if (!hit) return 0;
  *flags = static_cast<uint8_t>(*flags | (1u << (hit - kLetters)));
  return 1;
}
