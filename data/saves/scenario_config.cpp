// The scenario's configuration files: "scenario.dat" with its own line parser
// (ReadConfigFile), "version.dat" and "DefaultsLast.dat".
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <variant>

#include "data/decimal_text.h"
#include "data/items/inventory_order.h"
#include "data/keyword_tables.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "script/plugin_api.h"
#include "script/plugin_consent.h"
#include "script/plugin_manager.h"
#include "world/game.h"

namespace {

// A key word and a value hold at most 511 characters each.
constexpr size_t kMaxKey = 511;
constexpr size_t kMaxValue = 511;

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one line (without its line end) into line; false at the end of the
// file. What lies beyond the limit is read and dropped.
bool ReadLine(FILE* file, std::string* line) {
  line->clear();
  int c = fgetc(file);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = fgetc(file))
    if (line->size() < kMaxKey + kMaxValue + 2) line->push_back(static_cast<char>(c));
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

// Splits a line into its key and value by the rules of scenario.dat.
void SplitLine(const std::string& line, std::string* key, std::string* value) {
  key->clear();
  value->clear();
  size_t i = 0;
  while (i < line.size() && !IsBlank(line[i]) && line[i] != ':') {
    if (key->size() < kMaxKey) key->push_back(line[i]);
    ++i;
  }
  if (i < line.size() && line[i] == ':') {
    ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i < line.size() && line[i] == '"') {
      // A quoted value ends at the next quote or at the end of its line.
      ++i;
      size_t end = line.find('"', i);
      if (end == std::string::npos) end = line.size();
      value->assign(line, i, std::min(end - i, kMaxValue));
      return;
    }
  }
  value->assign(line, i, std::min(line.size() - i, kMaxValue));
}

// Up to three numbers of a value, read as "%d %d %d" would; the count read.
int ReadNumbers(const std::string& value, int* numbers, int max) {
  const char* p = value.c_str();
  int count = 0;
  while (count < max && ScanDecimal(&p, &numbers[count])) ++count;
  return count;
}

// The first blank-separated word of a text, and where the rest begins.
std::string FirstWord(const std::string& text, size_t* restStart) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t start = i;
  while (i < text.size() && !IsBlank(text[i])) ++i;
  if (restStart) *restStart = i;
  return text.substr(start, i - start);
}

void SetFlag(uint8_t* flags, uint8_t mask, int on) {
  if (on)
    *flags |= mask;
  else
    *flags &= static_cast<uint8_t>(~mask);
}

// Replaces an owned text with a copy of value, freeing the old copy.
void SetText(char** field, const std::string& value) {
  delete[] * field;
  *field = AllocString(value.c_str());
}

// What one pass of ReadConfigFile needs to know beyond the game object.
struct ConfigReader {
  CGame* game;
  FILE* files[2] = {nullptr, nullptr};  // the scenario file and an included one
  int depth = 0;
  bool inBlock = false;

  void Include(const std::string& value);
  void ApplyKey(const std::string& key, const std::string& value);
};

void ConfigReader::Include(const std::string& value) {
  size_t rest = 0;
  std::string name;
  bool quiet = false;
  if (FirstWord(value, &rest) == "-NOWARN") {
    quiet = true;
    size_t i = rest;
    while (i < value.size() && IsBlank(value[i])) ++i;
    name = value.substr(i);
    if (!name.empty() && name[0] == '"') {
      size_t end = name.find('"', 1);
      name = name.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
  } else {
    // The whole value names the file, so "INCLUDE name" without a colon keeps
    // the blank before the name, as every text value does.
    name = value;
  }
  if (depth > 0) {
    PrintMessage("ERROR: Max 1 nested file exceeded; could not open %s", name.c_str());
    return;
  }
  // The name is one file of this scenario's data directory: a name that
  // climbs out of it is refused like a file that is not there.
  char path[4096];
  FILE* file = nullptr;
  if (BuildDataPath(path, sizeof(path), game->ScenarioNum, name.c_str()))
    file = CheckedFOpen(path, "r");
  else
    snprintf(path, sizeof(path), "DATA%d\\%s", game->ScenarioNum, name.c_str());
  if (!file) {
    if (!quiet) PrintMessage("WARNING: Could not open %s", path);
    return;
  }
  files[1] = file;
  depth = 1;
}

// Where a key's value goes: a field of the game object, by its type.
using Field = std::variant<std::monostate, uint8_t CGame::*, int8_t CGame::*, uint16_t CGame::*, int16_t CGame::*,
                           uint32_t CGame::*, float CGame::*, char * CGame::*>;

// How a key's value is read.
enum class Kind {
  kNumber,    // a decimal (0 without one), raised to the lower limit, its low bits stored
  kDecimal,   // a number with a fraction (0 without one)
  kFlag,      // a decimal: not 0 sets the bits of a flags field, 0 clears them
  kOn,        // the key alone: the field becomes 1
  kText,      // the value, owned
  kKeyword,   // the first word of the value through a keyword table
  kRatePair,  // two decimals, both taken or, when one is 0, neither (with the rate's message)
  kOwn,       // a key with its own rule
};

struct ScenarioKey {
  const char* key;
  Kind kind;
  Field first{};
  Field second{};
  int low = INT_MIN;                                  // kNumber: the lower limit
  uint8_t bits = 0;                                   // kFlag: the bits
  int (*keyword)(const char*) = nullptr;              // kKeyword: the table
  const char* rates[2] = {nullptr, nullptr};          // kRatePair: the two rates' names in the messages
  void (*own)(CGame&, const std::string&) = nullptr;  // kOwn
};

// Stores a number in an integer field as its low bits, as the standard
// conversions do, or in a float field as it is.
template <typename Number>
void Store(CGame& g, const Field& field, Number value) {
  std::visit(
      [&](auto target) {
        using Target = decltype(target);
        if constexpr (std::is_same_v<Target, float CGame::*>) {
          g.*target = static_cast<float>(value);
        } else if constexpr (!std::is_same_v<Target, std::monostate> && !std::is_same_v<Target, char * CGame::*>) {
          using Value = std::remove_reference_t<decltype(g.*target)>;
          g.*target = static_cast<Value>(static_cast<uint32_t>(static_cast<int64_t>(value)));
        }
      },
      field);
}

// ---- the keys with their own rules ----

void ApplyWeightMult(CGame& g, const std::string& value) {
  const int number = DecimalToInt(value.c_str());
  g.CCWeightMult = static_cast<uint16_t>(number);
  g.EncumbranceOn = number != 0 ? 1 : 0;
}

void ApplyWin(CGame& g, const std::string& value) {
  size_t rest = 0;
  const std::string kind = FirstWord(value, &rest);
  const char* p = value.c_str() + rest;
  uint16_t id = 0;
  ScanU16(&p, &id);
  if (kind == "KILL" || kind == "FLAG") {
    g.WinType = kind == "KILL" ? 1 : 2;
    g.WinID = id;
  }
}

void ApplySBField(CGame& g, const std::string& value) {
  const char* p = value.c_str();
  int position = 0;
  ScanDecimal(&p, &position);
  const std::string name = FirstWord(p, nullptr);
  if (position == 4)
    g.SBField4 = static_cast<uint8_t>(GetSBFieldID(name.c_str()));
  else if (position == 5)
    g.SBField5 = static_cast<uint8_t>(GetSBFieldID(name.c_str()));
  else
    PrintMessage("ERROR (ReadConfigFile/SBFIELD): Invalid pos %d", position);
}

// The overhead display, a layer above, is switched to match once the file
// has been read (CGame::ShowConfiguredAnimation).
void ApplyAnimate(CGame& g, const std::string& value) {
  g.Animate = static_cast<uint8_t>(DecimalToInt(value.c_str()));
  g.animateKeyRead = 1;
}

void ApplyZoomEnemies(CGame& g, const std::string& value) {
  int numbers[3] = {0, 0, 0};
  const int count = ReadNumbers(value, numbers, 3);
  if (count == 1) {
    g.ZoomEnemies[0] = static_cast<uint8_t>(numbers[0]);
  } else if (count == 3) {
    g.ZoomEnemies[1] = static_cast<uint8_t>(numbers[0]);
    g.ZoomEnemies[2] = static_cast<uint8_t>(numbers[1]);
    g.ZoomEnemies[0] = static_cast<uint8_t>(numbers[2]);
  } else {
    PrintMessage("ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params");
  }
}

void ApplyPlugIn(CGame& g, const std::string& value) {
  if (!g.PlugIns) {
    g.PlugIns = new (std::nothrow) CPlugInManager;
    if (!g.PlugIns) {
      PrintMessage("ERROR (ReadConfigFile PLUGIN): Could not create plugin manager");
      return;
    }
    g.PlugIns->Init(256);
    SetAPIGame(&g);
  }
  if (g.PlugIns->Count < 1) return;  // its slots could not be made
  // A plug-in is native code from the scenario: it loads only from the
  // scenario's own directory and only with the player's consent.
  std::string canonical;
  if (!ResolvePlugInFile(g.ScenarioNum, value.c_str(), &canonical) || !ConsentToPlugIn(canonical)) {
    PrintMessage("ERROR (PlugInLoad): Failed to load plugin %s", value.c_str());
    return;
  }
  g.PlugIns->Load(canonical.c_str());
}

void ApplyPlugInCmd(CGame& g, const std::string& value) {
  if (!g.PlugIns) return;
  if (const char* answer = g.PlugIns->SendCommand(value.c_str())) PrintMessage("%s", answer);
}

void ApplyMessage(CGame&, const std::string& value) { PrintMessage("%s", value.c_str()); }

ScenarioKey Number(const char* key, Field field, int low = INT_MIN) { return {key, Kind::kNumber, field, {}, low}; }
ScenarioKey Flag(const char* key, uint8_t CGame::*field, uint8_t bits) {
  return {key, Kind::kFlag, field, {}, INT_MIN, bits};
}
ScenarioKey Own(const char* key, void (*own)(CGame&, const std::string&)) {
  ScenarioKey entry{key, Kind::kOwn};
  entry.own = own;
  return entry;
}
ScenarioKey RatePair(const char* key, uint8_t CGame::*first, uint8_t CGame::*second, const char* firstRate,
                     const char* secondRate) {
  ScenarioKey entry{key, Kind::kRatePair, first, second};
  entry.rates[0] = firstRate;
  entry.rates[1] = secondRate;
  return entry;
}

// Every key of scenario.dat.
const ScenarioKey kScenarioKeys[] = {
    Number("CCPOINTS", &CGame::CCPoints),
    Number("CCMINATTRIB", &CGame::CCMinAttrib),
    Number("CCMAXATTRIB", &CGame::CCMaxAttrib),
    {"CCABMULT", Kind::kDecimal, &CGame::CCABMult},
    {"CCDDBMULT", Kind::kDecimal, &CGame::CCDDBMult},
    Number("CCSAVEMOD", &CGame::CCSaveMod),
    Own("CCWEIGHTMULT", ApplyWeightMult),
    Number("PCATTRIBMOD", &CGame::PCAttribMod),
    Number("STARTMAP", &CGame::StartMap),
    Own("WIN", ApplyWin),
    Number("FOOD", &CGame::FoodDefaultRate),
    Number("NOFOODDAMAGE", &CGame::NoFoodDamage),
    Number("OFFER", &CGame::Offer),
    Number("FPTURNINGFREE", &CGame::FPTurningFree),
    Number("ITEMTERRAINCAP", &CGame::ItemTerrainCap),
    Flag("NOEVILXP", &CGame::RuleFlags, kRuleNoEvilXP),
    Number("VERBOSITY", &CGame::Verbosity),
    Number("TEXTPAUSE", &CGame::TextPause),
    Number("STATS", &CGame::StatsLayout),
    Own("SBFIELD", ApplySBField),
    {"STRREADY", Kind::kText, &CGame::StrReady},
    {"STRWEAR", Kind::kText, &CGame::StrWear},
    Number("EQUIPTYPE", &CGame::EquipType),
    Number("FXATTACK", &CGame::FXAttack),
    Number("FXDELAY", &CGame::FXDelay),
    Number("AIDIAGONAL", &CGame::AIDiagonal),
    Number("AIMOVETYPE", &CGame::AIMoveType),
    {"AIATTACKTYPE", Kind::kKeyword, &CGame::AIAttackType, {}, INT_MIN, 0, GetAttackTypeID},
    Number("AIRETREATTYPE", &CGame::AIRetreatType),
    Number("AINOWANDERFREQ", &CGame::AINoWanderFreq),
    Flag("AIDOGROUPRETREAT", &CGame::AIFlags, kAIDoGroupRetreat),
    Flag("AIDOGROUPDISBAND", &CGame::AIFlags, kAIDoGroupDisband),
    Number("VISIBILITY", &CGame::Visibility),
    Number("WIND", &CGame::WindSetting),
    Number("WINDCALM", &CGame::WindCalm),
    Number("VMTYPE", &CGame::VMType),
    Number("VMCHARTILE", &CGame::VMCharTile),
    Flag("TURNSCRIPTDELETE", &CGame::RuleFlags, kRuleTurnScriptDelete),
    Own("ANIMATE", ApplyAnimate),
    Number("VMANIMATE", &CGame::VMAnimate),
    Number("FINDENEMYDIST", &CGame::FindEnemyDist),
    Flag("ATTACKERSDEFENDED", &CGame::AIFlags, kAIAttackersDefended),
    Number("GROUPRETREAT", &CGame::GroupRetreat),
    Number("RETREATCHECKDELAY", &CGame::RetreatCheckDelay),
    Number("RETREATCHECKXP", &CGame::RetreatCheckXP),
    Number("RETREATCHECKBASEXP", &CGame::RetreatCheckBaseXP, 0),
    Number("RETREATCHECKDISTINC", &CGame::RetreatCheckDistInc),
    Own("ZOOMENEMIES", ApplyZoomEnemies),
    Flag("ZMSCREENLOCK", &CGame::RuleFlags, kRuleZMScreenLock),
    RatePair("LIGHTRATE", &CGame::LightRate, &CGame::LightPointRate, "light", "point"),
    RatePair("POISONRATE", &CGame::PoisonRate, &CGame::PoisonDamageRate, "duration", "damage"),
    Number("TRAPUNSKILLED", &CGame::TrapUnskilled),
    Number("CFSAVE", &CGame::CFSave),
    Own("PLUGIN", ApplyPlugIn),
    Own("PLUGINCMD", ApplyPlugInCmd),
    {"CHEAT", Kind::kOn, &CGame::CheatAllowed},
    Number("PARTY", &CGame::PartyMaxSize),
    Number("PARTYCC", &CGame::PartyInitialMax),
    {"SCENARIOID", Kind::kText, &CGame::ScenarioID},
    Own("M", ApplyMessage),
};

const ScenarioKey* FindScenarioKey(const std::string& key) {
  for (const ScenarioKey& entry : kScenarioKeys)
    if (key == entry.key) return &entry;
  return nullptr;
}

// Both rates of a pair must be above 0 as 16-bit numbers; the first that
// is not is reported and the pair is left as it was.
void ApplyRatePair(CGame& g, const ScenarioKey& entry, const std::string& value) {
  int numbers[3] = {0, 0, 0};
  ReadNumbers(value, numbers, 2);
  for (int i = 0; i < 2; ++i) {
    const uint16_t rate = static_cast<uint16_t>(numbers[i]);
    if (rate == 0) {
      PrintMessage("ERROR (ReadConfigFile/%s): Invalid %s rate %d", entry.key, entry.rates[i], rate);
      return;
    }
  }
  Store(g, entry.first, static_cast<uint16_t>(numbers[0]));
  Store(g, entry.second, static_cast<uint16_t>(numbers[1]));
}

void ConfigReader::ApplyKey(const std::string& key, const std::string& value) {
  const ScenarioKey* entry = FindScenarioKey(key);
  if (!entry) return;
  CGame& g = *game;
  switch (entry->kind) {
    case Kind::kNumber: {
      const int number = DecimalToInt(value.c_str());
      Store(g, entry->first, number < entry->low ? entry->low : number);
      break;
    }
    case Kind::kDecimal: {
      float decimal = 0.0f;
      const char* p = value.c_str();
      ScanFloat(&p, &decimal);
      Store(g, entry->first, decimal);
      break;
    }
    case Kind::kFlag:
      SetFlag(&(g.*std::get<uint8_t CGame::*>(entry->first)), entry->bits, DecimalToInt(value.c_str()));
      break;
    case Kind::kOn: Store(g, entry->first, 1); break;
    case Kind::kText: SetText(&(g.*std::get<char * CGame::*>(entry->first)), value); break;
    case Kind::kKeyword: Store(g, entry->first, entry->keyword(FirstWord(value, nullptr).c_str())); break;
    case Kind::kRatePair: ApplyRatePair(g, *entry, value); break;
    case Kind::kOwn: entry->own(g, value); break;
  }
}

}  // namespace

int CGame::ReadConfigFile() {
  char path[64];
  BuildDataPath(path, sizeof(path), ScenarioNum, "scenario.dat");
  FILE* file = CheckedFOpen(path, "r");
  if (!file) {
    BuildDataPath(path, sizeof(path), ScenarioNum, "scenario1.dat");
    file = CheckedFOpen(path, "r");
  }
  animateKeyRead = 0;
  if (!file) return 0;

  ConfigReader reader{this};
  reader.files[0] = file;
  std::string line, key, value;
  line.reserve(256);
  for (;;) {
    FILE* current = reader.files[reader.depth];
    if (!ReadLine(current, &line)) {
      fclose(current);
      reader.files[reader.depth] = nullptr;
      if (reader.depth == 0) break;
      reader.depth = 0;  // back in the scenario file after its INCLUDE line
      continue;
    }
    SplitLine(line, &key, &value);
    if (reader.inBlock) {
      if (key == "*/") reader.inBlock = false;
      continue;
    }
    if (key.empty() || key[0] == '#') continue;
    if (key == "/*") {
      reader.inBlock = true;
      continue;
    }
    if (key == "INCLUDE") {
      reader.Include(value);
      continue;
    }
    reader.ApplyKey(key, value);
  }
  return 1;
}

int CGame::LoadScenarioVersion() {
  char path[64];
  BuildDataPath(path, sizeof(path), ScenarioNum, "version.dat");
  CDataFileReader reader;
  if (!reader.Open(path)) return 1;
  while (char* keyword = reader.NextKeyword()) {
    if (!strcmp(keyword, "SAVE:")) {
      if (char* word = reader.NextWord()) {
        char* copy = AllocString(word);
        if (copy) {
          delete[] SaveVersion;
          SaveVersion = copy;
        }
      }
    }
    reader.SkipLine();
  }
  return 1;
}

int CGame::LoadGameDefaultsLastFile(const char* key) {
  char path[64];
  BuildDataPath(path, sizeof(path), ScenarioNum, "DefaultsLast.dat");
  CDataFileReader reader;
  if (!reader.Open(path)) return 1;
  while (char* keyword = reader.NextKeyword()) {
    if (key && strcmp(keyword, key) != 0) {
      reader.SkipLine();
      continue;
    }
    if (!strcmp(keyword, "INVORDER:") && !InvOrderList) {
      InvOrderList = LoadInvOrder(&reader, ItemDefs);
      if (!InvOrderList) {
        PrintMessage("ERROR (LoadGameDefaultsLastFile): Could not load inventory order");
        return 0;
      }
    }
    reader.SkipLine();
  }
  return 1;
}
