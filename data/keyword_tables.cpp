// Keyword tables of the data files: a word-to-code lookup per table, with the
// decimal fallback, and the code-to-word lookups that writers use.
#include "data/keyword_tables.h"

#include <cstring>

#include "data/decimal_text.h"

namespace {

// Turns words of the data files into integer codes and some codes back into words. Each public
// function pairs one of the constant tables with one of two linear searches, Lookup for words and
// NameOf for codes. The tables are never modified and the searches keep no state, so calls may
// come in any order. A code has meaning only within its own table, since the same word can carry
// different codes in different tables.
struct Keyword {
  const char* word;
  int code;
};

// N is deduced from the array, so a row added to a table is searched without a count to update.
template <size_t N>
int Lookup(const Keyword (&table)[N], const char* text) {
  // Null gives 0, the same code that "NONE" has in the tables that list it.
  if (!text) return 0;
  // The first-character test spares most rows the strcmp call. An empty text matches no row and
  // goes on to the decimal reading.
  for (const Keyword& entry : table)
    if (entry.word[0] == text[0] && strcmp(entry.word, text) == 0) return entry.code;
  // The number is not checked against the table: "9" given to the AI modes finds no row and takes
  // this path, though no AI mode word has that code.
  return DecimalToInt(text);
}

template <size_t N>
const char* NameOf(const Keyword (&table)[N], int code) {
  // Higher bits are dropped before the search, so 257 (0x101) is looked up as 1 and finds
  // "INACTIVE" among the AI mode names.
  int low = code & 0xFF;
  for (const Keyword& entry : table)
    if (entry.code == low) return entry.word;
  return nullptr;
}

// The encounter loader stores these codes as an entry's Kind, so they must stay equal to the kEnc
// constants in enc_table.h.
const Keyword kObjectTypes[] = {{"CREATURE", 1}, {"VEHICLE", 2}, {"LOCATION", 3},
                                {"ITEM", 4},     {"TRIGGER", 5}, {"SCRIPT", 6}};

// Codes 9 and 10 have no word here; a file can give them only as numbers.
const Keyword kAIModes[] = {{"INACTIVE", 1},  {"STATIC", 2},    {"HOSTILE", 3}, {"FOLLOW", 4},
                            {"WANDER", 5},    {"RETREAT", 6},   {"ENRAGED", 7}, {"ATTACK", 8},
                            {"CORNERED", 11}, {"MERCHANT", 12}, {"NONE", 0}};

// The names written back: no "NONE" for 0, and "TEST" for the AI's own mode 13.
const Keyword kAIModeNames[] = {{"INACTIVE", 1},  {"STATIC", 2},    {"HOSTILE", 3}, {"FOLLOW", 4},
                                {"WANDER", 5},    {"RETREAT", 6},   {"ENRAGED", 7}, {"ATTACK", 8},
                                {"CORNERED", 11}, {"MERCHANT", 12}, {"TEST", 13}};

// These codes must stay equal to the kItemType constants in the header, which other code can
// compare against.
const Keyword kItemTypes[] = {{"CURRENCY", 1},    {"FOOD", 2},       {"DOOR", 3},    {"KEY", 4},   {"TOOL", 5},
                              {"WEAPON", 6},      {"ARMOR", 7},      {"SHIELD", 8},  {"AMMO", 9},  {"SPELL", 10},
                              {"LIGHT", 11},      {"CONTAINER", 12}, {"NEGATE", 13}, {"VIEW", 14}, {"VEHICLE", 15},
                              {"ICONTAINER", 16}, {"SCRIPT", 17}};

const Keyword kItemRefTypes[] = {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}, {"NONE", 0}};
// Without a "NONE" row, code 0 gets a null name, so a caller must check before using the text.
const Keyword kItemRefTypeNames[] = {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}};

const Keyword kLocationTypes[] = {{"NORMAL", 1}, {"ENTER", 2}, {"EXIT", 3}, {"BORDER", 4}, {"ENTERBORDER", 5}};

// Code 4 has no word, so the codes cannot be derived from a row's position.
const Keyword kLocationKinds[] = {{"NORMAL", 1}, {"UP", 2}, {"DOWN", 3}, {"UPDOWN", 5}, {"SIGN", 6}};

const Keyword kPosTypes[] = {{"GIVEN", 1}, {"OFFSET", 2}, {"CURRENT", 3}, {"MAP", 4}, {"NONE", 0}};

// "SCRIPT" must keep the value of kPowerTypeScript, 13. The same word is 17 among item types and 9
// among spell kinds.
const Keyword kPowerTypes[] = {{"LPARALYZE", 1}, {"APARALYZE", 2}, {"THEFT", 3},   {"DARKNESS", 4}, {"DAMAGE", 5},
                               {"POISON", 6},    {"SLEEP", 7},     {"STUN", 8},    {"HEALSELF", 9}, {"TRANSFERHP", 10},
                               {"SLEEPEX", 11},  {"PENALTY", 12},  {"SCRIPT", 13}, {"CIRCLE", 14},  {"TEST", 15}};

const Keyword kEffectTypes[] = {{"POWER", 1}, {"COUNTER", 2}, {"LDOOR", 3},  {"BOARD", 4}, {"GET", 5},
                                {"UD", 6},    {"USE", 7},     {"HIDDEN", 8}, {"MULTI", 9}};

// This table serves both directions, so code 0 is written back as "NONE" rather than giving null.
const Keyword kModTypes[] = {{"ALL", 1}, {"AC", 2}, {"AB", 3}, {"FORT", 4}, {"REF", 5}, {"WILL", 6}, {"NONE", 0}};

const Keyword kResSources[] = {{"ITEM", 1}, {"PDEF", 2}, {"PPOOL", 3}, {"NONE", 0}};

const Keyword kSpellKinds[] = {{"LIGHT", 1},           {"TELEPORT_UP", 2}, {"TELEPORT_DOWN", 3},
                               {"TELEPORT_RANDOM", 4}, {"EXIT", 5},        {"REMOVE_MAPOBJ", 6},
                               {"DAMAGE", 7},          {"KILL", 8},        {"SCRIPT", 9}};

// Not interchangeable with the modifier codes: "FORT" is 1 here but 4 in kModTypes.
const Keyword kSaveTypes[] = {{"FORT", 1}, {"REF", 2}, {"WILL", 3}, {"NONE", 0}};

const Keyword kOfferTypes[] = {{"ITEM", 1}, {"XHP", 2}, {"VEHICLE", 3}, {"FLAG", 4}, {"ATTRIB", 5}};

const Keyword kAttackTypes[] = {{"NORMAL", 1}, {"CLOSEST", 2}, {"ZOOM", 3}};

// Compared in this order, which is not the order of the codes.
const Keyword kSBFields[] = {{"HP", 1},  {"FOOD", 2}, {"XP", 3},   {"GOLD", 4},
                             {"VHP", 5}, {"SP", 8},   {"WIND", 7}, {"TORCHES", 6}};

const Keyword kSecurity[] = {{"SAFE", 101}, {"UNSAFE", 102}};

// Codes 1, 2 and 7 have no word.
const Keyword kColors[] = {{"WHITE", 3}, {"RED", 4},    {"GREEN", 5}, {"BLUE", 6}, {"GREY", 8},
                           {"DGREY", 9}, {"BLACK", 10}, {"TEST", 11}, {"NONE", 0}};

const Keyword kPartySplit[] = {{"NEVER", 1}, {"ALLOWED", 2}, {"ALWAYS", 3}, {"ECHECK", 4}, {"HOSTILE", 5}};

}  // namespace

int GetObjectTypeID(const char* text) { return Lookup(kObjectTypes, text); }
int GetAIModeID(const char* text) { return Lookup(kAIModes, text); }
int GetItemTypeID(const char* text) { return Lookup(kItemTypes, text); }
int GetItemRefTypeID(const char* text) { return Lookup(kItemRefTypes, text); }
int GetLocationTypeID(const char* text) { return Lookup(kLocationTypes, text); }
int GetLocationKindID(const char* text) { return Lookup(kLocationKinds, text); }
int GetPosTypeID(const char* text) { return Lookup(kPosTypes, text); }
int GetPowerTypeID(const char* text) { return Lookup(kPowerTypes, text); }
int GetEffectTypeID(const char* text) { return Lookup(kEffectTypes, text); }
int GetModTypeID(const char* text) { return Lookup(kModTypes, text); }
int GetResSourceID(const char* text) { return Lookup(kResSources, text); }
int GetSpellKindID(const char* text) { return Lookup(kSpellKinds, text); }
int GetSaveTypeID(const char* text) { return Lookup(kSaveTypes, text); }
int GetOfferTypeID(const char* text) { return Lookup(kOfferTypes, text); }
int GetAttackTypeID(const char* text) { return Lookup(kAttackTypes, text); }
int GetSBFieldID(const char* text) { return Lookup(kSBFields, text); }
int GetSecurityID(const char* text) { return Lookup(kSecurity, text); }
int GetColorID(const char* text) { return Lookup(kColors, text); }
int GetPartySplitID(const char* text) { return Lookup(kPartySplit, text); }

// The AI mode and item reference names use tables of their own; the three functions after them
// search the same table as their word lookup, so one edit there changes both reading and writing.
const char* GetAIModeName(int code) { return NameOf(kAIModeNames, code); }
const char* GetItemRefTypeName(int code) { return NameOf(kItemRefTypeNames, code); }
const char* GetLocationTypeName(int code) { return NameOf(kLocationTypes, code); }
const char* GetModTypeName(int code) { return NameOf(kModTypes, code); }
const char* GetResSourceName(int code) { return NameOf(kResSources, code); }
