// The "objdefs.dat" loader: its own word-by-word parser, one section per call.
#include "data/object_defs_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/decimal_text.h"
#include "data/item_res_def.h"
#include "data/keyword_tables.h"
#include "data/object_defs.h"
#include "data/power.h"
#include "data/tile_keywords.h"
#include "framework/data_path.h"
#include "framework/debug.h"
#include "framework/file_utils.h"
#include "framework/messages.h"
#include "framework/strings.h"
#include "framework/vp_list.h"

namespace {

// Words, names and texts are kept to 511 characters, header and key lines
// to 4095; what is longer is cut and the rest passed over.
constexpr size_t kMaxWord = 511;
// The limit applies to what is stored, not to what is passed over: the cursor still moves beyond
// the closing quote. A name of 600 characters loses its last 89, and the value after it is read as
// usual.
constexpr size_t kMaxText = 511;
constexpr size_t kMaxLine = 4095;

// A carriage return counts as a blank but a line feed does not. The one-line readers therefore
// pass over the CR that a CR LF file leaves at the end of a line, while only IsSpace lets a reader
// go on to the next line.
inline bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
inline bool IsSpace(int c) { return IsBlank(c) || c == '\n'; }

// A cursor over the whole file, read into memory once: the sections are read
// from it one after another, each from the start, as if the file had been
// opened afresh for each.
class DefsStream {
 public:
  // The stream copies nothing and frees nothing. It and the views it hands out point into the
  // caller's bytes, which must stay in place for as long as any of them is used.
  DefsStream(const char* begin, const char* end) : p_(begin), end_(end) {}

  // The next run of non-blank characters (cut to 511), blanks and line ends
  // before it passed over; false at the end of the file.
  bool NextWord(std::string* word) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    // The end is tested after the blanks are skipped, so a file that ends in blank lines reports
    // the end here instead of giving an empty word.
    if (p_ == end_) {
      word->clear();
      return false;
    }
    const char* start = p_;
    while (p_ < end_ && !IsSpace(*p_)) ++p_;
    // Only the stored copy is cut. The cursor already stands behind the whole run, so the tail of
    // an overlong word is not taken for a word of its own.
    word->assign(start, std::min(static_cast<size_t>(p_ - start), kMaxWord));
    return true;
  }

  // The same as a view into the file.
  bool NextWord(std::string_view* word) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    const char* start = p_;
    while (p_ < end_ && !IsSpace(*p_)) ++p_;
    *word = std::string_view(start, std::min(static_cast<size_t>(p_ - start), kMaxWord));
    // After the skip an empty run can only mean the end of the file, so a true result also
    // promises a word of at least one character. ReadSection relies on that when it looks at
    // word[0].
    return p_ > start;
  }

  // Discards the rest of the line and its line end.
  void SkipLine() {
    // At the end of the file the length is 0, memchr finds nothing and the cursor stays at the
    // end. The same happens on a last line without a line end, which is passed over whole.
    const void* nl = memchr(p_, '\n', static_cast<size_t>(end_ - p_));
    p_ = nl ? static_cast<const char*>(nl) + 1 : end_;
  }

  // The rest of the line (cut to 4095) without its line end, which is consumed.
  void RestOfLine(std::string* line) {
    const void* nl = memchr(p_, '\n', static_cast<size_t>(end_ - p_));
    const char* stop = nl ? static_cast<const char*>(nl) : end_;
    // The line begins straight after the word read before it, so it usually starts with a blank,
    // and in a CR LF file it ends with the CR. LineScanner treats both as blanks, so neither is
    // trimmed here.
    line->assign(p_, std::min(static_cast<size_t>(stop - p_), kMaxLine));
    p_ = nl ? stop + 1 : end_;
  }

  // A number as "%d" reads it, over blanks and line ends; false (nothing
  // consumed but the blanks) when none follows. Saturates at int's limits.
  bool Number(int* value) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    // The digits are read through q, and p_ is moved only once a number has been found. A lone
    // sign or a word stays where it is for the next reader.
    const char* q = p_;
    bool negative = false;
    if (q < end_ && (*q == '+' || *q == '-')) {
      negative = *q == '-';
      ++q;
    }
    if (q == end_ || *q < '0' || *q > '9') return false;
    long long magnitude = 0;
    // The negative limit is one larger because int reaches one further below zero. With
    // "-2147483650" the magnitude stops at 2147483648 and the result is -2147483648; without the
    // sign the same digits give 2147483647.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    // The digits keep being consumed after the limit is reached, otherwise the rest of a long
    // number would be read as the next value. A magnitude below the limit times ten fits easily in
    // a long long, so the product cannot overflow before it is clamped.
    for (; q < end_ && *q >= '0' && *q <= '9'; ++q)
      if (magnitude < limit) magnitude = std::min(magnitude * 10 + (*q - '0'), limit);
    *value = static_cast<int>(negative ? -magnitude : magnitude);
    p_ = q;
    return true;
  }

  // Blanks and line ends, then a double-quoted text up to the closing quote
  // or the end of its line (cut to 511), as a view into the file. False
  // (nothing but the blanks consumed) when no quote follows.
  bool Quoted(std::string_view* text) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    // IsSpace covers line ends, so the quote may stand on a later line than the value before it.
    if (p_ == end_ || *p_ != '"') {
      *text = {};
      return false;
    }
    const char* start = ++p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\n') ++p_;
    // An unclosed text ends at the line feed, which is left in place. A forgotten quote thus
    // spoils one line at most and does not swallow the rest of the file up to the next quote.
    const char* stop = p_;
    if (p_ < end_ && *p_ == '"') ++p_;
    // For an unclosed text in a CR LF file the CR before the line feed would otherwise become the
    // last character of the name.
    if (stop > start && stop[-1] == '\r') --stop;
    *text = std::string_view(start, std::min(static_cast<size_t>(stop - start), kMaxText));
    return true;
  }

 private:
  const char* p_;
  const char* end_;
};

// Values of one header or key line, read the way sscanf reads them: each
// reader skips blanks and reports whether its value was there.
class LineScanner {
 public:
  // The scanner points into the string's own buffer. The string must outlive it and must not be
  // changed while the scanner, or a view from Quoted, is in use; the next RestOfLine into the same
  // string ends their life.
  explicit LineScanner(const std::string& line) : p_(line.c_str()) {}

  bool Int(int* value) { return ScanDecimal(&p_, value) != 0; }
  template <typename T>
  bool Into(T* field) {
    // The number goes through a local, so a missing value leaves the field with the default of its
    // type's definition.
    int value = 0;
    if (!Int(&value)) return false;
    *field = static_cast<T>(value);
    return true;
  }
  // "%hu" into a u16.
  bool U16(uint16_t* field) { return ScanU16(&p_, field) != 0; }
  // A byte: the low 8 bits of a number read as unsigned 16-bit.
  bool Byte(uint8_t* field) {
    // The number passes through 16 bits and then loses its upper byte: 300 is stored as 44, which
    // is 300 - 256. Where it is missing, the byte keeps what it had.
    uint16_t value = 0;
    if (!U16(&value)) return false;
    *field = static_cast<uint8_t>(value);
    return true;
  }
  bool Float(float* field) { return ScanFloat(&p_, field) != 0; }
  // "%hu" into each field in turn, up to the first that is missing; true
  // when all were read.
  template <size_t N>
  bool U16s(uint16_t (&fields)[N]) {
    // Fields before the missing one keep the values just read, and those after it are not tried. A
    // short list is therefore a partial update, and most callers accept that by not looking at the
    // result.
    for (uint16_t& field : fields)
      if (!U16(&field)) return false;
    return true;
  }
  // The next blank-separated word (up to 511 characters).
  bool Word(std::string* word) {
    while (IsBlank(*p_)) ++p_;
    const char* start = p_;
    while (*p_ && !IsBlank(*p_)) ++p_;
    word->assign(start, std::min(static_cast<size_t>(p_ - start), kMaxWord));
    // False means that the line is used up. The loops that read words until this fails depend on
    // it to end.
    return p_ > start;
  }
  // A text in double quotes after blanks, up to the closing quote or the
  // end of the line; false when no quote follows.
  bool Quoted(std::string_view* text) {
    // The search runs on a copy of the cursor, so when no quote is found the position is unchanged
    // and the next reader sees the same word. ReadNPCHeader depends on this to read its mode word
    // when the name is missing.
    const char* q = p_;
    while (IsBlank(*q)) ++q;
    if (*q != '"') {
      *text = {};
      return false;
    }
    const char* start = ++q;
    while (*q && *q != '"') ++q;
    const char* stop = q;
    if (*q == '"') ++q;
    // The cursor is set behind the closing quote, or to the end of the line when there is none, so
    // that two quoted texts can be read one after the other.
    p_ = q;
    while (stop > start && stop[-1] == '\r') --stop;
    *text = std::string_view(start, std::min(static_cast<size_t>(stop - start), kMaxText));
    return true;
  }
  // Nothing but blanks left.
  bool Empty() const {
    // A trailing CR is a blank here, so a key with nothing behind it counts as empty in a CR LF
    // file as well.
    const char* q = p_;
    while (IsBlank(*q)) ++q;
    return *q == '\0';
  }
  // Position and SetPosition let a caller step over punctuation that no reader here handles, such
  // as the semicolon in ReadIDRanges. The pointer must come from the same line.
  const char* Position() const { return p_; }
  void SetPosition(const char* p) { p_ = p; }

 private:
  const char* p_;
};

// A new owned copy (delete[]) of a text read from the file; null when it
// cannot be allocated.
char* CopyView(std::string_view text) {
  auto* copy = new (std::nothrow) char[text.size() + 1];
  if (!copy) return nullptr;
  // The data pointer of an empty view may be null, and memcpy must not be given a null pointer
  // even for a length of 0. The terminator is written in either case, so an empty text becomes an
  // empty string and not null.
  if (!text.empty()) memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}
// The same, null for an empty text and for "<NULL>".
char* CopyTextUnlessNull(std::string_view text) {
  // Null has three causes here: an empty text, the marker "<NULL>" and a failed allocation. A
  // caller that must tell the last from the others has to compare the text itself, as
  // SetQuotedField does.
  return text.empty() || text == "<NULL>" ? nullptr : CopyView(text);
}

// Stores a quoted text of the key's line in *field (null without one).
bool SetQuotedField(LineScanner& in, char** field) {
  std::string_view text;
  // The old text goes first, so a repeated key replaces it, and a key without a text, or with
  // "<NULL>", clears it. The field must hold null or memory from new[].
  delete[] *field;
  *field = nullptr;
  if (in.Quoted(&text) && !text.empty() && text != "<NULL>") {
    *field = CopyView(text);
    // This is the one case that returns false. A missing text is valid input and returns true, so
    // callers can treat false as a reason to abandon the section.
    if (!*field) return false;
  }
  return true;
}

// A new record in place of the one held at *field, which is freed; null
// (the old one kept) when it cannot be made.
template <typename Record>
Record* ReplaceRecord(Record** field) {
  // The new record is made before the old one is deleted, so a failure leaves the definition with
  // a usable record. After success, pointers to the old record are stale; callers that keep one in
  // the section's Sub must call SetSub before anything else uses it.
  auto* record = new (std::nothrow) Record;
  if (!record) return nullptr;
  delete *field;
  *field = record;
  return record;
}

// kGoOn covers bad or missing values too, which cost no more than the fields concerned. kAbandon
// makes ReadSection return false, and LoadSection then throws away the whole list, including the
// definitions already read.
enum class SectionResult { kGoOn, kAbandon };

// One word of a section's key table and the key it stands for.
template <typename Key>
struct KeyWord {
  std::string_view word;
  Key key;
};

// The key a word stands for in the table; kNone when it is none of them.
template <typename Key, size_t N>
Key FindKey(const KeyWord<Key> (&table)[N], std::string_view word) {
  // The comparison is exact, including case and the colon: "LOOK:" is a key and "look:" or "LOOK"
  // is not. An entry added to a table must be spelled just as the file has it.
  for (const KeyWord<Key>& entry : table)
    if (entry.word == word) return entry.key;
  return Key::kNone;
}

// What one section reads: the list, the current definition and the records
// that the keys of later lines refer to.
template <typename Def>
class Section {
 public:
  explicit Section(CVPList* list) : list_(list) {}
  // When reading ends, a definition that was refused by AddDefinition is still held here and is
  // freed. One that was stored belongs to the list and is left alone.
  ~Section() { DropCurrent(); }

  // Makes a new header's definition current; the one before it is freed
  // when the list did not keep it.
  void SetCurrent(Def* def) {
    // The old definition must be dropped before the pointer is overwritten, since stored_ still
    // describes the old one. A null argument leaves nothing current, so key lines up to the next
    // header are ignored instead of changing the definition before it.
    DropCurrent();
    current_ = def;
    stored_ = false;
  }
  // Stores the current definition at its ID; a definition it replaces goes.
  void StoreCurrent() {
    // Needs a current definition whose ID has been checked against the list's size, which
    // AddDefinition does.
    Def* old = static_cast<Def*>(list_->Get(current_->DefID));
    if (old && old != current_) {
      // With two headers of the same ID the later one wins. Sub may still point into the
      // definition being deleted, so it has to be cleared first, or a later key would write into
      // freed memory.
      Forget(old);
      delete old;
    }
    list_->Set(current_->DefID, current_);
    // From here on the list owns the definition. It stays current as well, because the key lines
    // that follow the header go on filling it in place.
    stored_ = true;
  }
  Def* Current() const { return current_; }
  bool SawHeader() const { return sawHeader_; }
  void MarkHeader() { sawHeader_ = true; }

  // Per-kind records that later keys refer to (the current power, spell or
  // offer); cleared when the definition holding them is freed.
  void* Sub = nullptr;
  // The definition that holds the record in Sub. It is compared with each definition about to be
  // freed. A new header alone does not clear Sub: it stays on the last record made until another
  // replaces it or its owner is freed.
  void* SubOwner = nullptr;
  // Says that such a record was made at some time in this section, and it is not reset when Sub is
  // cleared. The readers can thus tell a key that came before any record, which can abandon the
  // section, from one whose record has gone, which is ignored.
  bool SubCreated = false;
  void SetSub(void* record, void* owner) {
    Sub = record;
    SubOwner = owner;
  }

 private:
  void Forget(Def* def) {
    if (SubOwner == def) {
      Sub = nullptr;
      SubOwner = nullptr;
    }
  }
  void DropCurrent() {
    // Only a definition that the list did not take is deleted here. Without the test on stored_,
    // the list would be left with a pointer to freed memory at each new header.
    if (current_ && !stored_) {
      Forget(current_);
      delete current_;
    }
    current_ = nullptr;
  }

  CVPList* list_;
  Def* current_ = nullptr;
  bool stored_ = false;
  bool sawHeader_ = false;
};

// Places a definition just read at its ID, or reports the ID.
template <typename Def>
void AddDefinition(Section<Def>& section, CVPList* list, const char* kindName) {
  Def* def = section.Current();
  // IDs from 1 up to the list's size are accepted; with a count of 50, both 0 and 51 are refused.
  // A refused definition stays current but not stored, so its key lines are still read in the
  // normal way and it is freed at the next header or at the end.
  if (def->DefID == 0 || def->DefID > list->GetSize()) {
    PrintMessage("ERROR (LoadCreateDefs): Could not load %s def %d", kindName, def->DefID);
    return;
  }
  section.StoreCurrent();
}

// The start of a header read as one line: its ID, and a new definition of
// that ID made current. Null when the line has no ID (nothing is current
// then, and the section goes on) or when the definition cannot be made
// (*result says to abandon the section).
template <typename Def>
Def* BeginHeader(LineScanner& values, Section<Def>& section, SectionResult* result) {
  // Set even when the rest of the header turns out to be unusable, because the keys that test
  // SawHeader ask only whether a header line came before them.
  section.MarkHeader();
  *result = SectionResult::kGoOn;
  uint16_t id = 0;
  if (!values.U16(&id)) {
    section.SetCurrent(nullptr);
    return nullptr;
  }
  auto* def = new (std::nothrow) Def;
  if (!def) {
    *result = SectionResult::kAbandon;
    return nullptr;
  }
  // The definition is handed to the section before anything else can fail. From here on no error
  // path needs to delete it, as the section's destructor does.
  section.SetCurrent(def);
  def->DefID = id;
  return def;
}

// The same for the headers whose quoted name follows the ID; a missing
// quote gives an empty name, a name that cannot be copied abandons.
template <typename Def>
Def* BeginNamedHeader(LineScanner& values, Section<Def>& section, SectionResult* result) {
  Def* def = BeginHeader(values, section, result);
  if (!def) return nullptr;
  std::string_view name;
  values.Quoted(&name);
  // An empty name still yields a string of length 0, so null can only mean a failed allocation,
  // and definitions read through this function have a name that is not null.
  def->Name = CopyView(name);
  if (!def->Name) {
    *result = SectionResult::kAbandon;
    return nullptr;
  }
  return def;
}

// ---- creatures ----

SectionResult ReadCreatureHeader(DefsStream& in, Section<CGCreatureDef>& section, CVPList* list) {
  section.MarkHeader();
  int id = 0;
  if (!in.Number(&id)) {
    section.SetCurrent(nullptr);
    // Without an ID there is nothing to attach the values to, so the rest of the line goes unread,
    // and SetCurrent(nullptr) keeps the keys that follow away from the creature before it.
    in.SkipLine();
    return SectionResult::kGoOn;
  }
  auto* def = new (std::nothrow) CGCreatureDef;
  if (!def) return SectionResult::kAbandon;
  section.SetCurrent(def);
  // Keeps the low 16 bits of the number; AddDefinition later checks the result against the list's
  // size.
  def->DefID = static_cast<uint16_t>(static_cast<unsigned>(id));
  std::string text;
  std::string_view name;
  in.Quoted(&name);
  def->Name = CopyView(name);
  if (!def->Name) return SectionResult::kAbandon;
  // The values may run over several lines; reading stops at the first that
  // is missing, and the rest keep their defaults.
  int value = 0;
  // The variable ok carries the first failure through the chain, so each later step is skipped
  // once a value is missing. The order of these statements is the order of the values in the file;
  // a new value has to go in at its place in both.
  bool ok = in.Number(&value);
  if (ok) def->Tile = static_cast<uint16_t>(value);
  if (ok && (ok = in.Number(&value))) def->Type = static_cast<uint16_t>(value);
  // The two keyword values are read as plain words, so any word is consumed here and its meaning
  // is left to the lookup. It cannot stop the chain the way a non-numeric word stops Number.
  if (ok && (ok = in.NextWord(&text))) def->TCap = static_cast<uint16_t>(ParseTerrainKeyword(text.c_str()));
  if (ok && (ok = in.NextWord(&text))) def->AIMode = static_cast<uint8_t>(GetAIModeID(text.c_str()));
  if (ok && (ok = in.Number(&value))) def->HP = static_cast<int16_t>(value);
  if (ok && (ok = in.Number(&value))) def->AC = static_cast<uint16_t>(value);
  if (ok && (ok = in.Number(&value))) def->AB = static_cast<uint16_t>(value);
  // The loop also tests ok, so a list of two damage values leaves the third at its default and
  // skips the values behind it.
  for (int i = 0; i < 3 && ok; ++i)
    if ((ok = in.Number(&value))) def->Damage[i] = static_cast<uint16_t>(value);
  if (ok && (ok = in.Number(&value))) def->XP = value;
  if (ok && (ok = in.Number(&value))) def->Treasure = static_cast<uint16_t>(value);
  in.SkipLine();
  // Stored even when the values were cut short. The ID and the name are enough for a creature to
  // be kept.
  AddDefinition(section, list, "creature");
  return SectionResult::kGoOn;
}

// POWER-IDRANGES: count; low-high low ...
bool ReadIDRanges(LineScanner& in, CGPower* power) {
  int count = 0;
  // The upper bound keeps the number of ranges within the 16-bit count that SetIDRanges is given
  // at the end.
  if (!in.Int(&count) || count < 0 || count > 65535) return true;
  const char* p = in.Position();
  while (IsBlank(*p)) ++p;
  if (*p != ';') return true;
  in.SetPosition(p + 1);
  if (count == 0) {
    power->SetIDRanges(nullptr, 0);
    return true;
  }
  // Sized by what the line holds, never by the count alone.
  std::basic_string<uint16_t> pairs;
  std::string word;
  // Two entries make one range, so size / 2 is the number of ranges so far. For "2; 5-9 12" the
  // pairs become 5, 9, 12, 12, and the loop stops at two ranges even if more words follow.
  while (static_cast<int>(pairs.size() / 2) < count && in.Word(&word)) {
    const char* w = word.c_str();
    uint16_t low = 0, high = 0;
    // A word that is no number, or a 0, ends the list there: "3; 4 0 7" keeps just the range 4-4.
    if (!ScanU16(&w, &low) || low == 0) break;
    high = low;
    if (*w == '-') {
      ++w;
      uint16_t value = 0;
      // A range written backwards shrinks to its low end, so "10-5" becomes 10-10, and "5-" with
      // nothing behind the dash stays 5-5. Each stored pair therefore has low <= high.
      if (ScanU16(&w, &value)) high = value < low ? low : value;
    }
    pairs.push_back(low);
    pairs.push_back(high);
  }
  if (pairs.empty()) {
    power->SetIDRanges(nullptr, 0);
    return true;
  }
  auto* array = new (std::nothrow) uint16_t[pairs.size()];
  if (!array) return false;
  // The pairs are copied out because the power is given a plain array that must outlast this
  // function. It is not freed here once SetIDRanges has it.
  memcpy(array, pairs.data(), pairs.size() * sizeof(uint16_t));
  power->SetIDRanges(array, static_cast<uint16_t>(pairs.size() / 2));
  return true;
}

// The POWER- keys write to the power in the section's Sub, the others to the current creature. A
// new key needs an entry here, a word in CreatureKey and a case in ReadCreatureKey; without the
// word its line is not recognised at all.
enum class CKey {
  kNone,
  kSaves,
  kRange,
  kRangeFX,
  kAttackDelay,
  kLook,
  kVTile,
  kDefender,
  kFearless,
  kZoomRanged,
  kBoard,
  kVehicle,
  kBoardTile,
  kWind,
  kEGroup,
  kEGTreasure,
  kAREffect,
  kEPower,
  kResistance,
  kKillScript,
  kRefID,
  kType,
  kPLevel,
  kMoveEffect,
  kPower,
  kPowerCheckLOS,
  kPowerIDRange,
  kPowerIDRanges,
  kPowerSave,
  kPowerDamage,
  kPowerResItem,
  kPowerRID,
  kPowerFX,
  kPowerRangeFX,
  kPowerRIFX,
};

// Flags are written without a colon and keys with values mostly with one. BOARD: and BOARDTILE are
// separate words, and since whole words are compared, neither can be taken for the other.
CKey CreatureKey(std::string_view word) {
  static const KeyWord<CKey> kKeys[] = {
      {"SAVES:", CKey::kSaves},           {"RANGE:", CKey::kRange},
      {"RANGEFX:", CKey::kRangeFX},       {"ATTACKDELAY:", CKey::kAttackDelay},
      {"LOOK:", CKey::kLook},             {"VTILE:", CKey::kVTile},
      {"DEFENDER", CKey::kDefender},      {"FEARLESS", CKey::kFearless},
      {"ZOOMRANGED", CKey::kZoomRanged},  {"BOARD:", CKey::kBoard},
      {"VEHICLE:", CKey::kVehicle},       {"BOARDTILE", CKey::kBoardTile},
      {"WIND:", CKey::kWind},             {"EGROUP:", CKey::kEGroup},
      {"EGTREASURE:", CKey::kEGTreasure}, {"AREFFECT:", CKey::kAREffect},
      {"EPOWER:", CKey::kEPower},         {"RESISTANCE:", CKey::kResistance},
      {"KILLSCRIPT:", CKey::kKillScript}, {"REFID:", CKey::kRefID},
      {"TYPE:", CKey::kType},             {"PLEVEL:", CKey::kPLevel},
      {"MOVEEFFECT", CKey::kMoveEffect},  {"POWER:", CKey::kPower},
      {"POWER-CHECKLOS", CKey::kPowerCheckLOS}, {"POWER-IDRANGE:", CKey::kPowerIDRange},
      {"POWER-IDRANGES:", CKey::kPowerIDRanges}, {"POWER-SAVE:", CKey::kPowerSave},
      {"POWER-DAMAGE:", CKey::kPowerDamage}, {"POWER-RESITEM:", CKey::kPowerResItem},
      {"POWER-RID:", CKey::kPowerRID},    {"POWER-FX:", CKey::kPowerFX},
      {"POWER-RANGEFX:", CKey::kPowerRangeFX}, {"POWER-RIFX:", CKey::kPowerRIFX},
  };
  return FindKey(kKeys, word);
}

// Works in three steps: the first switch refuses keys that come too early, the second handles the
// keys that write to a power and returns, and the third fills the current creature. The null test
// on the creature comes after the power keys, because these go by Sub and not by the current
// definition.
SectionResult ReadCreatureKey(CKey key, LineScanner& values, Section<CGCreatureDef>& section) {
  CGCreatureDef* def = section.Current();
  auto* power = static_cast<CGPower*>(section.Sub);

  // Keys that the loader refuses before any creature has been read, and the
  // POWER- keys, which need a power of this section.
  switch (key) {
    case CKey::kEPower:
    case CKey::kResistance:
    case CKey::kMoveEffect:
    case CKey::kBoardTile:
      if (!section.SawHeader()) return SectionResult::kAbandon;
      break;
    case CKey::kType:
    case CKey::kPLevel:
      // TYPE: and PLEVEL: also need a value. An empty line abandons the section, whereas a line
      // with something that is not a number just leaves the field unchanged.
      if (!section.SawHeader() || values.Empty()) return SectionResult::kAbandon;
      break;
    case CKey::kPowerCheckLOS:
    case CKey::kPowerSave:
    case CKey::kPowerDamage:
    case CKey::kPowerResItem:
    case CKey::kPowerRID:
    case CKey::kPowerFX:
    case CKey::kPowerRangeFX:
    case CKey::kPowerRIFX:
      // The test is on SubCreated, not on the power itself. If a power was made but its creature
      // has been freed since, the key passes here and is ignored below. The two ID range keys are
      // not in this list, so before any POWER: line they are ignored instead of ending the load.
      if (!section.SubCreated) return SectionResult::kAbandon;
      break;
    default:
      break;
  }

  switch (key) {
    case CKey::kPowerCheckLOS:
      if (power) power->CheckLOS = 1;
      return SectionResult::kGoOn;
    case CKey::kPowerIDRange:
      if (power) {
        // When the bounds are reversed the low one is lowered: 10 and 5 become 5 to 5.
        // ReadIDRanges settles the same case the other way, by raising the high bound. If the
        // second number is missing, no comparison is made.
        if (values.U16(&power->IDLow) && values.U16(&power->IDHigh) && power->IDLow > power->IDHigh)
          power->IDLow = power->IDHigh;
      }
      return SectionResult::kGoOn;
    case CKey::kPowerIDRanges:
      if (power && !ReadIDRanges(values, power)) return SectionResult::kAbandon;
      return SectionResult::kGoOn;
    case CKey::kPowerSave:
      if (power) values.Byte(&power->Save);
      return SectionResult::kGoOn;
    case CKey::kPowerDamage:
      if (power) values.U16s(power->Damage);
      return SectionResult::kGoOn;
    case CKey::kPowerResItem:
      if (power && values.U16(&power->ResItem)) values.U16(&power->ResItem2);
      return SectionResult::kGoOn;
    case CKey::kPowerRID:
      if (power) values.U16(&power->RID);
      return SectionResult::kGoOn;
    case CKey::kPowerFX:
      if (power) values.U16s(power->FX);
      return SectionResult::kGoOn;
    case CKey::kPowerRangeFX:
      if (power) values.U16(&power->RangeFX);
      return SectionResult::kGoOn;
    case CKey::kPowerRIFX:
      if (power) values.U16s(power->RIFX);
      return SectionResult::kGoOn;
    default:
      break;
  }

  // Reached with null when the last header had no ID or when no header has come yet. Keys that the
  // first switch did not refuse are then dropped quietly.
  if (!def) return SectionResult::kGoOn;
  std::string word;
  switch (key) {
    case CKey::kSaves:
      values.U16s(def->Saves);
      break;
    case CKey::kRange:
      values.U16(&def->Range);
      break;
    case CKey::kRangeFX:
      // The value is a colour word and not a number, unlike POWER-RANGEFX:, which is read as a
      // number.
      if (values.Word(&word)) def->RangeFX = static_cast<uint16_t>(GetColorID(word.c_str()));
      break;
    case CKey::kAttackDelay:
      values.Byte(&def->AttackDelay);
      break;
    case CKey::kLook:
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case CKey::kVTile:
      values.U16(&def->VTile);
      break;
    case CKey::kDefender:
      def->CombatFlags |= CGCreatureDef::kDefender;
      break;
    case CKey::kFearless:
      def->CombatFlags |= CGCreatureDef::kFearless;
      break;
    case CKey::kZoomRanged:
      def->CombatFlags |= CGCreatureDef::kZoomRanged;
      break;
    case CKey::kBoard:
      if (values.U16(&def->BoardID)) {
        // The second ID is optional, and the flag depends on the first alone.
        values.U16(&def->BoardID2);
        def->BoardFlags |= CGCreatureDef::kBoardGiven;
      }
      break;
    case CKey::kVehicle:
      // Shares BoardID with BOARD:, so the later of the two lines decides the ID, while the flags
      // of both stay set. Code that reads BoardID needs the flags to know which kind of ID was
      // given.
      if (values.U16(&def->BoardID)) def->BoardFlags |= CGCreatureDef::kVehicleGiven;
      break;
    case CKey::kBoardTile:
      def->BoardFlags |= CGCreatureDef::kBoardTile;
      break;
    case CKey::kWind:
      values.Byte(&def->Wind);
      break;
    case CKey::kEGroup:
      values.U16(&def->EGroup);
      break;
    case CKey::kEGTreasure:
      values.U16(&def->EGTreasure);
      break;
    case CKey::kAREffect:
      values.U16(&def->AREffect);
      break;
    case CKey::kEPower:
      values.U16(&def->EPower);
      break;
    case CKey::kResistance:
      values.U16(&def->Resistance);
      break;
    case CKey::kKillScript:
      values.U16(&def->KillScript);
      break;
    case CKey::kRefID:
      values.U16(&def->RefID);
      break;
    case CKey::kType:
      // Goes to CType and not to the Type from the header line. The second byte is tried only when
      // the first was there.
      if (values.Byte(&def->CType[0])) values.Byte(&def->CType[1]);
      break;
    case CKey::kPLevel:
      values.Byte(&def->PLevel);
      break;
    case CKey::kMoveEffect:
      def->CFlags |= CGCreatureDef::kMoveEffect;
      break;
    case CKey::kPower: {
      auto* created = ReplaceRecord(&def->Power);
      if (!created) return SectionResult::kAbandon;
      // Must directly follow ReplaceRecord: a second POWER: line has just deleted the record that
      // Sub pointed to. Naming the creature as owner lets Sub be cleared if the creature is freed.
      section.SetSub(created, def);
      section.SubCreated = true;
      if (!SetQuotedField(values, &created->Name)) return SectionResult::kAbandon;
      if (!values.Word(&word)) break;
      created->PowerType = static_cast<uint16_t>(GetPowerTypeID(word.c_str()));
      // The chain stops at the first missing value and the rest keep their defaults. The last two
      // numbers fill FX[1] before FX[0], so a line with a single effect number sets FX[1].
      if (values.Byte(&created->Chance) && values.U16(&created->Range) && values.U16(&created->Duration) &&
          values.U16(&created->ResItem) && values.U16(&created->FX[1]))
        values.U16(&created->FX[0]);
      break;
    }
    default:
      break;
  }
  return SectionResult::kGoOn;
}

// ---- NPCs ----

enum class NKey { kNone, kLook, kOffer, kOfferOnce, kGive, kCConv, kAnchor, kNoCheckRep, kCombatTalk, kNoCombat,
                  kHideName, kNoSetMet };

// OFFER: and OFFERONCE: are separate keys on separate lines. The second changes the offer made by
// the first, so it has to come after it in the file.
NKey NPCKey(std::string_view word) {
  static const KeyWord<NKey> kKeys[] = {
      {"LOOK:", NKey::kLook}, {"OFFER:", NKey::kOffer},
      {"OFFERONCE:", NKey::kOfferOnce}, {"GIVE:", NKey::kGive},
      {"CCONV:", NKey::kCConv}, {"ANCHOR:", NKey::kAnchor},
      {"NOCHECKREP", NKey::kNoCheckRep}, {"COMBATTALK", NKey::kCombatTalk},
      {"NOCOMBAT", NKey::kNoCombat}, {"HIDENAME", NKey::kHideName},
      {"NOSETMET", NKey::kNoSetMet},
  };
  return FindKey(kKeys, word);
}

SectionResult ReadNPCHeader(LineScanner& values, Section<CGNPCDef>& section, CVPList* list) {
  SectionResult result;
  CGNPCDef* def = BeginHeader(values, section, &result);
  if (!def) return result;
  std::string text;
  std::string_view quoted;
  // A missing quote leaves the name null and the cursor in place, so the next word is still read
  // as the mode. Unlike the named headers, an NPC may have no name at all, and that does not
  // abandon the section.
  if (values.Quoted(&quoted)) def->Name = CopyTextUnlessNull(quoted);
  if (values.Word(&text)) {
    def->AIMode = static_cast<uint8_t>(GetAIModeID(text.c_str()));
    // The conversation text is tried only behind a store number, so a line that needs the text
    // must give the number as well.
    if (values.U16(&def->Store) && values.Quoted(&quoted)) def->SConv = CopyTextUnlessNull(quoted);
  }
  AddDefinition(section, list, "NPC");
  return SectionResult::kGoOn;
}

// The success text of an offer or a gift and, after it, its failure text.
template <typename Record>
void ReadOutcomeTexts(LineScanner& values, Record* record) {
  std::string_view quoted;
  if (!values.Quoted(&quoted)) return;
  record->SuccessText = CopyTextUnlessNull(quoted);
  if (values.Quoted(&quoted)) record->FailText = CopyTextUnlessNull(quoted);
}

SectionResult ReadNPCKey(NKey key, LineScanner& values, Section<CGNPCDef>& section) {
  CGNPCDef* def = section.Current();
  // Handled ahead of the test for a current NPC because it refers to the last offer made, through
  // Sub. Without an offer the line has no effect.
  if (key == NKey::kOfferOnce) {
    if (auto* offer = static_cast<NPCOffer*>(section.Sub)) values.U16(&offer->OnceFlag);
    return SectionResult::kGoOn;
  }
  if (!def) return SectionResult::kGoOn;
  std::string text;
  switch (key) {
    case NKey::kLook:
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case NKey::kOffer: {
      auto* offer = ReplaceRecord(&def->Offer);
      if (!offer) return SectionResult::kAbandon;
      // The offer is registered for OFFERONCE:, which follows on a line of its own. The gift below
      // is not, because its once flag stands on the GIVE: line itself, and a GIVE: between the two
      // does not disturb the offer.
      section.SetSub(offer, def);
      if (!values.Word(&text)) break;
      offer->Kind = static_cast<uint16_t>(GetOfferTypeID(text.c_str()));
      // An offer has two amounts, a chance and then the needed flag, while a gift has one amount
      // and two flags. The texts are read only when all numbers before them were there, so a short
      // line loses its texts too.
      if (values.U16(&offer->ResultID) && values.Into(&offer->Amount) && values.Into(&offer->MinGold) &&
          values.Byte(&offer->Chance) && values.U16(&offer->NeedFlag))
        ReadOutcomeTexts(values, offer);
      break;
    }
    case NKey::kGive: {
      auto* give = ReplaceRecord(&def->Give);
      if (!give) return SectionResult::kAbandon;
      if (!values.Word(&text)) break;
      give->Kind = static_cast<uint16_t>(GetOfferTypeID(text.c_str()));
      if (values.U16(&give->ResultID) && values.Into(&give->Amount) && values.U16(&give->OnceFlag) &&
          values.U16(&give->NeedFlag))
        ReadOutcomeTexts(values, give);
      break;
    }
    case NKey::kCConv:
      values.U16(&def->CConv);
      break;
    case NKey::kAnchor:
      values.Byte(&def->Anchor);
      break;
    case NKey::kNoCheckRep:
      def->NPCFlags |= CGNPCDef::kNoCheckRep;
      break;
    case NKey::kCombatTalk:
      def->NPCFlags |= CGNPCDef::kCombatTalk;
      break;
    case NKey::kNoCombat:
      def->NPCFlags |= CGNPCDef::kNoCombat;
      break;
    case NKey::kHideName:
      def->NPCFlags |= CGNPCDef::kHideName;
      break;
    case NKey::kNoSetMet:
      def->NPCFlags |= CGNPCDef::kNoSetMet;
      break;
    default:
      break;
  }
  return SectionResult::kGoOn;
}

// ---- locations ----

enum class LKey { kNone, kEnter, kLook, kVTile, kLSound, kLFX, kBMessage, kAMessage, kVehicles, kWait, kCBuffering,
                  kNoBaseTile, kAMessageDark };

// AMESSAGE: carries a text and AMESSAGEDARK is a bare flag without a colon; the exact comparison
// keeps them apart.
LKey LocationKey(std::string_view word) {
  static const KeyWord<LKey> kKeys[] = {
      {"ENTER", LKey::kEnter}, {"LOOK:", LKey::kLook},
      {"VTILE:", LKey::kVTile}, {"LSOUND:", LKey::kLSound},
      {"LFX:", LKey::kLFX}, {"BMESSAGE:", LKey::kBMessage},
      {"AMESSAGE:", LKey::kAMessage}, {"VEHICLES", LKey::kVehicles},
      {"WAIT:", LKey::kWait}, {"CBUFFERING", LKey::kCBuffering},
      {"NOBASETILE", LKey::kNoBaseTile}, {"AMESSAGEDARK", LKey::kAMessageDark},
  };
  return FindKey(kKeys, word);
}

SectionResult ReadLocationHeader(LineScanner& values, Section<CGLocationDef>& section, CVPList* list) {
  SectionResult result;
  CGLocationDef* def = BeginNamedHeader(values, section, &result);
  if (!def) return result;
  std::string text;
  // Each value is nested in the success of the one before, as the values are told apart by
  // position alone. Whatever is missing keeps its default, and the location is stored all the
  // same.
  if (values.U16(&def->Tile) && values.Word(&text)) {
    def->Type = static_cast<uint16_t>(GetLocationKindID(text.c_str()));
    if (values.Word(&text)) {
      def->LocType = static_cast<uint8_t>(GetLocationTypeID(text.c_str()));
      int mark = 0;
      // Read as a full int, of which the low 8 bits are kept, so -1 is stored as 255.
      if (values.Int(&mark)) def->TriggerMark = static_cast<uint8_t>(mark);
    }
  }
  AddDefinition(section, list, "location");
  return SectionResult::kGoOn;
}

SectionResult ReadLocationKey(LKey key, LineScanner& values, Section<CGLocationDef>& section) {
  CGLocationDef* def = section.Current();
  // Every key of this section writes to the location itself. There is no Sub record, so this one
  // test covers them all.
  if (!def) return SectionResult::kGoOn;
  switch (key) {
    case LKey::kEnter:
      def->LocFlags |= CGLocationDef::kEnter;
      break;
    case LKey::kLook:
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case LKey::kVTile:
      values.U16(&def->VTile);
      break;
    case LKey::kLSound:
      // Up to as many numbers as the array holds are taken; a shorter line changes only the first
      // entries.
      values.U16s(def->LSound);
      break;
    case LKey::kLFX:
      values.U16s(def->LFX);
      break;
    case LKey::kBMessage:
      if (!SetQuotedField(values, &def->BMessage)) return SectionResult::kAbandon;
      break;
    case LKey::kAMessage:
      if (!SetQuotedField(values, &def->AMessage)) return SectionResult::kAbandon;
      break;
    case LKey::kVehicles:
      def->LocFlags |= CGLocationDef::kVehicles;
      break;
    case LKey::kWait:
      values.U16(&def->Wait);
      break;
    case LKey::kCBuffering:
      def->CBuffering = 1;
      break;
    case LKey::kNoBaseTile:
      def->LocFlags |= CGLocationDef::kNoBaseTile;
      break;
    case LKey::kAMessageDark:
      def->LocFlags |= CGLocationDef::kAMessageDark;
      break;
    default:
      break;
  }
  return SectionResult::kGoOn;
}

// ---- vehicles ----

enum class VKey { kNone, kLook, kVTile, kVLTerrain, kVSound, kItems, kItemDef, kHP, kAC, kWind, kType, kCargoCap };

// TYPE: fills VType, which is not the Type that the header line gives.
VKey VehicleKey(std::string_view word) {
  static const KeyWord<VKey> kKeys[] = {
      {"LOOK:", VKey::kLook}, {"VTILE:", VKey::kVTile},
      {"VLTERRAIN:", VKey::kVLTerrain}, {"VSOUND:", VKey::kVSound},
      {"ITEMS:", VKey::kItems}, {"ITEMDEF:", VKey::kItemDef},
      {"HP:", VKey::kHP}, {"AC:", VKey::kAC},
      {"WIND:", VKey::kWind}, {"TYPE:", VKey::kType},
      {"CARGOCAP:", VKey::kCargoCap},
  };
  return FindKey(kKeys, word);
}

SectionResult ReadVehicleHeader(LineScanner& values, Section<CGVehicleDef>& section, CVPList* list) {
  SectionResult result;
  CGVehicleDef* def = BeginNamedHeader(values, section, &result);
  if (!def) return result;
  std::string text;
  // The terrain word comes between numbers, so it must be present for the rate and the value
  // behind it to be read at all.
  if (values.U16(&def->Tile) && values.U16(&def->Type) && values.Word(&text)) {
    def->TCap = static_cast<uint16_t>(ParseTerrainKeyword(text.c_str()));
    if (values.Float(&def->RateMult)) values.U16(&def->VValue);
  }
  AddDefinition(section, list, "vehicle");
  return SectionResult::kGoOn;
}

SectionResult ReadVehicleKey(VKey key, LineScanner& values, Section<CGVehicleDef>& section) {
  CGVehicleDef* def = section.Current();
  if (!def) return SectionResult::kGoOn;
  switch (key) {
    case VKey::kLook:
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case VKey::kVTile:
      values.U16(&def->VTile);
      break;
    case VKey::kVLTerrain:
      values.U16(&def->VLTerrain);
      break;
    case VKey::kVSound:
      values.U16s(def->VSound);
      break;
    case VKey::kItems:
      values.U16s(def->Items);
      break;
    case VKey::kItemDef: {
      uint16_t itemDef = 0;
      if (!values.U16(&itemDef)) break;
      // ITEMDEF: and a non-zero CARGOCAP: exclude each other, and the line that comes first wins.
      // The later one is reported and ignored, and loading goes on. The check in kCargoCap is the
      // mirror of this one, so a change to the rule must be made in both.
      if (def->CargoCap != 0) {
        PrintMessage("ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable");
        break;
      }
      def->ItemDef = itemDef;
      break;
    }
    case VKey::kHP:
      values.U16(&def->HP);
      break;
    case VKey::kAC:
      values.Into(&def->AC);
      break;
    case VKey::kWind:
      values.Byte(&def->Wind);
      break;
    case VKey::kType:
      values.Byte(&def->VType);
      break;
    case VKey::kCargoCap: {
      int cap = 0;
      if (!values.Int(&cap)) break;
      // Tests the item definition and not the new capacity, so even "CARGOCAP: 0" is reported once
      // a vehicle has an item definition.
      if (def->ItemDef != 0) {
        PrintMessage("ERROR (LoadCreateDefs): A portable vehicle may not hold cargo");
        break;
      }
      def->CargoCap = cap;
      break;
    }
    default:
      break;
  }
  return SectionResult::kGoOn;
}

// ---- items ----

enum class IKey {
  kNone,
  kLook,
  kCore,
  kWeapon,
  kTwoHanded,
  kNDMult,
  kRangeFX,
  kArmor,
  kShield,
  kAmmo,
  kAmmoType,
  kSpell,
  kSPM,
  kSPPower,
  kVTile,
  kUseCharges,
  kCharges,
  kTreasure,
  kEffect,
  kISound,
  kIMessage,
  kRefID,
  kVehicle,
  kIScript,
  kGScript,
  kGet,
  kMax,
  kPower,
  kCapacity,
  kSecurity,
  kType,
  kBParam,
  kNoDark,
  kHidden,
  kCoverUse,
  kRes,
};

// The order of the entries has no effect on the result, as a word can equal one of them at most.
IKey ItemKey(std::string_view word) {
  static const KeyWord<IKey> kKeys[] = {
      {"LOOK:", IKey::kLook},         {"CORE", IKey::kCore},           {"WEAPON:", IKey::kWeapon},
      {"2H", IKey::kTwoHanded},       {"NDMULT:", IKey::kNDMult},      {"RANGEFX:", IKey::kRangeFX},
      {"ARMOR:", IKey::kArmor},       {"SHIELD:", IKey::kShield},      {"AMMO:", IKey::kAmmo},
      {"AMMOTYPE:", IKey::kAmmoType}, {"SPELL:", IKey::kSpell},        {"SPM:", IKey::kSPM},
      {"SPPOWER:", IKey::kSPPower},   {"VTILE:", IKey::kVTile},        {"USECHARGES:", IKey::kUseCharges},
      {"CHARGES:", IKey::kCharges},   {"TREASURE:", IKey::kTreasure},  {"EFFECT:", IKey::kEffect},
      {"ISOUND:", IKey::kISound},     {"IMESSAGE:", IKey::kIMessage},  {"REFID:", IKey::kRefID},
      {"VEHICLE:", IKey::kVehicle},   {"ISCRIPT:", IKey::kIScript},    {"GSCRIPT:", IKey::kGScript},
      {"GET:", IKey::kGet},           {"MAX:", IKey::kMax},            {"POWER:", IKey::kPower},
      {"CAPACITY:", IKey::kCapacity}, {"SECURITY:", IKey::kSecurity},  {"TYPE:", IKey::kType},
      {"BPARAM:", IKey::kBParam},     {"NODARK", IKey::kNoDark},       {"HIDDEN", IKey::kHidden},
      {"COVERUSE", IKey::kCoverUse},  {"RES:", IKey::kRes},
  };
  return FindKey(kKeys, word);
}

// The weight word: whole units times 1000, or thousandths with "m".
uint32_t ReadWeight(const std::string& word, bool* read) {
  const char* p = word.c_str();
  int value = 0;
  *read = ScanDecimal(&p, &value) != 0;
  if (!*read || value <= 0) return 0;
  if (*p == 'm') return static_cast<uint32_t>(value);
  // The product is formed in 64 bits and then clamped. The largest whole number of units that fits
  // is 4294967; from 4294968 on the result is UINT32_MAX instead of a small wrapped value.
  const uint64_t units = static_cast<uint64_t>(value) * 1000u;
  return units > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(units);
}

SectionResult ReadItemHeader(LineScanner& values, Section<CGItemDef>& section, CVPList* list) {
  SectionResult result;
  CGItemDef* def = BeginNamedHeader(values, section, &result);
  if (!def) return result;
  std::string text;
  if (values.U16(&def->Tile) && values.Word(&text)) {
    def->Type = static_cast<uint16_t>(GetItemTypeID(text.c_str()));
    // The key lines come after the header, so an interactive container starts out as not gettable,
    // and the GET: key refuses to change that.
    if (def->Type == kItemTypeIContainer) def->IFlags &= ~CGItemDef::kGettable;
    bool read = false;
    if (values.Word(&text)) {
      uint32_t weight = ReadWeight(text, &read);
      if (read) def->Weight = weight;
    }
  }
  AddDefinition(section, list, "item");
  return SectionResult::kGoOn;
}

// RES: resistance or G<group>, then CHANCE n, UCHARGES n, REPITEM n in any order.
SectionResult ReadItemRes(LineScanner& values, CGItemDef* def) {
  // The first RES: line counts and a further one is ignored, which also keeps the record already
  // owned from being overwritten and lost.
  if (def->IFlags & CGItemDef::kOwnsRes) return SectionResult::kGoOn;
  auto* res = new (std::nothrow) ItemResDef;
  if (!res) {
    PrintMessage("ERROR (LoadCreateDefs RES): Could not create object");
    return SectionResult::kAbandon;
  }
  def->Res = res;
  // Set together with Res, before any value is parsed: the flag marks the record as the item's
  // own, and every return below leaves the two in agreement.
  def->IFlags |= CGItemDef::kOwnsRes;
  std::string word;
  if (!values.Word(&word)) return SectionResult::kGoOn;
  const char* p = word.c_str();
  // "G12" sets the group flag and then reads 12 as the ID; "12" reads the same number without the
  // flag.
  if (*p == 'G') {
    res->Flags |= ItemResDef::kGroup;
    ++p;
  }
  ScanU16(&p, &res->ResID);
  // Words that are none of the three are skipped one at a time, so an unknown option does not hide
  // the ones after it. In "G12 CHANCE 50 REPITEM 7" the chance becomes 50, the repair item 7 and
  // the charges keep their default.
  while (values.Word(&word)) {
    uint16_t value = 0;
    if (word == "CHANCE") {
      if (values.U16(&value)) res->Chance = static_cast<uint8_t>(value);
    } else if (word == "UCHARGES") {
      if (values.U16(&value)) res->Charges = static_cast<uint8_t>(value);
    } else if (word == "REPITEM") {
      values.U16(&res->RepairItem);
    }
  }
  return SectionResult::kGoOn;
}

SectionResult ReadItemKey(IKey key, LineScanner& values, Section<CGItemDef>& section) {
  CGItemDef* def = section.Current();
  // Applies to the spell of the last SPELL: line, held in Sub, and so is handled before the test
  // for a current item. The word "-PURE" counts only when all numbers before it were read.
  if (key == IKey::kSPM) {
    if (auto* spell = static_cast<ItemSpell*>(section.Sub)) {
      std::string word;
      if (values.U16s(spell->SPM) && values.Word(&word) && word == "-PURE") spell->Pure = 1;
    }
    return SectionResult::kGoOn;
  }
  if (!def) return SectionResult::kGoOn;
  std::string word;
  uint16_t value = 0;
  switch (key) {
    case IKey::kLook:
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case IKey::kCore:
      def->IFlags |= CGItemDef::kCore;
      break;
    case IKey::kWeapon:
      def->IFlags |= CGItemDef::kWeapon;
      if (values.U16s(def->WeaponValues)) values.Byte(&def->WeaponValue6);
      break;
    case IKey::kTwoHanded:
      def->IFlags |= CGItemDef::kTwoHanded;
      break;
    case IKey::kNDMult:
      values.Byte(&def->NDMult);
      break;
    case IKey::kRangeFX:
      values.U16(&def->IRangeFX);
      break;
    case IKey::kArmor:
      def->IFlags |= CGItemDef::kArmor;
      values.U16(&def->ArmorValue);
      break;
    case IKey::kShield:
      // Turns the item into a shield whatever type the header gave, and keeps its strength in the
      // same field as ARMOR:, but without setting the armor flag.
      def->Type = kItemTypeShield;
      values.U16(&def->ArmorValue);
      break;
    case IKey::kAmmo:
      def->Type = kItemTypeAmmo;
      // Ammunition must not count as a weapon, so an earlier WEAPON: line loses its flag here. A
      // WEAPON: line after this one would set it again.
      def->IFlags &= ~CGItemDef::kWeapon;
      values.Byte(&def->AmmoType);
      break;
    case IKey::kAmmoType:
      values.Byte(&def->AmmoType);
      break;
    case IKey::kSpell: {
      auto* spell = ReplaceRecord(&def->Spell);
      if (!spell) return SectionResult::kAbandon;
      def->Type = kItemTypeSpell;
      // As with a creature's power, this must follow ReplaceRecord at once, because a second
      // SPELL: line has just freed the record that Sub held.
      section.SetSub(spell, def);
      section.SubCreated = true;
      if (!values.Word(&word)) break;
      spell->SpellKind = static_cast<uint16_t>(GetSpellKindID(word.c_str()));
      if (values.U16(&spell->SValue1) && values.U16(&spell->SValue2) && values.U16(&spell->SValue3) &&
          values.U16(&spell->SValue4))
        values.U16(&spell->SValue5);
      break;
    }
    case IKey::kSPPower:
      // Needs a SPELL: line earlier in the section, not necessarily one for this item. Without one
      // the line is ignored, unlike the early POWER- keys of a creature, which abandon the
      // section.
      if (section.SubCreated) values.U16(&def->PowerID);
      break;
    case IKey::kVTile:
      values.U16(&def->VTile);
      break;
    case IKey::kUseCharges:
      values.Byte(&def->UseCharges);
      break;
    case IKey::kCharges:
      values.U16(&def->Charges);
      break;
    case IKey::kTreasure:
      values.U16(&def->ITreasure);
      break;
    case IKey::kEffect:
      values.U16(&def->IEffect);
      break;
    case IKey::kISound:
      values.U16s(def->ISound);
      break;
    case IKey::kIMessage:
      if (!SetQuotedField(values, &def->IMessage)) return SectionResult::kAbandon;
      break;
    case IKey::kRefID:
      values.U16(&def->RefID);
      break;
    case IKey::kVehicle:
      // An item that stands for a vehicle is limited to one. A MAX: line after this one overwrites
      // the limit, and one before it is lost.
      if (values.U16(&def->RefID)) def->Max = 1;
      break;
    case IKey::kIScript:
      values.U16(&def->IScript);
      break;
    case IKey::kGScript:
      values.U16(&def->GScript);
      break;
    case IKey::kGet:
      if (!values.U16(&value)) break;
      // Zero is accepted for every type. Any other number sets the flag, except on an interactive
      // container, where it is reported and the flag is cleared, so the container stays where it
      // is while loading goes on.
      if (value == 0) {
        def->IFlags &= ~CGItemDef::kGettable;
      } else if (def->Type == kItemTypeIContainer) {
        PrintMessage("ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting");
        def->IFlags &= ~CGItemDef::kGettable;
      } else {
        def->IFlags |= CGItemDef::kGettable;
      }
      break;
    case IKey::kMax:
      values.Into(&def->Max);
      break;
    case IKey::kPower:
      values.U16(&def->PowerID);
      break;
    case IKey::kCapacity:
      values.Into(&def->Capacity);
      break;
    case IKey::kSecurity:
      if (values.Word(&word)) def->Security = static_cast<uint8_t>(GetSecurityID(word.c_str()));
      break;
    case IKey::kType:
      values.Byte(&def->IType);
      break;
    case IKey::kBParam:
      values.Byte(&def->BParam);
      break;
    case IKey::kNoDark:
      def->IFlags |= CGItemDef::kNoDark;
      break;
    case IKey::kHidden:
      def->IFlags |= CGItemDef::kHidden;
      break;
    case IKey::kCoverUse:
      def->IFlags2 |= CGItemDef::kCoverUse;
      break;
    case IKey::kRes:
      return ReadItemRes(values, def);
    default:
      break;
  }
  return SectionResult::kGoOn;
}

// ---- the section loop ----

// SeekKeyword's rules: the keyword as the first word of a line, outside
// block comments; any other first word has its line passed over.
bool SeekSection(DefsStream& in, std::string_view keyword) {
  std::string_view word;
  bool inBlock = false;
  while (in.NextWord(&word)) {
    if (inBlock) {
      if (word == "*/") inBlock = false;
    } else if (word == "/*") {
      inBlock = true;
    } else if (word == keyword) {
      return true;
    }
    in.SkipLine();
  }
  return false;
}

// The headers other than the creature's are read as one line.
template <typename Def, SectionResult (*Read)(LineScanner&, Section<Def>&, CVPList*)>
SectionResult ReadLineHeader(DefsStream& in, Section<Def>& section, CVPList* list, std::string& line) {
  // Uses the string that ReadSection keeps for all its lines, so its memory is reused. The scanner
  // made from it ends with this call, before the string is filled again.
  in.RestOfLine(&line);
  LineScanner values(line);
  return Read(values, section, list);
}

template <typename Def, typename Key, typename KeyOf, typename ReadHeader, typename ReadKey>
bool ReadSection(DefsStream& in, CVPList* list, std::string_view header, KeyOf keyOf, ReadHeader readHeader,
                 ReadKey readKey) {
  // The section lives just as long as this call. Its destructor has freed any refused definition
  // by the time LoadSection decides whether to free the list, so no definition is deleted twice.
  Section<Def> section(list);
  std::string_view word;
  std::string line;
  line.reserve(256);
  bool inBlock = false;
  while (in.NextWord(&word)) {
    if (inBlock) {
      // The closing mark is recognised only as the first word of a line, since the rest of each
      // line in the block is skipped. The line that holds it is skipped as well.
      if (word == "*/") inBlock = false;
      in.SkipLine();
      continue;
    }
    if (word[0] == '#') {
      in.SkipLine();
      continue;
    }
    if (word == "/*") {
      inBlock = true;
      in.SkipLine();
      continue;
    }
    // Ends the section with success, as the end of the file does. It is tested after the comment
    // cases, so an END within a block comment has no effect.
    if (word == "END") break;
    SectionResult result;
    if (word == header) {
      result = readHeader(in, section, list, line);
    } else {
      Key key = keyOf(word);
      // The line is not skipped, so the scan goes on with its next word, and a key that follows an
      // unknown word on the same line is still found. Header, comment and END words are recognised
      // there too.
      if (key == Key::kNone) continue;  // not a word of this kind: passed over alone
      in.RestOfLine(&line);
      LineScanner values(line);
      result = readKey(key, values, section);
    }
    if (result == SectionResult::kAbandon) return false;
  }
  return true;
}

template <typename Def>
void FreeSectionList(CVPList* list) {
  void** items = list->GetList();
  // The slots hold untyped pointers, so the cast to the right type is what makes the destructor
  // run. IDs that no header used have null slots, for which delete does nothing.
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<Def*>(items[i]);
  delete list;
}

bool ReadKind(DefsStream& in, CVPList* list, char kind) {
  switch (kind) {
    case 'C':
      // The creature header is the one that reads from the stream itself, since its values may
      // cover several lines. The lambda only drops the line buffer, so that all headers have the
      // same signature.
      return ReadSection<CGCreatureDef, CKey>(
          in, list, "C:", CreatureKey,
          [](DefsStream& s, Section<CGCreatureDef>& sec, CVPList* l, std::string&) {
            return ReadCreatureHeader(s, sec, l);
          },
          ReadCreatureKey);
    case 'N':
      return ReadSection<CGNPCDef, NKey>(in, list, "N:", NPCKey, ReadLineHeader<CGNPCDef, ReadNPCHeader>,
                                         ReadNPCKey);
    case 'L':
      return ReadSection<CGLocationDef, LKey>(in, list, "L:", LocationKey,
                                              ReadLineHeader<CGLocationDef, ReadLocationHeader>, ReadLocationKey);
    case 'V':
      return ReadSection<CGVehicleDef, VKey>(in, list, "V:", VehicleKey,
                                             ReadLineHeader<CGVehicleDef, ReadVehicleHeader>, ReadVehicleKey);
    case 'I':
      return ReadSection<CGItemDef, IKey>(in, list, "I:", ItemKey, ReadLineHeader<CGItemDef, ReadItemHeader>,
                                          ReadItemKey);
    default:
      return false;
  }
}

// The letter must be the one the list was read with: it selects the type whose destructor runs,
// and the list itself does not know it.
void FreeKindList(CVPList* list, char kind) {
  switch (kind) {
    case 'C':
      FreeSectionList<CGCreatureDef>(list);
      break;
    case 'N':
      FreeSectionList<CGNPCDef>(list);
      break;
    case 'L':
      FreeSectionList<CGLocationDef>(list);
      break;
    case 'V':
      FreeSectionList<CGVehicleDef>(list);
      break;
    case 'I':
      FreeSectionList<CGItemDef>(list);
      break;
    default:
      delete list;
      break;
  }
}

}  // namespace

namespace {

bool IsKind(char kind) { return kind == 'C' || kind == 'N' || kind == 'L' || kind == 'V' || kind == 'I'; }

// The whole file in memory. It is read as bytes in one piece: the parser
// takes a CR as a blank and drops one that ends a quoted text, so a file
// with CR LF line ends reads as it would in text mode, without the text
// layer's extra copies of a file that is read five times over.
struct FileText {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  const char* begin() const { return bytes.get(); }
  const char* end() const { return bytes.get() + size; }
};

// False when the file cannot be opened or read.
bool ReadWholeFile(const char* path, FileText* text) {
  FILE* file = CheckedFOpen(path, "rb");
  if (!file) return false;
  // Starting at -1 makes a failed seek look like a failed ftell, so the one test on the length
  // covers both.
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  bool ok = length >= 0 && fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    text->bytes.reset(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
    ok = text->bytes != nullptr;
  }
  if (ok) {
    // The size is what was really read and not what ftell reported, so the parser does not run
    // into bytes that were never filled.
    text->size = fread(text->bytes.get(), 1, static_cast<size_t>(length), file);
    ok = !ferror(file);
  }
  fclose(file);
  return ok;
}

// One section from the file's text, searched from its start.
int LoadSection(CVPList** list, char kind, const FileText& text) {
  DebugPrint("Loading %c definitions", kind);
  // A fresh cursor for each call, so the sections may stand in the file in any order and a section
  // that ended early does not affect the next.
  DefsStream stream(text.begin(), text.end());
  char keyword[8];
  // For 'C' the keyword is "CLIST:", six characters and the terminator, which fit the buffer.
  snprintf(keyword, sizeof(keyword), "%cLIST:", kind);
  int count = 0;
  // The count comes from the file and sizes the list, so it is limited to what a 16-bit ID can
  // address. A missing section, a missing count and one out of range all return 0 without a
  // message.
  if (!SeekSection(stream, keyword) || !stream.Number(&count) || count < 0 || count > 65535) return 0;
  auto* made = new (std::nothrow) CVPList;
  if (!made) return 0;
  if (!made->Init(count)) {
    delete made;
    return 0;
  }
  if (!ReadKind(stream, made, kind)) {
    // The definitions stored before the failure are freed with the list. *list is written only on
    // success, so after a result of 0 the caller's pointer is what it was.
    FreeKindList(made, kind);
    return 0;
  }
  *list = made;
  return 1;
}

}  // namespace

int LoadCreateDefsFile(CVPList** list, char kind, const char* path) {
  // The letter is checked before the file is opened. Past this point it selects the keyword, the
  // reader and the type to free, and the three must agree.
  if (!list || !IsKind(kind)) return 0;
  FileText text;
  // A file that cannot be read gives a warning, while one that lacks the section gives none; both
  // return 0.
  if (!ReadWholeFile(path, &text)) {
    PrintMessage("WARNING (loading defs %c): Could not open file: %s", kind, path ? path : "");
    return 0;
  }
  return LoadSection(list, kind, text);
}

int LoadCreateDefs(CVPList** list, char kind, uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "objdefs.dat");
  return LoadCreateDefsFile(list, kind, path);
}

// Reads the file once and runs the five sections over the same bytes. There is no return value: a
// section that fails leaves its pointer untouched and the others still load, so callers should set
// the pointers to null first and test them afterwards.
void LoadCreateAllDefs(CVPList** creatures, CVPList** npcs, CVPList** locations, CVPList** vehicles,
                       CVPList** items, uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "objdefs.dat");
  const char kinds[] = {'C', 'N', 'L', 'V', 'I'};
  // Must stay in the order of kinds, as one index selects both the letter and the list. A mismatch
  // would put definitions of one type behind a pointer meant for another.
  CVPList** lists[] = {creatures, npcs, locations, vehicles, items};
  FileText text;
  const bool read = ReadWholeFile(path, &text);
  for (int i = 0; i < 5; ++i) {
    if (!read) {
      PrintMessage("WARNING (loading defs %c): Could not open file: %s", kinds[i], path);
      continue;
    }
    // A null argument skips that kind, which lets a caller load just some of them.
    if (lists[i]) LoadSection(lists[i], kinds[i], text);
  }
}
