// CMapGameData: the rules and state of one map read from the head of its map
// data file, and its writing at the head of the map's save file.
#include "data/maps/map_game_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/keyword_tables.h"
#include "data/saves/save_dirs.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

// Upper limit on the leading spaces taken off a BSTART: text. With ten spaces in front, eight are
// dropped and two stay as part of the string.
constexpr int kMaxStartBlanks = 8;

// A null rest of line becomes an empty string, so the helpers below can hand the text to sscanf
// and ParseDecimal without a null test of their own.
std::string Rest(CDataFileReader* reader) {
  const char* rest = reader->RestOfLine();
  return rest ? rest : "";
}

// The three helpers below narrow this 64-bit value by a plain cast, with no range check. A parsed
// 300 is stored as 44 in a byte (300 - 256), and a parsed -1 as 255.
int64_t Num(const std::string& text) { return ParseDecimal(text.c_str()); }
uint8_t Byte(const std::string& text) { return static_cast<uint8_t>(Num(text)); }
uint16_t U16(const std::string& text) { return static_cast<uint16_t>(Num(text)); }
int16_t S16(const std::string& text) { return static_cast<int16_t>(Num(text)); }

// Takes the first word after any white space. The width of 255 leaves room for the terminator in
// the 256-byte buffer, and on empty or blank text sscanf stores nothing, so the initial "" is
// returned.
std::string FirstWord(const std::string& text) {
  char word[256] = "";
  sscanf(text.c_str(), "%255s", word);
  return word;
}

// Clears as well as sets, so "INITDONE: 0" takes back a bit that an earlier or included line has
// set. The other bits of Flags keep their state.
void SetFlag(CMapGameData* r, uint8_t bit, bool on) {
  if (on)
    r->Flags |= bit;
  else
    r->Flags &= static_cast<uint8_t>(~bit);
}

// "UPMAP:" and "DOWNMAP:": a nonzero number names the map, any other word
// the kind of the way (the map number is then 0).
void ReadWay(const std::string& rest, uint16_t* map, uint8_t* type) {
  std::string word = FirstWord(rest);
  int64_t number = ParseDecimal(word.c_str());
  // "UPMAP: 12" stores map 12 and leaves *type as it was, which is 0 in a fresh record. A word
  // such as a place name has to parse as 0 to get past this test to the type lookup, and so does a
  // written "0".
  if (number != 0) {
    *map = static_cast<uint16_t>(number);
    return;
  }
  *map = 0;
  *type = static_cast<uint8_t>(GetLocationTypeID(word.c_str()));
}

// The words of the head of a map data file, matched whole and in their
// case; the list header that ends it is matched apart (any letter before
// "LIST:").
enum class MapKey {
  // What FindMapKey gives for a word that is not in its table. ReadKey has no branch for it, so
  // such a line is passed over without a message.
  kNone,
  kGInclude,
  kInitDone,
  kNoExitMapISC,
  kDoTriggers,
  kNoGroupRetreat,
  kZMCBack,
  kDark,
  kWind,
  kFood,
  kEncTable,
  kEGTable,
  kTriggerList,
  kStartScript,
  kExitScript,
  kTurnScript,
  kAIMoveType,
  kAIAttackType,
  kAIAttackMapVehicle,
  kRangedAttack,
  kNoVMFlag,
  kNoVM,
  kNoRepGroup,
  kRangedRetreat,
  kSecurity,
  kUpMap,
  kDownMap,
  kExitMap,
  kExitObj,
  kSave,
  kGroup,
  kMBuffer,
  kFBuffer,
  kUseCBuffering,
  kZMFloor,
  kZMWall,
  kZMCWOS,
  kZMStartScript,
  kBStart,
  kEncCount,
  kCRTurn,
  kPCRep,
  kPartySplit,
  kPSTTrigger,
};

// The table is built on the first call and kept for later ones. NOVM and "NOVM:" are separate
// entries because the colon is part of the match: the bare word stands for 255, the other takes
// its value from the line.
MapKey FindMapKey(const char* word) {
  static const KeywordTable<MapKey> kKeys({{"GINCLUDE:", MapKey::kGInclude},
                                           {"INITDONE:", MapKey::kInitDone},
                                           {"NOEXITMAPISC:", MapKey::kNoExitMapISC},
                                           {"DOTRIGGERS", MapKey::kDoTriggers},
                                           {"NOGROUPRETREAT", MapKey::kNoGroupRetreat},
                                           {"ZMCBACK", MapKey::kZMCBack},
                                           {"DARK:", MapKey::kDark},
                                           {"WIND:", MapKey::kWind},
                                           {"FOOD:", MapKey::kFood},
                                           {"ENCTABLE:", MapKey::kEncTable},
                                           {"EGTABLE:", MapKey::kEGTable},
                                           {"TRIGGERLIST:", MapKey::kTriggerList},
                                           {"STARTSCRIPT:", MapKey::kStartScript},
                                           {"EXITSCRIPT:", MapKey::kExitScript},
                                           {"TURNSCRIPT:", MapKey::kTurnScript},
                                           {"AIMOVETYPE:", MapKey::kAIMoveType},
                                           {"AIATTACKTYPE:", MapKey::kAIAttackType},
                                           {"AIATTACKMAPVEHICLE:", MapKey::kAIAttackMapVehicle},
                                           {"RANGEDATTACK:", MapKey::kRangedAttack},
                                           {"NOVM", MapKey::kNoVMFlag},
                                           {"NOVM:", MapKey::kNoVM},
                                           {"NOREPGROUP:", MapKey::kNoRepGroup},
                                           {"RANGEDRETREAT", MapKey::kRangedRetreat},
                                           {"SECURITY:", MapKey::kSecurity},
                                           {"UPMAP:", MapKey::kUpMap},
                                           {"DOWNMAP:", MapKey::kDownMap},
                                           {"EXITMAP:", MapKey::kExitMap},
                                           {"EXITOBJ:", MapKey::kExitObj},
                                           {"SAVE:", MapKey::kSave},
                                           {"GROUP:", MapKey::kGroup},
                                           {"MBUFFER:", MapKey::kMBuffer},
                                           {"FBUFFER:", MapKey::kFBuffer},
                                           {"USECBUFFERING:", MapKey::kUseCBuffering},
                                           {"ZMFLOOR:", MapKey::kZMFloor},
                                           {"ZMWALL:", MapKey::kZMWall},
                                           {"ZMCWOS:", MapKey::kZMCWOS},
                                           {"ZMSTARTSCRIPT:", MapKey::kZMStartScript},
                                           {"BSTART:", MapKey::kBStart},
                                           {"ENCCOUNT:", MapKey::kEncCount},
                                           {"CRTURN:", MapKey::kCRTurn},
                                           {"PCREP:", MapKey::kPCRep},
                                           {"PARTYSPLIT:", MapKey::kPartySplit},
                                           {"PSTTRIGGER:", MapKey::kPSTTrigger}},
                                          MapKey::kNone);
  return kKeys.Find(word);
}

// One key of the record with the rest of its line; the caller skips the line.
void ReadKey(CMapGameData* r, MapKey key, const std::string& rest) {
  // One branch per key. When a key comes twice, the later line overwrites the earlier value, while
  // bare words such as DOTRIGGERS can set their bit but not clear it. A new key needs an entry in
  // MapKey, in the table of FindMapKey and here, and a line in SaveMapGameDat if it is to survive
  // a save.
  if (key == MapKey::kInitDone)
    SetFlag(r, CMapGameData::kInitDone, Byte(rest) != 0);
  else if (key == MapKey::kNoExitMapISC)
    SetFlag(r, CMapGameData::kNoExitMapISC, Byte(rest) != 0);
  else if (key == MapKey::kDoTriggers)
    r->Flags |= CMapGameData::kDoTriggers;
  else if (key == MapKey::kNoGroupRetreat)
    r->Flags |= CMapGameData::kNoGroupRetreat;
  else if (key == MapKey::kZMCBack)
    r->Flags |= CMapGameData::kZMCBack;
  else if (key == MapKey::kDark)
    r->Dark = Byte(rest);
  else if (key == MapKey::kWind)
    r->Wind = Byte(rest);
  else if (key == MapKey::kFood)
    r->Food = S16(rest);
  else if (key == MapKey::kEncTable)
    r->EncTable = U16(rest);
  else if (key == MapKey::kEGTable)
    r->EGTable = Byte(rest);
  else if (key == MapKey::kTriggerList)
    r->TriggerList = U16(rest);
  else if (key == MapKey::kStartScript)
    r->StartScript = U16(rest);
  else if (key == MapKey::kExitScript)
    r->ExitScript = U16(rest);
  else if (key == MapKey::kTurnScript)
    r->TurnScript = U16(rest);
  else if (key == MapKey::kAIMoveType)
    r->AIMoveType = Byte(rest);
  else if (key == MapKey::kAIAttackType)
    r->AIAttackType = static_cast<uint8_t>(GetAttackTypeID(FirstWord(rest).c_str()));
  else if (key == MapKey::kAIAttackMapVehicle)
    r->AIAttackMapVehicle = Byte(rest);
  else if (key == MapKey::kRangedAttack)
    r->RangedAttack = Byte(rest);
  else if (key == MapKey::kNoVMFlag)
    r->NoVM = 255;
  else if (key == MapKey::kNoVM)
    r->NoVM = Byte(rest);
  else if (key == MapKey::kNoRepGroup)
    r->NoRepGroup = Byte(rest);
  else if (key == MapKey::kRangedRetreat)
    r->RangedRetreat = 1;
  else if (key == MapKey::kSecurity)
    r->Security = static_cast<uint8_t>(GetSecurityID(FirstWord(rest).c_str()));
  else if (key == MapKey::kUpMap)
    ReadWay(rest, &r->UpMap, &r->UpMapType);
  else if (key == MapKey::kDownMap)
    ReadWay(rest, &r->DownMap, &r->DownMapType);
  else if (key == MapKey::kExitMap) {
    // The zeros are what a short line leaves: "EXITMAP: 5 10" gives map 5, x 10 and y 0.
    unsigned short map = 0, x = 0, y = 0;
    sscanf(rest.c_str(), "%hu %hu %hu", &map, &x, &y);
    r->ExitMap = map;
    r->ExitX = static_cast<int16_t>(x);
    r->ExitY = static_cast<int16_t>(y);
  } else if (key == MapKey::kExitObj) {
    // Shares ExitMap with "EXITMAP:", so the later of the two lines decides the map. ExitX and
    // ExitY keep what they had.
    unsigned short map = 0, object = 0;
    sscanf(rest.c_str(), "%hu %hu", &map, &object);
    r->ExitMap = map;
  } else if (key == MapKey::kSave)
    r->Save = Byte(rest);
  else if (key == MapKey::kGroup)
    r->Group = U16(rest);
  else if (key == MapKey::kMBuffer)
    r->MBuffer = Byte(rest);
  else if (key == MapKey::kFBuffer)
    r->FBuffer = Byte(rest);
  else if (key == MapKey::kUseCBuffering)
    r->UseCBuffering = Byte(rest);
  else if (key == MapKey::kZMFloor)
    r->ZMFloor = U16(rest);
  else if (key == MapKey::kZMWall)
    r->ZMWall = U16(rest);
  else if (key == MapKey::kZMCWOS)
    r->ZMCWOS = static_cast<int8_t>(Num(rest));
  else if (key == MapKey::kZMStartScript)
    r->ZMStartScript = U16(rest);
  else if (key == MapKey::kBStart) {
    // Stops at the first character that is not a space, at the end of the text or after
    // kMaxStartBlanks spaces, whichever comes first. A tab ends the run and stays in the string.
    size_t start = 0;
    while (start < rest.size() && start < kMaxStartBlanks && rest[start] == ' ') ++start;
    std::string text = rest.substr(start);
    // A second start string takes the place of the first.
    delete[] r->BStart;
    // The extra byte holds the terminator. An empty text still gets its one byte, so BStart is
    // then an empty string and not null; null means there is no start string, which is also the
    // result when memory runs out.
    r->BStart = new (std::nothrow) char[text.size() + 1];
    if (r->BStart) std::memcpy(r->BStart, text.c_str(), text.size() + 1);
  } else if (key == MapKey::kEncCount)
    r->EncCount = static_cast<int32_t>(Num(rest));
  else if (key == MapKey::kCRTurn)
    r->CRTurn = S16(rest);
  else if (key == MapKey::kPCRep)
    r->PCRep = S16(rest);
  else if (key == MapKey::kPartySplit)
    r->PartySplit = static_cast<uint8_t>(GetPartySplitID(FirstWord(rest).c_str()));
  else if (key == MapKey::kPSTTrigger)
    r->PSTTrigger = U16(rest);
}

// Exactly six characters, of which the first is free: "ALIST:" matches. "TRIGGERLIST:" has twelve
// characters and "LIST:" five, so neither ends the head.
bool IsListHeader(const std::string& key) { return key.size() == 6 && key.compare(1, 5, "LIST:") == 0; }

}  // namespace

// Reads keyword lines into a new record until a list header or the end of the text. Lines pulled
// in by "GINCLUDE:" go through the same loop and so the same ReadKey, which means that what is
// read last wins. The caller owns the record and deletes it.
CMapGameData* LoadMapGameDat(const char* path, uint16_t dataSet) {
  DebugPrint("Loading map game data");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  auto* record = new (std::nothrow) CMapGameData;
  // Null therefore has two causes, a file that cannot be opened and a lack of memory, and the
  // caller cannot tell them apart.
  if (!record) return nullptr;
  for (;;) {
    const char* word = reader.NextKeyword();
    // A head with no list after it ends here, at the end of the input, and counts as a complete
    // record.
    if (!word) break;
    std::string key = word;
    if (key.empty()) continue;
    // The lists that follow the head are not part of this record. Going on would look their words
    // up as keys of the map.
    if (IsListHeader(key)) break;
    // The word is looked up before the rest of the line is read over it.
    const MapKey found = FindMapKey(word);
    if (found == MapKey::kGInclude) {
      std::string name = FirstWord(Rest(&reader));
      // The including line is finished before Include is called, so nothing left on it can be
      // taken for a key afterwards.
      reader.SkipLine();
      char included[1024];
      // An include whose path cannot be built is reported and passed over. The record goes on with
      // the next line, so the load as a whole still succeeds.
      if (!BuildDataPath(included, sizeof(included), dataSet, name.c_str())) {
        PrintMessage("ERROR (Include): Could not open file %s", name.c_str());
        continue;
      }
      reader.Include(included);
      continue;
    }
    // The rest is copied into a string of its own before SkipLine moves the reader on, so ReadKey
    // does not depend on the reader's buffer.
    std::string rest = Rest(&reader);
    reader.SkipLine();
    ReadKey(record, found, rest);
  }
  return record;
}

// Data set 3 and map 12 give "DATA3\map12.dat". Two five-digit numbers make 22 characters, well
// inside the buffer.
CMapGameData* LoadMapGameDatDataMap(uint16_t dataSet, uint16_t map) {
  char path[64];
  snprintf(path, sizeof(path), "DATA%d\\map%d.dat", dataSet, map);
  return LoadMapGameDat(path, dataSet);
}

// The name comes without its extension. A null name, or one for which BuildDataPath makes no path,
// gives null before a file is touched.
CMapGameData* LoadMapGameDatDataNamed(uint16_t dataSet, const char* name) {
  char path[1024];
  if (!name || !BuildDataPath(path, sizeof(path), dataSet, (std::string(name) + ".dat").c_str())) return nullptr;
  return LoadMapGameDat(path, dataSet);
}

// The slot is passed on as the data set too, so a "GINCLUDE:" in the save file of slot 3 is looked
// up in DATA3.
CMapGameData* LoadMapGameDatSaveMap(uint16_t slot, uint16_t map) {
  char path[64];
  if (!GetSaveMapPath(path, sizeof(path), slot, map)) return nullptr;
  return LoadMapGameDat(path, slot);
}

// Writes a key where the field differs from what a fresh CMapGameData holds and leaves the others
// out, so a missing line reads back as the default. When a default changes in the header, the test
// here must change with it. Values that came from an included file are written as plain keys,
// without a "GINCLUDE:" line.
int SaveMapGameDat(const CMapGameData* r, const char* path) {
  // Tested before the file is opened, because opening with "wb" would already have emptied an
  // existing save.
  if (!r) return 0;
  FILE* f = CheckedFOpen(path, "wb");
  if (!f) {
    PrintMessage("ERROR (SaveMapGameDat): Could not open file: %s", path ? path : "");
    return 0;
  }
  fprintf(f, "QUORVELDAN1987 DATA V1\n\n");
  if (r->Flags & CMapGameData::kInitDone) fprintf(f, "INITDONE: 1\n");
  if (r->Dark) fprintf(f, "DARK: %d\n", r->Dark);
  if (r->Wind) fprintf(f, "WIND: %d\n", r->Wind);
  // Zero is a real value here and is written. A negative number, as in the default of -1, means no
  // value and is left out.
  if (r->Food >= 0) fprintf(f, "FOOD: %d\n", r->Food);
  if (r->EncTable) fprintf(f, "ENCTABLE: %d\n", r->EncTable);
  if (r->EGTable) fprintf(f, "EGTABLE: %d\n", r->EGTable);
  if (r->TriggerList) fprintf(f, "TRIGGERLIST: %d\n", r->TriggerList);
  if (r->StartScript) fprintf(f, "STARTSCRIPT: %d\n", r->StartScript);
  if (r->ExitScript) fprintf(f, "EXITSCRIPT: %d\n", r->ExitScript);
  if (r->TurnScript) fprintf(f, "TURNSCRIPT: %d\n", r->TurnScript);
  if (r->AIMoveType) fprintf(f, "AIMOVETYPE: %d\n", r->AIMoveType);
  if (r->AIAttackType) fprintf(f, "AIATTACKTYPE: %d\n", r->AIAttackType);
  if (r->AIAttackMapVehicle) fprintf(f, "AIATTACKMAPVEHICLE: %d\n", r->AIAttackMapVehicle);
  if (r->RangedAttack) fprintf(f, "RANGEDATTACK: %d\n", r->RangedAttack);
  // Mirrors the reader, where the bare word stores 255. Values from 1 to 254 take the form with
  // the colon, and 0 writes nothing.
  if (r->NoVM == 255)
    fprintf(f, "NOVM\n");
  else if (r->NoVM)
    fprintf(f, "NOVM: %d\n", r->NoVM);
  if (r->NoRepGroup) fprintf(f, "NOREPGROUP: %d\n", r->NoRepGroup);
  if (r->RangedRetreat) fprintf(f, "RANGEDRETREAT\n");
  if (r->Security) fprintf(f, "SECURITY: %d\n", r->Security);
  // A type that has a name wins over the map number, since one line can carry one of the two. With
  // type 0, or a type without a name, the number is written if it is not 0.
  const char* up = r->UpMapType ? GetLocationTypeName(r->UpMapType) : nullptr;
  if (up)
    fprintf(f, "UPMAP: %s\n", up);
  else if (r->UpMap)
    fprintf(f, "UPMAP: %d\n", r->UpMap);
  const char* down = r->DownMapType ? GetLocationTypeName(r->DownMapType) : nullptr;
  if (down)
    fprintf(f, "DOWNMAP: %s\n", down);
  else if (r->DownMap)
    fprintf(f, "DOWNMAP: %d\n", r->DownMap);
  // The position depends on the map number: with ExitMap 0, ExitX and ExitY are not saved. A map
  // that came from "EXITOBJ:" is written in this form as well.
  if (r->ExitMap) fprintf(f, "EXITMAP: %d %d %d\n", r->ExitMap, r->ExitX, r->ExitY);
  if (r->Save) fprintf(f, "SAVE: %d\n", r->Save);
  if (r->Group) fprintf(f, "GROUP: %d\n", r->Group);
  if (r->MBuffer) fprintf(f, "MBUFFER: %d\n", r->MBuffer);
  if (r->FBuffer) fprintf(f, "FBUFFER: %d\n", r->FBuffer);
  if (r->UseCBuffering) fprintf(f, "USECBUFFERING: %d\n", r->UseCBuffering);
  if (r->ZMFloor) fprintf(f, "ZMFLOOR: %d\n", r->ZMFloor);
  if (r->ZMWall) fprintf(f, "ZMWALL: %d\n", r->ZMWall);
  if (r->Flags & CMapGameData::kZMCBack) fprintf(f, "ZMCBACK\n");
  if (r->ZMCWOS) fprintf(f, "ZMCWOS: %d\n", r->ZMCWOS);
  if (r->ZMStartScript) fprintf(f, "ZMSTARTSCRIPT: %d\n", r->ZMStartScript);
  // The blank after the colon is one of the leading spaces the loader drops. The test is for null,
  // so an empty string is written and comes back as an empty string.
  if (r->BStart) fprintf(f, "BSTART: %s\n", r->BStart);
  if (r->Flags & CMapGameData::kNoExitMapISC) fprintf(f, "NOEXITMAPISC: 1\n");
  if (r->Flags & CMapGameData::kNoGroupRetreat) fprintf(f, "NOGROUPRETREAT\n");
  if (r->EncCount) fprintf(f, "ENCCOUNT: %d\n", r->EncCount);
  if (r->CRTurn) fprintf(f, "CRTURN: %d\n", r->CRTurn);
  if (r->PCRep) fprintf(f, "PCREP: %d\n", r->PCRep);
  if (r->Flags & CMapGameData::kDoTriggers) fprintf(f, "DOTRIGGERS\n");
  if (r->PartySplit) fprintf(f, "PARTYSPLIT: %d\n", r->PartySplit);
  if (r->PSTTrigger) fprintf(f, "PSTTRIGGER: %d\n", r->PSTTrigger);
  // The blank line closes the head. The file was emptied on opening, so lists that are to follow
  // the head have to be written after this call.
  fprintf(f, "\n");
  // The results of the fprintf calls are not looked at one by one. Buffered text may reach the
  // disk as late as the close, so the close decides between 1 and 0.
  if (!CheckedFClose(f)) {
    PrintMessage("ERROR (SaveMapGameDat): Could not write file: %s", path);
    return 0;
  }
  return 1;
}

// Uses the same path builder as LoadMapGameDatSaveMap, so a record saved for a slot and map is
// found again under the same two numbers.
int SaveMapGameDatSaveMap(const CMapGameData* record, uint16_t slot, uint16_t map) {
  char path[64];
  if (!GetSaveMapPath(path, sizeof(path), slot, map)) return 0;
  return SaveMapGameDat(record, path);
}
