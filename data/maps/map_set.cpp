// The map set file "MAPSET.dat": the keys of a map's block, its borders and up/down records, grids, templates; lone
// grids; saved grids.
#include "data/maps/map_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/maps/g_map.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/files/staged_files.h"
#include "framework/lists/b_array.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

// DataFilePath writes up to this many bytes to both of its buffers without being told their size,
// so arrays passed to it must be at least this long.
constexpr size_t kPathSize = 1024;

// A map grid is a byte image of 2-byte cells; a file of another depth would
// be read past the end of its cells by everything that reads a grid.
bool LoadGrid(CBArray* grid, const char* path) { return path[0] && grid->Load(path) == 1 && grid->depth == 2; }

// "DATA%d\<name>" through the data-path resolver; a name that would leave the
// data directory gives an empty path (and loads nothing). `shown` receives
// the path as the messages print it.
bool DataFilePath(char* out, char* shown, uint16_t dataSet, const std::string& name) {
  // The display path is filled before the real one is tried, so a caller can print it even when
  // this function returns false. A name too long for the buffer is cut, not overrun.
  snprintf(shown, kPathSize, "DATA%d\\%s", dataSet, name.c_str());
  return BuildDataPath(out, kPathSize, dataSet, name.c_str()) == 1;
}

// A cursor on the text of the file. Values are read within the current line.
class Cursor {
 public:
  // Keeps pointers into the string and no copy, so the text must outlive the cursor and must not
  // change while it is in use.
  explicit Cursor(const std::string& text) : p_(text.c_str()), end_(text.c_str() + text.size()) {}

  bool AtEnd() const { return p_ >= end_; }
  bool AtLineEnd() const { return p_ >= end_ || *p_ == '\n'; }
  // The '\0' at the end lets callers compare with ';' or '"' without testing for the end first.
  char Peek() const { return p_ < end_ ? *p_ : '\0'; }
  void Take() {
    if (p_ < end_) ++p_;
  }
  // Crosses line ends, unlike SkipBlanks, which stays on the line. Read uses it to get to the next
  // key; the value readers use SkipBlanks, so a missing value is not taken from the following
  // line.
  void SkipSpace() {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
  }
  void SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
  }
  // Lets the M: line put a semicolon, blanks or both between the file name and the start position.
  void SkipBlanksAndSemicolons() {
    while (p_ < end_ && (IsBlank(*p_) || *p_ == ';')) ++p_;
  }
  // Stops on the line feed and does not take it; the next SkipSpace does.
  void SkipLine() {
    while (p_ < end_ && *p_ != '\n') ++p_;
  }
  // A word up to white space.
  std::string Word() {
    // Semicolons do not end a word here, and neither does a colon. "M: 5" gives the key "M:",
    // while "M:5" is one word and matches no key.
    const char* begin = p_;
    while (p_ < end_ && !IsSpace(*p_)) ++p_;
    return std::string(begin, p_);
  }
  // After blanks, a word up to a blank, a semicolon or the line end.
  std::string Field() {
    // The semicolon is left in place, so an empty result means that the cursor stands on a
    // semicolon or at the end of the line. B and UDB tell the two apart with Peek.
    SkipBlanks();
    const char* begin = p_;
    while (p_ < end_ && !IsSpace(*p_) && *p_ != ';') ++p_;
    return std::string(begin, p_);
  }
  // After blanks, a decimal number with an optional sign; false (nothing
  // taken but the blanks) when none follows on this line.
  bool Number(int64_t* value) {
    SkipBlanks();
    // Works on a copy of the position. For "-x" the sign is looked at but not taken, and the
    // cursor stays in front of it. "12abc" gives 12 and leaves the cursor on the 'a'.
    const char* q = p_;
    if (q < end_ && (*q == '+' || *q == '-')) ++q;
    if (q >= end_ || *q < '0' || *q > '9') return false;
    while (q < end_ && *q >= '0' && *q <= '9') ++q;
    *value = ParseDecimal(std::string(p_, q).c_str());
    p_ = q;
    return true;
  }
  // After blanks, the text between double quotes (to the line end when the
  // closing quote is missing); false without the opening quote.
  bool Quoted(std::string* text) {
    SkipBlanks();
    if (Peek() != '"') return false;
    ++p_;
    // There is no escape for a quote inside the text: the next one closes it. A closing quote is
    // taken, a line end is not.
    const char* begin = p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\n') ++p_;
    *text = std::string(begin, p_);
    if (Peek() == '"') ++p_;
    return true;
  }
  std::string RestOfLine() {
    const char* begin = p_;
    while (p_ < end_ && *p_ != '\n') ++p_;
    return std::string(begin, p_);
  }

 private:
  // The carriage return counts as a blank, so the one in a CR LF line end is skipped and does not
  // stick to the last word of the line.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  static bool IsSpace(char c) { return IsBlank(c) || c == '\n' || c == '\v' || c == '\f'; }
  const char* p_;
  const char* end_;
};

// What a key's handler asks of the reader: the rest of the line is skipped
// after a handled key; after a key error the reading goes on where the key
// stopped; a failure ends the load.
enum class Next { SkipLine, GoOn, Fail, Done };

// The words of a map set, matched whole and in their case.
enum class SetKey {
  // A word that is no key. Inside the wanted block it reaches the default case of Key, which skips
  // the line.
  kNone,
  kMap,
  kBorder,
  kBStart,
  kBMessage,
  kFirstPerson,
  kAltStart,
  kBCShift,
  kDR,
  kDRB,
  kDoTriggers,
  kCrFirstTurn,
  kGameDat,
  kUDB,
  kUDBG,
  kUDBMap,
  kUDBStart,
  kUDBExit,
  kUDCBuffering,
  kTemplate,
};

SetKey FindSetKey(const std::string& word) {
  // Words are matched with their colon, so "DR" and "DRB:" cannot be mixed up, nor "UDB:" with
  // "UDBG:" or "UDBMAP:".
  static const KeywordTable<SetKey> kKeys({{"M:", SetKey::kMap},
                                           {"B:", SetKey::kBorder},
                                           {"BSTART:", SetKey::kBStart},
                                           {"BMESSAGE:", SetKey::kBMessage},
                                           {"FP", SetKey::kFirstPerson},
                                           {"ALTSTART:", SetKey::kAltStart},
                                           {"BCSHIFT:", SetKey::kBCShift},
                                           {"DR", SetKey::kDR},
                                           {"DRB:", SetKey::kDRB},
                                           {"DOTRIGGERS", SetKey::kDoTriggers},
                                           {"CRFIRSTTURN", SetKey::kCrFirstTurn},
                                           {"GAMEDAT:", SetKey::kGameDat},
                                           {"UDB:", SetKey::kUDB},
                                           {"UDBG:", SetKey::kUDBG},
                                           {"UDBMAP:", SetKey::kUDBMap},
                                           {"UDBSTART:", SetKey::kUDBStart},
                                           {"UDBEXIT", SetKey::kUDBExit},
                                           {"UDCBUFFERING", SetKey::kUDCBuffering},
                                           {"TEMPLATE:", SetKey::kTemplate}},
                                          SetKey::kNone);
  return kKeys.Find(std::string_view(word));
}

// Reads the block of one map out of the text of a whole set and fills a CGMap whose MapID and Grid
// are already in place. Read takes the keys one after another, Key hands each to its handler, and
// the handler's Next says how to go on. Keys such as "BSTART:" and "UDBMAP:" act on the record
// made last, so the order of lines in the file matters. The map must outlive the reader, whose
// destructor still looks at it.
class MapSetReader {
 public:
  MapSetReader(CGMap* map, uint16_t dataSet, const std::string& text) : map_(map), dataSet_(dataSet), in_(text) {}
  ~MapSetReader() { DropUnusedRecords(); }

  int Read();

 private:
  CGMap* map_;
  uint16_t dataSet_;
  Cursor in_;
  // True once the wanted M: line has been met; until then Key passes over the other keys.
  bool inWanted_ = false;
  // Makes the next M: line end the reading and tells Read that the lone grid is not needed.
  bool wantedRead_ = false;
  // The record of the last B: or DRB: line, which later border keys change. Null before the first
  // such line and after a DRB: line with a bad side.
  CGMapBorder* border_ = nullptr;
  // The record of the last UDB: or UDBG: line, changed by the UDBMAP:, UDBSTART:, UDBEXIT and
  // UDCBUFFERING keys.
  CGMapUDBorder* udBorder_ = nullptr;
  // Every record made, so that one no side ended up using is freed too.
  std::vector<CGMapBorder*> borders_;
  std::vector<CGMapUDBorder*> udBorders_;

  Next Key(const std::string& key);
  Next M();
  Next B();
  Next BStart();
  Next BMessage();
  Next AltStart();
  Next BCShift();
  Next DRB();
  Next BorderFlag(const char* key, uint8_t flag);
  Next GameDat();
  Next UDB();
  Next UDBG();
  Next UDValue(SetKey key, const std::string& word);
  Next Template();
  CGMapBorder* NewBorder(const char* key);
  CGMapUDBorder* NewUDBorder();
  void DropUnusedRecords();
};

// Returns 1 when the wanted block was read or the lone grid could stand in for it, and 0 when a
// handler failed or no grid could be loaded. The wanted block ends at the next M: line or at the
// end of the text.
int MapSetReader::Read() {
  for (;;) {
    in_.SkipSpace();
    if (in_.AtEnd()) break;
    const std::string key = in_.Word();
    Next next = Key(key);
    if (next == Next::Fail) return 0;
    if (next == Next::Done) return 1;
    // After GoOn the cursor stays on the line and its next word is tried as a key. For "BSTART: 3
    // 4" without a border that word is 3, which is no key, so the line is skipped after all; a
    // real key further along the same line would be obeyed.
    if (next == Next::SkipLine) in_.SkipLine();
  }
  if (wantedRead_) return 1;
  // A map the set does not list takes its lone grid; the save directory is
  // not consulted for it.
  char path[kPathSize], shown[kPathSize];
  const bool made = DataFilePath(path, shown, dataSet_, std::to_string(map_->MapID) + ".map");
  // When no path could be made, path has no contents to rely on, so the test of made must come
  // first.
  if (!made || !LoadGrid(map_->Grid, path)) {
    PrintMessage("ERROR (LoadCreateMapMS): Could not load %s", shown);
    return 0;
  }
  return 1;
}

Next MapSetReader::Key(const std::string& word) {
  const SetKey key = FindSetKey(word);
  // M: is handled before the block test because it is the key that opens the wanted block; behind
  // the test it could not be reached.
  if (key == SetKey::kMap) return M();
  // Keys outside the wanted map's block (and words that are no key, such as
  // the header line or a comment) are passed over with their line.
  if (!inWanted_) return Next::SkipLine;
  switch (key) {
    case SetKey::kBorder: return B();
    case SetKey::kBStart: return BStart();
    case SetKey::kBMessage: return BMessage();
    case SetKey::kFirstPerson: map_->ViewMode = 2; return Next::SkipLine;
    case SetKey::kAltStart: return AltStart();
    case SetKey::kBCShift: return BCShift();
    // One word sets both flags, and other bits already in Flags are kept.
    case SetKey::kDR: map_->Flags |= kMapLockView | kMapRoomRules; return Next::SkipLine;
    case SetKey::kDRB: return DRB();
    case SetKey::kDoTriggers: return BorderFlag("DOTRIGGERS", kBorderDoTriggers);
    case SetKey::kCrFirstTurn: return BorderFlag("CRFIRSTTURN", kBorderCrFirstTurn);
    case SetKey::kGameDat: return GameDat();
    case SetKey::kUDB: return UDB();
    case SetKey::kUDBG: return UDBG();
    case SetKey::kUDBMap:
    case SetKey::kUDBStart:
    case SetKey::kUDBExit:
    // The word itself goes along with the key because the error message of UDValue names it.
    case SetKey::kUDCBuffering: return UDValue(key, word);
    case SetKey::kTemplate: return Template();
    default: return Next::SkipLine;
  }
}

Next MapSetReader::M() {
  // The block after the wanted one ends the reading before its number is parsed. If a set lists
  // the same map twice, the first block counts.
  if (wantedRead_) return Next::Done;
  int64_t number = 0;
  if (!in_.Number(&number)) {
    PrintMessage("ERROR (LoadCreateMapMS, M): Missing map ID");
    inWanted_ = false;
    return Next::GoOn;
  }
  if (ToU16(number) != map_->MapID) {
    inWanted_ = false;
    return Next::SkipLine;
  }
  inWanted_ = wantedRead_ = true;
  // "M: 12 cave; 5 7 2" for map 12: Number has taken 12, Field gives "cave", the semicolon is
  // skipped, and the start becomes x 5, y 7, facing 2. The grid comes from cave.map unless a saved
  // one exists.
  const std::string file = in_.Field();
  char path[kPathSize], shown[kPathSize];
  // The saved grid goes first, so changes made in play win over the original. A saved file that is
  // absent, does not load or has another depth falls through to the data file.
  bool loaded = GetSavedMapPath(path, kPathSize, dataSet_, map_->MapID) && LoadGrid(map_->Grid, path);
  if (!loaded) {
    loaded = DataFilePath(path, shown, dataSet_, file + ".map") && LoadGrid(map_->Grid, path);
    if (!loaded) {
      PrintMessage("ERROR (LoadCreateMapMS, M): Could not load %s", shown);
      // Ends the load with 0 and does not try the lone grid here; that is left to LoadCreateMap.
      return Next::Fail;
    }
  }
  in_.SkipBlanksAndSemicolons();
  int64_t value = 0;
  // Each number is read only if the one before it was there. What is missing keeps the defaults of
  // CGMap, -1 for the position and 255 for the facing.
  if (in_.Number(&value)) {
    map_->StartX = ToS16(value);
    if (in_.Number(&value)) {
      map_->StartY = ToS16(value);
      if (in_.Number(&value)) map_->StartFacing = static_cast<uint8_t>(ToU16(value));
    }
  }
  return Next::SkipLine;
}

CGMapBorder* MapSetReader::NewBorder(const char* key) {
  auto* record = new (std::nothrow) CGMapBorder;
  if (record) {
    try {
      // The record is listed before anything points at it, so the reader can free it whatever
      // happens later. If the list cannot grow, the record is deleted here, because nobody else
      // would know of it.
      borders_.push_back(record);
    } catch (const std::bad_alloc&) {
      delete record;
      record = nullptr;
    }
  }
  if (!record) PrintMessage("ERROR (LoadCreateMapMS, %s): Could not create border object", key);
  return record;
}

// The counterpart of NewBorder for up and down records, with the same rule: a record that is
// returned is also in udBorders_, and null makes the handler fail the load.
CGMapUDBorder* MapSetReader::NewUDBorder() {
  auto* record = new (std::nothrow) CGMapUDBorder;
  if (record) {
    try {
      udBorders_.push_back(record);
    } catch (const std::bad_alloc&) {
      delete record;
      record = nullptr;
    }
  }
  if (!record) PrintMessage("ERROR (LoadCreateMapMS, UDB): Could not create border object");
  return record;
}

Next MapSetReader::B() {
  CGMapBorder* record = NewBorder("B");
  if (!record) return Next::Fail;
  // Set before the side words are checked. After a line without a valid side the following keys
  // still change this record, which DropUnusedRecords then frees.
  border_ = record;
  struct SideWord {
    const char* word;
    int first, last;  // sides (codes) it sets
  };
  // Ranges of side codes: ALL covers 1 to 8, the others one code each. N does not include the
  // corners NE and NW; they need their own word or ALL.
  static const SideWord kSides[] = {{"ALL", 1, 8}, {"N", 1, 1},  {"NE", 2, 2}, {"E", 3, 3}, {"SE", 4, 4},
                                    {"S", 5, 5},   {"SW", 6, 6}, {"W", 7, 7},  {"NW", 8, 8}};
  for (;;) {
    // "B: N NE; FILL 7; LINK 4 0 -1 2" puts one record on sides 1 and 2, shows tile 7 outside, and
    // links to map 4 with LinkX 0, LinkY -1 and facing 2.
    const std::string word = in_.Field();
    if (word.empty()) break;
    const SideWord* found = nullptr;
    for (const SideWord& side : kSides)
      if (word == side.word) found = &side;
    if (!found) {
      PrintMessage("ERROR (LoadCreateMapMS, B): Invalid border %s", word.c_str());
      continue;
    }
    // Replaces the pointer of a side set by an earlier line. The old record may still serve other
    // sides, so it is not deleted here.
    for (int code = found->first; code <= found->last; ++code) map_->Borders[code - 1] = record;
  }
  int64_t value = 0;
  // No blanks need skipping here, since the empty Field that ended the loop has already passed
  // them. Further down the cursor may stand right behind a word or number, so SkipBlanks is called
  // first.
  if (in_.Peek() != ';') return Next::SkipLine;
  in_.Take();
  const std::string outside = in_.Field();
  if (outside == "FILL") {
    record->OutsideMode = kOutsideFill;
    if (in_.Number(&value)) record->FillTile = ToU16(value);
  } else if (outside == "WRAP") {
    record->OutsideMode = kOutsideWrap;
  } else if (outside == "ECHO") {
    record->OutsideMode = kOutsideEcho;
  }
  in_.SkipBlanks();
  if (in_.Peek() != ';') return Next::SkipLine;
  in_.Take();
  const std::string move = in_.Field();
  // The values of LINK, EXIT and LINKWRAP: map, x (or dx), y (or dy), facing.
  int64_t values[4] = {0, 0, 0, 255};
  int count = 0;
  if (move == "LINK" || move == "EXIT" || move == "LINKWRAP") {
    // LINKWRAP takes no facing, so it reads three values at most. The count lets the code below
    // set just the fields that were given; for WRAP it stays 0 and none is touched.
    const int wanted = move == "LINKWRAP" ? 3 : 4;
    while (count < wanted && in_.Number(&values[count])) ++count;
  }
  if (move == "LINK" || move == "LINKWRAP") {
    record->MoveMode = move == "LINK" ? kMoveLink : kMoveLinkWrap;
    if (count > 0) record->LinkMap = ToU16(values[0]);
  } else if (move == "EXIT") {
    record->MoveMode = kMoveExit;  // its map number is not used
  } else if (move == "WRAP") {
    record->MoveMode = kMoveWrap;
  } else {
    // A missing or unknown move word leaves MoveMode at kMoveBlocked and the start position of the
    // record at 0.
    return Next::SkipLine;
  }
  if (count > 1) record->LinkX = ToS16(values[1]);
  if (count > 2) record->LinkY = ToS16(values[2]);
  if (count > 3) record->LinkFacing = static_cast<uint8_t>(ToU16(values[3]));
  // The start of the map is the default for the border. It is known by now because the M: line
  // comes first in the block, and a later "BSTART:" line overrides it.
  record->StartX = map_->StartX;
  record->StartY = map_->StartY;
  return Next::SkipLine;
}

Next MapSetReader::BStart() {
  if (!border_) {
    PrintMessage("ERROR (LoadCreateMapMS, BSTART): Can't set border entry; border not defined");
    return Next::GoOn;
  }
  int64_t value = 0;
  // With a single number only StartX changes, and StartY keeps what the B: or DRB: line gave it.
  if (in_.Number(&value)) {
    border_->StartX = ToS16(value);
    if (in_.Number(&value)) border_->StartY = ToS16(value);
  }
  return Next::SkipLine;
}

Next MapSetReader::BMessage() {
  if (!border_) {
    PrintMessage("ERROR (LoadCreateMapMS, BMESSAGE): Can't set border entry; border not defined");
    return Next::GoOn;
  }
  std::string text;
  // Without an opening quote the message stays as it is; removing one takes the quoted "<NULL>".
  if (!in_.Quoted(&text)) return Next::SkipLine;
  // "<NULL>" is how a block says the side has no message; an empty text is
  // a message of its own.
  char* message = nullptr;
  if (text != "<NULL>") {
    message = new (std::nothrow) char[text.size() + 1];
    if (!message) return Next::SkipLine;
    memcpy(message, text.c_str(), text.size() + 1);
  }
  // The old text goes once the new one is in hand, so a failed allocation leaves the earlier
  // message whole. Deleting null is harmless for a first message.
  delete[] border_->Message;
  border_->Message = message;
  return Next::SkipLine;
}

Next MapSetReader::AltStart() {
  int64_t value = 0;
  if (in_.Number(&value)) {
    map_->AltStartX = ToS16(value);
    if (in_.Number(&value)) {
      map_->AltStartY = ToS16(value);
      // A negative facing is read but not stored, so "ALTSTART: 4 6 -1" sets the position and
      // leaves the facing at 255.
      if (in_.Number(&value) && value >= 0) map_->AltStartFacing = static_cast<uint8_t>(ToU16(value));
    }
  }
  return Next::SkipLine;
}

Next MapSetReader::BCShift() {
  const std::string word = in_.Field();
  if (word.empty()) {
    PrintMessage("ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter");
    return Next::GoOn;
  }
  // "BCSHIFT: ALL 2" sets the shift of the map and works without a border; "BCSHIFT: 2" sets that
  // of the record made last.
  if (word == "ALL") {
    const std::string shift = in_.Field();
    if (shift.empty()) {
      PrintMessage("ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter");
      return Next::GoOn;
    }
    map_->BorderShift = static_cast<uint8_t>(ToU16(ParseDecimal(shift.c_str())));
    return Next::SkipLine;
  }
  if (!border_) {
    PrintMessage("ERROR (LoadCreateMapMS, BCSHIFT): Can't set border entry; border not defined");
    return Next::GoOn;
  }
  border_->Shift = static_cast<uint8_t>(ToU16(ParseDecimal(word.c_str())));
  return Next::SkipLine;
}

// A short form for an exit over one side. "DRB: N 5 7" makes a record with start 5, 7 and a step
// of 0, -1 with facing 0, and puts it in Borders[0].
Next MapSetReader::DRB() {
  in_.SkipBlanks();
  // On an empty line the side becomes a blank, which matches no entry of kExits and so takes the
  // error path with a printable character.
  const char side = in_.AtLineEnd() ? ' ' : in_.Peek();
  if (!in_.AtLineEnd()) in_.Take();
  int64_t x = 0, y = 0;
  const bool hasX = in_.Number(&x);
  const bool hasY = hasX && in_.Number(&y);
  CGMapBorder* record = NewBorder("DRB");
  if (!record) return Next::Fail;
  struct Exit {
    char side;
    int code;
    int16_t dx, dy;
    uint8_t facing;
  };
  // The step leads one cell out over the side, with y growing to the south. Corners have no entry,
  // so this key cannot set them.
  static const Exit kExits[] = {{'N', kSideN, 0, -1, 0},
                                {'E', kSideE, 1, 0, 1},
                                {'S', kSideS, 0, 1, 2},
                                {'W', kSideW, -1, 0, 3}};
  const Exit* exit = nullptr;
  for (const Exit& e : kExits)
    if (e.side == side) exit = &e;
  if (!exit) {
    PrintMessage("ERROR (LoadCreateMapMS, DRB): Invalid border %c", side);
    // The record must leave the list before it is deleted. Otherwise DropUnusedRecords would find
    // it on no side and delete it a second time.
    borders_.erase(std::remove(borders_.begin(), borders_.end(), record), borders_.end());
    delete record;
    // With no current border, the keys that follow a bad DRB: line are reported and do not change
    // the border made before it.
    border_ = nullptr;
    return Next::GoOn;
  }
  record->MoveMode = kMoveExit;
  record->Flags = kBorderDoTriggers;
  // A coordinate that is not given stays 0; the start of the map is not copied here as it is in B.
  if (hasX) record->StartX = ToS16(x);
  if (hasY) record->StartY = ToS16(y);
  record->LinkX = exit->dx;
  record->LinkY = exit->dy;
  record->LinkFacing = exit->facing;
  map_->Borders[exit->code - 1] = record;
  border_ = record;
  return Next::SkipLine;
}

Next MapSetReader::BorderFlag(const char* key, uint8_t flag) {
  if (!border_) {
    PrintMessage("ERROR (LoadCreateMapMS, %s): Can't set border entry; border not defined", key);
    return Next::GoOn;
  }
  // Adds to the flags already there, so both words can be given for one border, and a record from
  // DRB: keeps its kBorderDoTriggers.
  border_->Flags |= flag;
  return Next::SkipLine;
}

Next MapSetReader::GameDat() {
  const std::string name = in_.Field();
  if (name.empty()) return Next::SkipLine;
  // The name is joined to the data directory later ("DATA%d\%s.dat"); one
  // that would leave it is refused here, where the scenario can be told.
  char path[kPathSize];
  if (BuildDataPath(path, sizeof(path), dataSet_, (name + ".dat").c_str()) != 1) {
    PrintMessage("ERROR (LoadCreateMapMS, GAMEDAT): Invalid file name %s", name.c_str());
    return Next::GoOn;
  }
  // The copy is made before the old name is deleted, so a lack of memory keeps an earlier GAMEDAT:
  // name.
  char* copy = new (std::nothrow) char[name.size() + 1];
  if (!copy) return Next::SkipLine;
  memcpy(copy, name.c_str(), name.size() + 1);
  delete[] map_->GameDataName;
  map_->GameDataName = copy;
  return Next::SkipLine;
}

// "UDB: U D" points both ways at the same record, and a following "UDBMAP: 9" then holds for both.
// Whoever frees the records has to allow for the two pointers being equal.
Next MapSetReader::UDB() {
  CGMapUDBorder* record = NewUDBorder();
  if (!record) return Next::Fail;
  udBorder_ = record;
  for (;;) {
    const std::string word = in_.Field();
    // An empty field is not yet the end of the line, because Field also stops at a semicolon. It
    // is taken and the loop goes on, so "U; D" reads like "U D".
    if (word.empty()) {
      if (in_.Peek() == ';') {
        in_.Take();
        continue;
      }
      break;
    }
    if (word == "U")
      map_->UpBorder = record;
    else if (word == "D")
      map_->DownBorder = record;
    else
      PrintMessage("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", word.c_str());
  }
  return Next::SkipLine;
}

// Side and target on one line: "UDBG: U 12" leads up to map 12, and "UDBG: D EXIT" marks the way
// down as an exit.
Next MapSetReader::UDBG() {
  CGMapUDBorder* record = NewUDBorder();
  if (!record) return Next::Fail;
  udBorder_ = record;
  in_.SkipBlanks();
  // Without a side the record still becomes the current one, so later UDB keys have a target, but
  // no side of the map points at it and it is freed with the reader.
  if (in_.AtLineEnd()) return Next::SkipLine;
  const char side = in_.Peek();
  if (side != 'U' && side != 'D') {
    const std::string rest = in_.RestOfLine();
    PrintMessage("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", rest.c_str());
    return Next::SkipLine;
  }
  in_.Take();
  (side == 'U' ? map_->UpBorder : map_->DownBorder) = record;
  std::string word = in_.Field();
  // The first eight characters count, for the comparison with EXIT as well as for the number.
  if (word.size() > 8) word.resize(8);
  if (word == "EXIT")
    record->Exit = 1;
  else if (!word.empty())
    record->Map = ToU16(ParseDecimal(word.c_str()));
  return Next::SkipLine;
}

Next MapSetReader::UDValue(SetKey key, const std::string& word) {
  if (!udBorder_) {
    // The name is cut at the colon for the message, so "UDBMAP:" is shown as UDBMAP. UDBEXIT has
    // none, and substr then gives the whole word.
    PrintMessage("ERROR (LoadCreateMapMS, %s): Can't set UD border entry; border not defined",
                 word.substr(0, word.find(':')).c_str());
    return Next::GoOn;
  }
  int64_t value = 0;
  if (key == SetKey::kUDBMap) {
    if (in_.Number(&value)) udBorder_->Map = ToU16(value);
  } else if (key == SetKey::kUDBStart) {
    if (in_.Number(&value)) {
      udBorder_->StartX = ToS16(value);
      if (in_.Number(&value)) udBorder_->StartY = ToS16(value);
    }
  } else if (key == SetKey::kUDBExit) {
    udBorder_->Exit = 1;
  } else {
    // Key sends four keys here, so what is left for this branch is UDCBUFFERING.
    udBorder_->CBuffering = 1;
  }
  return Next::SkipLine;
}

// Lays another grid of the same size over the one loaded by the M: line. Templates are applied in
// the order of their lines, so a later one works on the result of the earlier ones. A template
// that cannot be used is reported and the map goes on without it.
Next MapSetReader::Template() {
  const std::string file = in_.Field();
  if (file.empty()) {
    PrintMessage("ERROR (LoadCreateMapMS, TEMPLATE): Missing file param");
    return Next::GoOn;
  }
  char path[kPathSize], shown[kPathSize];
  CBArray layer;
  if (!DataFilePath(path, shown, dataSet_, file + ".map") || layer.Load(path) != 1) {
    PrintMessage("ERROR (LoadCreateMapMS, TEMPLATE): Could not load %s", file.c_str());
    return Next::SkipLine;
  }
  const CBArray* grid = map_->Grid;
  // CopyTransparent receives a bare data pointer with no dimensions, so a template of another size
  // or depth has to be turned away before the call.
  if (layer.width != grid->width || layer.height != grid->height || layer.depth != grid->depth) {
    PrintMessage("ERROR (LoadCreateMapMS, TEMPLATE): Template dims %d %d %d do not match %d %d %d", layer.width,
                 layer.height, layer.depth, grid->width, grid->height, grid->depth);
    return Next::SkipLine;
  }
  // One cell of zero bytes, as long as the depth of the layer, passed as the value that counts as
  // transparent.
  const std::vector<uint8_t> clear(static_cast<size_t>(layer.depth), 0);
  if (!map_->Grid->CopyTransparent(layer.data, clear.data())) {
    PrintMessage("ERROR (LoadCreateMapMS, TEMPLATE): Can't apply transparency map %s", file.c_str());
    return Next::SkipLine;
  }
  return Next::SkipLine;
}

// Records that no side came to use (a replaced side, a line of invalid side
// words) belong to nobody else: they go with the reader.
void MapSetReader::DropUnusedRecords() {
  // A record on several sides is found at the first of them and kept. Each record is in the list
  // once, so it is deleted at most once, and those still in use pass to the map.
  for (CGMapBorder* record : borders_)
    if (std::find(std::begin(map_->Borders), std::end(map_->Borders), record) == std::end(map_->Borders)) delete record;
  for (CGMapUDBorder* record : udBorders_)
    if (record != map_->UpBorder && record != map_->DownBorder) delete record;
  borders_.clear();
  udBorders_.clear();
}

bool ReadWholeFile(FILE* file, std::string* text) {
  char chunk[4096];
  size_t n;
  try {
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0) text->append(chunk, n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so a
  // file read in part is not taken for a whole one.
  return !ferror(file);
}

}  // namespace

// Loads a map by way of the set file. *out is written on success alone, so after a 0 the caller's
// pointer is as it was.
int LoadCreateMapMS(CGMap** out, uint16_t dataSet, uint16_t mapNumber) {
  if (!out) return 0;
  char path[kPathSize], shown[kPathSize];
  FILE* file = DataFilePath(path, shown, dataSet, "MAPSET.dat") ? CheckedFOpen(path, "r") : nullptr;
  if (!file) {
    // A debug line and not an error message, because a data set may have no set file;
    // LoadCreateMap then goes on to the lone grid.
    DebugPrint("WARNING: Could not open file: %s", shown);
    return 0;
  }
  std::string text;
  const bool read = ReadWholeFile(file, &text);
  // Closed before the result is tested, so both outcomes release the file.
  fclose(file);
  if (!read) return 0;

  std::unique_ptr<CGMap> map(new (std::nothrow) CGMap);
  if (!map) {
    PrintMessage("ERROR (LoadCreateMapMS): Could not create map object");
    return 0;
  }
  // Both the number and the empty grid must be there before the reader starts: it compares M:
  // lines with MapID and loads straight into Grid.
  map->MapID = mapNumber;
  if (!map->CreateArray()) {
    PrintMessage("ERROR (LoadCreateMapMS): Could not create array object");
    return 0;
  }
  int result;
  {
    // The inner block ends the reader before the map is handed over or deleted, so unused records
    // are gone by then and the destructor still finds a living map.
    MapSetReader reader(map.get(), dataSet, text);
    result = reader.Read();
  }
  if (!result) return 0;
  *out = map.release();
  return 1;
}

// Takes the grid alone, from DATA<n>\<map>.map. The map has no borders, its start position stays
// -1, -1, and the save directory is not looked at.
int LoadCreateMapSingle(CGMap** out, uint16_t dataSet, uint16_t mapNumber) {
  if (!out) return 0;
  std::unique_ptr<CGMap> map(new (std::nothrow) CGMap);
  if (!map || !map->CreateArray()) return 0;
  map->MapID = mapNumber;
  char path[kPathSize], shown[kPathSize];
  if (!DataFilePath(path, shown, dataSet, std::to_string(mapNumber) + ".map") || !LoadGrid(map->Grid, path)) {
    PrintMessage("ERROR: Could not load %s", shown);
    return 0;
  }
  *out = map.release();
  return 1;
}

// Any failure of the set, from a missing file to a grid that does not load, leads to the lone
// grid. The first call leaves *out untouched when it fails, so nothing has to be freed in between.
int LoadCreateMap(CGMap** out, uint16_t dataSet, uint16_t mapNumber) {
  if (LoadCreateMapMS(out, dataSet, mapNumber)) return 1;
  return LoadCreateMapSingle(out, dataSet, mapNumber);
}

// Both the loading in M and SaveMap take their path from here, so a saved grid is found again. The
// longest name, "65535.map", fits the buffer with room to spare.
int GetSavedMapPath(char* out, size_t outSize, uint16_t dataSet, uint16_t mapNumber) {
  char name[16];
  snprintf(name, sizeof(name), "%d.map", mapNumber);
  return BuildCurrentSavePath(out, outSize, dataSet, name);
}

int SaveMap(const CGMap* map, uint16_t dataSet) {
  // A map whose grid holds no cells is refused before a path is built, so an earlier saved grid is
  // not touched.
  if (!map || !map->Grid || !map->Grid->data) {
    PrintMessage("ERROR (SaveMap): Could not get map array for map %d", map ? map->MapID : 0);
    return 0;
  }
  char path[kPathSize];
  // Written beside its place first: a failed write keeps the earlier grid.
  CStagedFiles staged;
  // The order matters: the path is needed for staging, and Commit is reached only after Save has
  // succeeded.
  if (!GetSavedMapPath(path, sizeof(path), dataSet, map->MapID) || !map->Grid->Save(staged.Stage(path)) ||
      !staged.Commit()) {
    PrintMessage("ERROR (SaveMap): Could not save map %s", path);
    return 0;
  }
  return 1;
}
