// CVTile and CVTileRule: what the first-person view draws for a tile ID, by view slot, step, distance and facing; the
// rule keywords.
#pragma once

#include <cstdint>
#include <memory>

// The view slots the first-person display asks for: 0 a cell of the centre
// column; 1, 2 a cell of the left, right column; 3, 4 the next farther cell
// of the left, right column drawn at the nearer cell's distance; 5, 6 a cell
// of the left, right column drawn after its side view before an open cell.
struct CVTileRule {
  uint8_t targetRow = 0;     // the row used when the rule applies
  uint8_t position = 0;      // the asked row the rule applies to
  uint8_t distanceTest = 0;  // 0 any, 1 distance = low, 2 low <= distance <= high
  uint8_t low = 0;
  uint8_t high = 0;
  uint8_t facings = 0;  // bit 1 north, 2 east, 4 south, 8 west; 0 any facing
};

// Answers of CVTile::FindRule.
enum : int { kVTRuleError = 0, kVTRuleAsked = 1, kVTRuleFound = 2, kVTRuleNothing = 3 };
// View codes: above kVTUnblocked a cell blocks the first-person view.
enum : uint8_t { kVTUnblocked = 1, kVTBlocked = 2, kVTClear = 3 };
// What is drawn when the tile has rules and none applies.
enum : uint8_t { kVTFallbackEmpty = 0, kVTFallbackPos = 1 };

class CVTile {
 public:
  std::unique_ptr<uint16_t[]> frames;  // rows x steps, entry [row][step]
  int32_t steps = 0;
  int32_t rows = 0;
  std::unique_ptr<char[]> name;
  std::unique_ptr<CVTileRule[]> rules;  // null: the tile has no rules array
  int32_t ruleCount = 0;
  uint8_t viewCode = kVTUnblocked;
  uint16_t terrainCode = 0;
  uint16_t number = 0;
  uint8_t fallback = kVTFallbackEmpty;

  // A table of rows x steps zeros; 0 for a negative count or one too large
  // to allocate (the table is then left as it was).
  int InitFrames(int32_t rows, int32_t steps);
  int SetFrame(int32_t row, int32_t step, uint16_t frameID);
  // [row][step modulo steps] (never negative); 0 outside the rows or without steps.
  uint16_t GetFrame(int32_t row, int32_t step) const;
  // An owned copy of the text; null clears the name.
  int SetName(const char* text);
  const char* GetName() const { return name.get(); }
  // n zeroed rules (n >= 0); ResetRules frees the old ones first.
  int InitRules(int32_t n);
  int ResetRules(int32_t n);
  // The i-th rule (0-based), null outside.
  CVTileRule* GetRule(int32_t i) const;
  // This tile becomes a copy of the source with a table of at least rows x
  // steps: the source's entries at their places, zeros elsewhere.
  int InitByCopy(const CVTile* source, int32_t rows, int32_t steps);
  // Which row serves the asked row at this distance and facing (answers above).
  int FindRule(int32_t* row, int32_t askedRow, int32_t distance, int32_t facing) const;
  // The frame ID for the asked row (0: nothing to draw); 0 on a rule error.
  int GetViewFrame(uint16_t* frameID, int32_t step, int32_t askedRow, int32_t distance, int32_t facing) const;
};

// "EMPTY" 0, "POS" 1 into *value with 1; other text 0.
int ParsePosKeyword(const char* text, uint8_t* value);
// "N", "E", "S", "W" OR bit 1, 2, 4, 8 into *flags with 1; other text or
// null flags 0.
int ParseDirectionFlag(const char* text, uint8_t* flags);
