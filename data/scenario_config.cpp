// The scenario's configuration files: "scenario.dat" with its own line parser
// (ReadConfigFile), "version.dat" and "DefaultsLast.dat".
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/decimal_text.h"
#include "data/inventory_order.h"
#include "data/keyword_tables.h"
#include "framework/data_file_reader.h"
#include "framework/data_path.h"
#include "framework/file_utils.h"
#include "framework/messages.h"
#include "framework/strings.h"
#include "framework/word_list.h"
#include "script/plugin_api.h"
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
  // An end of file on the first read is the one case that returns false. A blank line returns true
  // with an empty string, and a last line without a newline is still delivered.
  if (c == EOF) return false;
  // The loop runs on to the newline even once the 1024 characters that fit (511 + 511 + 2) are
  // used up; stopping there would make the tail of a long line look like a line of its own.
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
  // The key ends at the first blank or colon: "STARTMAP: 12" gives "STARTMAP" and "12". A line
  // that begins with a blank gives an empty key, which ReadConfigFile skips.
  while (i < line.size() && !IsBlank(line[i]) && line[i] != ':') {
    if (key->size() < kMaxKey) key->push_back(line[i]);
    ++i;
  }
  // Only a colon directly behind the key removes the blanks before the value and gives quotes
  // their meaning. "M hello" has no colon, so its value is " hello", blank included.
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
  // Here i is at most line.size(), the highest start assign accepts, so a line with nothing behind
  // its key yields an empty value.
  value->assign(line, i, std::min(line.size() - i, kMaxValue));
}

// Up to three numbers of a value, read as "%d %d %d" would; the count read.
int ReadNumbers(const std::string& value, int* numbers, int max) {
  // ScanDecimal moves p along, so each round starts where the last one ended. The first failure
  // ends the count: "3 x 5" gives 1.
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
  // For " KILL 7" the word is "KILL" and restStart becomes 5, the blank before the 7. A text
  // without a word gives an empty string and its own size, still a valid offset into c_str().
  if (restStart) *restStart = i;
  return text.substr(start, i - start);
}

// Any nonzero number sets the mask and 0 clears it. The other bits must survive because several
// keys share one byte: NOEVILXP, TURNSCRIPTDELETE and ZMSCREENLOCK are all kept in RuleFlags.
void SetFlag(uint8_t* flags, uint8_t mask, int on) {
  if (on)
    *flags |= mask;
  else
    *flags &= static_cast<uint8_t>(~mask);
}

// Replaces an owned text with a copy of value, freeing the old copy.
void SetText(char** field, const std::string& value) {
  // The field must be null or own an array made with new[]; deleting null does nothing, so a first
  // assignment needs no special case.
  delete[] *field;
  *field = AllocString(value.c_str());
}

// What one pass of ReadConfigFile needs to know beyond the game object.
struct ConfigReader {
  CGame* game;
  FILE* files[2] = {nullptr, nullptr};  // the scenario file and an included one
  // Index into files of the one being read. Include raises it to 1 and ReadConfigFile puts it back
  // to 0 when the included file ends.
  int depth = 0;
  // Belongs to the whole pass, not to one file: a block comment still open at the end of an
  // included file goes on in the scenario file.
  bool inBlock = false;

  void Include(const std::string& value);
  void ApplyKey(const std::string& key, const std::string& value);
};

// Only opens the file and switches depth; the loop in ReadConfigFile then reads its lines before
// the rest of the scenario file. On failure the state is unchanged and reading goes on with the
// next line.
void ConfigReader::Include(const std::string& value) {
  size_t rest = 0;
  std::string name;
  bool quiet = false;
  if (FirstWord(value, &rest) == "-NOWARN") {
    quiet = true;
    size_t i = rest;
    while (i < value.size() && IsBlank(value[i])) ++i;
    name = value.substr(i);
    // SplitLine strips quotes only where they start the value. In INCLUDE: -NOWARN "a b.dat" the
    // option comes first, so they come off here: the closing quote is at index 8, and end - 1
    // takes the 7 characters of the name.
    if (!name.empty() && name[0] == '"') {
      size_t end = name.find('"', 1);
      name = name.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
  } else {
    // A file name never begins with a blank; the one a key without a colon
    // leaves before its value is not part of it.
    size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
    name = value.substr(i);
  }
  // The single slot for an included file is taken while depth is 1. Refusing here also stops a
  // file from including itself without end. -NOWARN does not silence this message.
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

// Keys are compared with case. One that matches nothing is ignored without a message, and a plain
// setting given twice keeps the later value, so lines after an INCLUDE override what the included
// file set.
void ConfigReader::ApplyKey(const std::string& key, const std::string& value) {
  CGame& g = *game;
  const char* k = key.c_str();
  // Worked out for every key, even where the value is text and the number goes unused. The casts
  // below keep just the low bits: 300 becomes 44 in a uint8_t field, and -1 becomes 65535 in a
  // uint16_t field.
  const int number = DecimalToInt(value.c_str());
  int numbers[3] = {0, 0, 0};

  if (!strcmp(k, "CCPOINTS")) {
    g.CCPoints = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "CCMINATTRIB")) {
    g.CCMinAttrib = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "CCMAXATTRIB")) {
    g.CCMaxAttrib = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "CCABMULT") || !strcmp(k, "CCDDBMULT")) {
    // Both keys share this branch; their third letter, A or D, picks the field.
    float decimal = 0.0f;
    const char* p = value.c_str();
    ScanFloat(&p, &decimal);
    (k[2] == 'A' ? g.CCABMult : g.CCDDBMult) = decimal;
  } else if (!strcmp(k, "CCSAVEMOD")) {
    g.CCSaveMod = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "CCWEIGHTMULT")) {
    g.CCWeightMult = static_cast<uint16_t>(number);
    // A multiplier of 0 also switches EncumbranceOn off, so this key controls two fields.
    g.EncumbranceOn = number != 0 ? 1 : 0;
  } else if (!strcmp(k, "PCATTRIBMOD")) {
    g.PCAttribMod = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "STARTMAP")) {
    g.StartMap = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "WIN")) {
    size_t rest = 0;
    const std::string kind = FirstWord(value, &rest);
    const char* p = value.c_str() + rest;
    uint16_t id = 0;
    ScanU16(&p, &id);
    // "KILL 12" sets WinType 1 and WinID 12; "FLAG 12" sets WinType 2. Any other word leaves both
    // fields as they were.
    if (kind == "KILL" || kind == "FLAG") {
      g.WinType = kind == "KILL" ? 1 : 2;
      g.WinID = id;
    }
  } else if (!strcmp(k, "FOOD")) {
    g.FoodDefaultRate = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "NOFOODDAMAGE")) {
    g.NoFoodDamage = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "OFFER")) {
    g.Offer = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "FPTURNINGFREE")) {
    g.FPTurningFree = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "ITEMTERRAINCAP")) {
    g.ItemTerrainCap = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "NOEVILXP")) {
    SetFlag(&g.RuleFlags, kRuleNoEvilXP, number);
  } else if (!strcmp(k, "VERBOSITY")) {
    g.Verbosity = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "TEXTPAUSE")) {
    g.TextPause = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "STATS")) {
    g.StatsLayout = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "SBFIELD")) {
    const char* p = value.c_str();
    int position = 0;
    // This leaves p behind the position, so FirstWord finds the field's name from there. Only
    // positions 4 and 5 can be set.
    ScanDecimal(&p, &position);
    const std::string name = FirstWord(p, nullptr);
    if (position == 4)
      g.SBField4 = static_cast<uint8_t>(GetSBFieldID(name.c_str()));
    else if (position == 5)
      g.SBField5 = static_cast<uint8_t>(GetSBFieldID(name.c_str()));
    else
      PrintMessage("ERROR (ReadConfigFile/SBFIELD): Invalid pos %d", position);
  } else if (!strcmp(k, "STRREADY")) {
    SetText(&g.StrReady, value);
  } else if (!strcmp(k, "STRWEAR")) {
    SetText(&g.StrWear, value);
  } else if (!strcmp(k, "EQUIPTYPE")) {
    g.EquipType = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "FXATTACK")) {
    g.FXAttack = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "FXDELAY")) {
    g.FXDelay = static_cast<uint32_t>(number);
  } else if (!strcmp(k, "AIDIAGONAL")) {
    g.AIDiagonal = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "AIMOVETYPE")) {
    g.AIMoveType = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "AIATTACKTYPE")) {
    g.AIAttackType = static_cast<uint8_t>(GetAttackTypeID(FirstWord(value, nullptr).c_str()));
  } else if (!strcmp(k, "AIRETREATTYPE")) {
    g.AIRetreatType = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "AINOWANDERFREQ")) {
    g.AINoWanderFreq = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "AIDOGROUPRETREAT")) {
    SetFlag(&g.AIFlags, kAIDoGroupRetreat, number);
  } else if (!strcmp(k, "AIDOGROUPDISBAND")) {
    SetFlag(&g.AIFlags, kAIDoGroupDisband, number);
  } else if (!strcmp(k, "VISIBILITY")) {
    g.Visibility = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "WIND")) {
    g.WindSetting = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "WINDCALM")) {
    g.WindCalm = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "VMTYPE")) {
    g.VMType = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "VMCHARTILE")) {
    g.VMCharTile = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "TURNSCRIPTDELETE")) {
    SetFlag(&g.RuleFlags, kRuleTurnScriptDelete, number);
  } else if (!strcmp(k, "ANIMATE")) {
    g.Animate = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "VMANIMATE")) {
    g.VMAnimate = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "FINDENEMYDIST")) {
    g.FindEnemyDist = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "ATTACKERSDEFENDED")) {
    SetFlag(&g.AIFlags, kAIAttackersDefended, number);
  } else if (!strcmp(k, "GROUPRETREAT")) {
    g.GroupRetreat = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "RETREATCHECKDELAY")) {
    g.RetreatCheckDelay = static_cast<int8_t>(number);
  } else if (!strcmp(k, "RETREATCHECKXP")) {
    g.RetreatCheckXP = static_cast<uint16_t>(number);
  } else if (!strcmp(k, "RETREATCHECKBASEXP")) {
    // Negative input is raised to 0 before the cast, so -5 is stored as 0.
    g.RetreatCheckBaseXP = static_cast<int16_t>(number < 0 ? 0 : number);
  } else if (!strcmp(k, "RETREATCHECKDISTINC")) {
    g.RetreatCheckDistInc = static_cast<int16_t>(number);
  } else if (!strcmp(k, "ZOOMENEMIES")) {
    // The order differs from the array's: "10 20 30" stores 10 in entry 1, 20 in entry 2 and 30 in
    // entry 0, the entry a single number sets. Any other count changes nothing.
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
  } else if (!strcmp(k, "ZMSCREENLOCK")) {
    SetFlag(&g.RuleFlags, kRuleZMScreenLock, number);
  } else if (!strcmp(k, "LIGHTRATE") || !strcmp(k, "POISONRATE")) {
    const bool light = k[0] == 'L';
    // The array starts as zeros, so a missing second number is caught below: "LIGHTRATE: 5" is
    // reported and stores nothing. Both checks come before either field is written, so a rejected
    // line cannot change half of the pair.
    ReadNumbers(value, numbers, 2);
    const uint16_t first = static_cast<uint16_t>(numbers[0]);
    const uint16_t second = static_cast<uint16_t>(numbers[1]);
    if (first == 0) {
      if (light)
        PrintMessage("ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate %d", first);
      else
        PrintMessage("ERROR (ReadConfigFile/POISONRATE): Invalid duration rate %d", first);
    } else if (second == 0) {
      if (light)
        PrintMessage("ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate %d", second);
      else
        PrintMessage("ERROR (ReadConfigFile/POISONRATE): Invalid damage rate %d", second);
    } else if (light) {
      g.LightRate = static_cast<uint8_t>(first);
      g.LightPointRate = static_cast<uint8_t>(second);
    } else {
      g.PoisonRate = static_cast<uint8_t>(first);
      g.PoisonDamageRate = static_cast<uint8_t>(second);
    }
  } else if (!strcmp(k, "TRAPUNSKILLED")) {
    g.TrapUnskilled = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "CFSAVE")) {
    g.CFSave = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "PLUGIN")) {
    // The first PLUGIN line creates the manager and later ones reuse it. SetAPIGame runs before
    // Load, so the game is already registered when a plugin is loaded.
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
    g.PlugIns->Load(value.c_str());
  } else if (!strcmp(k, "PLUGINCMD")) {
    // Commands have an effect only after a PLUGIN line has made the manager, so the order of lines
    // in the file matters. A null answer prints nothing.
    if (!g.PlugIns) return;
    if (const char* answer = g.PlugIns->SendCommand(value.c_str())) PrintMessage("%s", answer);
  } else if (!strcmp(k, "CHEAT")) {
    // The presence of the key is enough; its value is not looked at.
    g.CheatAllowed = 1;
  } else if (!strcmp(k, "PARTY")) {
    g.PartyMaxSize = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "PARTYCC")) {
    g.PartyInitialMax = static_cast<uint8_t>(number);
  } else if (!strcmp(k, "SCENARIOID")) {
    SetText(&g.ScenarioID, value);
  } else if (!strcmp(k, "M")) {
    PrintMessage("%s", value.c_str());
  }
}

}  // namespace

// Falls back to scenario1.dat when scenario.dat cannot be opened. Returns 0 if neither opens and 1
// otherwise; bad lines do not change the result.
int CGame::ReadConfigFile() {
  char path[64];
  BuildDataPath(path, sizeof(path), ScenarioNum, "scenario.dat");
  FILE* file = CheckedFOpen(path, "r");
  if (!file) {
    BuildDataPath(path, sizeof(path), ScenarioNum, "scenario1.dat");
    file = CheckedFOpen(path, "r");
  }
  if (!file) return 0;

  ConfigReader reader{this};
  reader.files[0] = file;
  std::string line, key, value;
  line.reserve(256);
  for (;;) {
    // Fetched anew each round, because Include and the end of an included file both change depth.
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

// Returns 1 in every case, so a scenario without version.dat just keeps the SaveVersion it has.
int CGame::LoadScenarioVersion() {
  char path[64];
  BuildDataPath(path, sizeof(path), ScenarioNum, "version.dat");
  CDataFileReader reader;
  if (!reader.Open(path)) return 1;
  while (char* keyword = reader.NextKeyword()) {
    if (!strcmp(keyword, "SAVE:")) {
      if (char* word = reader.NextWord()) {
        // The copy is made before the old text is freed, so a failed allocation keeps the previous
        // SaveVersion.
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

// With a key, only lines that start with that keyword, colon included, are handled; a null key
// handles the whole file. A missing file counts as success, and 0 means the inventory order failed
// to load.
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
    // A list that already exists is kept, so the first INVORDER: block wins and a repeated call
    // does not load it again.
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
