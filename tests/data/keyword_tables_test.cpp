// Every keyword table: each word, a plain number, a word in the wrong case.
#include "data/keyword_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list of lookup functions is paired with rows of text and expected code, and one loop runs
// every row through its function. Separate cases cover the fallback for text that is no keyword,
// and the way back from code to word. Keywords are tried in their exact case first; other text is
// converted as a number, and text without leading digits ends up as 0. Because of that, 0 can
// stand for NONE, for an unknown word or for a word in the wrong case, and a caller cannot tell
// them apart.
struct Row {
  const char* text;
  int code;
};

// All the lookups share one signature, so a new keyword table is covered by adding an element to
// the list below; the loop needs no change. The name is kept only for the failure message.
struct Table {
  const char* name;
  int (*lookup)(const char*);
  std::vector<Row> rows;
};

const std::vector<Table>& Tables() {
  // Built once on the first call and kept for the life of the program, so the returned reference
  // stays valid. Codes do not have to follow the order of the words: SP is 8, WIND 7 and TORCHES
  // 6, and the security words start at 101. Several rows hold a number that has no word, such as
  // "7" for object types or "18" for item types; it comes back unchanged, which shows that the
  // lookups do not limit numbers to the known codes.
  static const std::vector<Table> tables = {
      {"GetObjectTypeID",
       GetObjectTypeID,
       {{"CREATURE", 1},
        {"VEHICLE", 2},
        {"LOCATION", 3},
        {"ITEM", 4},
        {"TRIGGER", 5},
        {"SCRIPT", 6},
        {"7", 7},
        {"creature", 0}}},
      {"GetAIModeID",
       GetAIModeID,
       {{"INACTIVE", 1},
        {"STATIC", 2},
        {"HOSTILE", 3},
        {"FOLLOW", 4},
        {"WANDER", 5},
        {"RETREAT", 6},
        {"ENRAGED", 7},
        {"ATTACK", 8},
        {"CORNERED", 11},
        {"MERCHANT", 12},
        {"NONE", 0},
        {"3", 3},
        {"9", 9},
        {"hostile", 0}}},
      {"GetItemTypeID",
       GetItemTypeID,
       {{"CURRENCY", 1},
        {"FOOD", 2},
        {"DOOR", 3},
        {"KEY", 4},
        {"TOOL", 5},
        {"WEAPON", 6},
        {"ARMOR", 7},
        {"SHIELD", 8},
        {"AMMO", 9},
        {"SPELL", 10},
        {"LIGHT", 11},
        {"CONTAINER", 12},
        {"NEGATE", 13},
        {"VIEW", 14},
        {"VEHICLE", 15},
        {"ICONTAINER", 16},
        {"SCRIPT", 17},
        {"18", 18},
        {"Weapon", 0}}},
      {"GetItemRefTypeID",
       GetItemRefTypeID,
       {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}, {"NONE", 0}, {"2", 2}, {"trap", 0}}},
      {"GetLocationTypeID",
       GetLocationTypeID,
       {{"NORMAL", 1}, {"ENTER", 2}, {"EXIT", 3}, {"BORDER", 4}, {"ENTERBORDER", 5}, {"6", 6}, {"Exit", 0}}},
      {"GetLocationKindID",
       GetLocationKindID,
       {{"NORMAL", 1}, {"UP", 2}, {"DOWN", 3}, {"UPDOWN", 5}, {"SIGN", 6}, {"4", 4}, {"up", 0}}},
      {"GetPosTypeID",
       GetPosTypeID,
       {{"GIVEN", 1}, {"OFFSET", 2}, {"CURRENT", 3}, {"MAP", 4}, {"NONE", 0}, {"2", 2}, {"map", 0}}},
      {"GetPowerTypeID",
       GetPowerTypeID,
       {{"LPARALYZE", 1},
        {"APARALYZE", 2},
        {"THEFT", 3},
        {"DARKNESS", 4},
        {"DAMAGE", 5},
        {"POISON", 6},
        {"SLEEP", 7},
        {"STUN", 8},
        {"HEALSELF", 9},
        {"TRANSFERHP", 10},
        {"SLEEPEX", 11},
        {"PENALTY", 12},
        {"SCRIPT", 13},
        {"CIRCLE", 14},
        {"TEST", 15},
        {"16", 16},
        {"Theft", 0}}},
      {"GetEffectTypeID",
       GetEffectTypeID,
       {{"POWER", 1},
        {"COUNTER", 2},
        {"LDOOR", 3},
        {"BOARD", 4},
        {"GET", 5},
        {"UD", 6},
        {"USE", 7},
        {"HIDDEN", 8},
        {"MULTI", 9},
        {"10", 10},
        {"power", 0}}},
      {"GetModTypeID",
       GetModTypeID,
       {{"ALL", 1}, {"AC", 2}, {"AB", 3}, {"FORT", 4}, {"REF", 5}, {"WILL", 6}, {"NONE", 0}, {"5", 5}, {"Fort", 0}}},
      {"GetResSourceID", GetResSourceID, {{"ITEM", 1}, {"PDEF", 2}, {"PPOOL", 3}, {"NONE", 0}, {"3", 3}, {"item", 0}}},
      {"GetSpellKindID",
       GetSpellKindID,
       {{"LIGHT", 1},
        {"TELEPORT_UP", 2},
        {"TELEPORT_DOWN", 3},
        {"TELEPORT_RANDOM", 4},
        {"EXIT", 5},
        {"REMOVE_MAPOBJ", 6},
        {"DAMAGE", 7},
        {"KILL", 8},
        {"SCRIPT", 9},
        {"10", 10},
        {"light", 0}}},
      {"GetSaveTypeID", GetSaveTypeID, {{"FORT", 1}, {"REF", 2}, {"WILL", 3}, {"NONE", 0}, {"2", 2}, {"will", 0}}},
      {"GetOfferTypeID",
       GetOfferTypeID,
       {{"ITEM", 1}, {"XHP", 2}, {"VEHICLE", 3}, {"FLAG", 4}, {"ATTRIB", 5}, {"4", 4}, {"Flag", 0}}},
      {"GetAttackTypeID", GetAttackTypeID, {{"NORMAL", 1}, {"CLOSEST", 2}, {"ZOOM", 3}, {"2", 2}, {"zoom", 0}}},
      {"GetSBFieldID",
       GetSBFieldID,
       {{"HP", 1},
        {"FOOD", 2},
        {"XP", 3},
        {"GOLD", 4},
        {"VHP", 5},
        {"SP", 8},
        {"WIND", 7},
        {"TORCHES", 6},
        {"6", 6},
        {"gold", 0}}},
      {"GetSecurityID", GetSecurityID, {{"SAFE", 101}, {"UNSAFE", 102}, {"7", 7}, {"safe", 0}}},
      {"GetColorID",
       GetColorID,
       {{"WHITE", 3},
        {"RED", 4},
        {"GREEN", 5},
        {"BLUE", 6},
        {"GREY", 8},
        {"DGREY", 9},
        {"BLACK", 10},
        {"TEST", 11},
        {"NONE", 0},
        {"7", 7},
        {"Red", 0}}},
      {"GetPartySplitID",
       GetPartySplitID,
       {{"NEVER", 1}, {"ALLOWED", 2}, {"ALWAYS", 3}, {"ECHECK", 4}, {"HOSTILE", 5}, {"3", 3}, {"never", 0}}},
  };
  return tables;
}

TEST(KeywordTables, EveryWordNumberAndWrongCase) {
  // One failing row does not stop the others. The table name and the text are added to the message
  // because every row fails at the same source line.
  for (const Table& table : Tables())
    for (const Row& row : table.rows)
      EXPECT_EQ(table.lookup(row.text), row.code) << table.name << "(\"" << row.text << "\")";
}

// The fallback is the standard conversion: blanks before, digits up to the
// first other character, a sign; huge values stop at the limits of int.
TEST(KeywordTables, NumberFallbackReadsLikeAtoi) {
  struct Case {
    const char* text;
    int code;
  };
  // "12abc" stops at the letter and gives 12, while "x1" has no digit at the start and gives 0.
  // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
  // int before the minus is applied.
  const Case cases[] = {{"  12", 12},
                        {"12abc", 12},
                        {"-4", -4},
                        {"+6", 6},
                        {"", 0},
                        {"x1", 0},
                        {"99999999999999999999", 2147483647},
                        {"-99999999999999999999", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(GetAIModeID(c.text), c.code) << c.text;
  // A null text is answered with 0, the same as an empty one.
  EXPECT_EQ(GetAIModeID(nullptr), 0);
}

TEST(KeywordTables, CodeToWord) {
  struct Case {
    const char* (*name)(int);
    int code;
    const char* word;  // null: no word
  };
  // Not every code has a word: 9 and 10 give null here, although GetAIModeID accepts "9" as a
  // number. Code 0 differs between the functions, being "NONE" for mod types and resistance
  // sources but null for AI modes, item references and location types. The code 256 + 3 = 259
  // gives the word of 3, so AI mode codes repeat after 256 and are not rejected as too large.
  const Case cases[] = {
      {GetAIModeName, 1, "INACTIVE"},    {GetAIModeName, 8, "ATTACK"},       {GetAIModeName, 11, "CORNERED"},
      {GetAIModeName, 12, "MERCHANT"},   {GetAIModeName, 13, "TEST"},        {GetAIModeName, 9, nullptr},
      {GetAIModeName, 10, nullptr},      {GetAIModeName, 0, nullptr},        {GetAIModeName, 256 + 3, "HOSTILE"},
      {GetItemRefTypeName, 1, "TRAP"},   {GetItemRefTypeName, 2, "KEY"},     {GetItemRefTypeName, 3, "SCRIPT"},
      {GetItemRefTypeName, 0, nullptr},  {GetLocationTypeName, 1, "NORMAL"}, {GetLocationTypeName, 5, "ENTERBORDER"},
      {GetLocationTypeName, 6, nullptr}, {GetLocationTypeName, 0, nullptr},  {GetModTypeName, 0, "NONE"},
      {GetModTypeName, 1, "ALL"},        {GetModTypeName, 6, "WILL"},        {GetModTypeName, 7, nullptr},
      {GetResSourceName, 0, "NONE"},     {GetResSourceName, 3, "PPOOL"},     {GetResSourceName, 4, nullptr},
  };
  for (const Case& c : cases) {
    const char* word = c.name(c.code);
    // A null word in the case means the function must return null, so callers have to check the
    // result before they print or compare it. Otherwise the characters are compared, not the
    // pointers.
    if (!c.word)
      EXPECT_EQ(word, nullptr) << c.code;
    else
      EXPECT_STREQ(word, c.word) << c.code;
  }
}

}  // namespace
