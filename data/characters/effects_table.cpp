// The effects table loader: effects.dat read line by line into CGEffect
// records and the powers they carry.
#include "data/characters/effects_table.h"

#include <cstring>
#include <new>

#include "data/characters/effect.h"
#include "data/characters/power.h"
#include "data/decimal_text.h"
#include "data/keyword_tables.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "script/script_file.h"

namespace {

// Turns the text table into a list of effect records, one keyword line at a time. LoadEffectTable
// finds the key of each line and gives it with the rest of the line to a Loader, which keeps the
// list, the current effect and the last power, so the meaning of a line depends on those before
// it. LIST: must come before the first DEF:, which opens an effect; effect lines fill that effect,
// and power lines fill the power made by the latest POWER: line. A line that returns false ends
// the load, and what was read so far is freed.
constexpr int kMaxMultiIDs = 256;

// The next blank-separated word of *p into word (cut to fit); false when none.
bool ScanWord(const char** p, char* word, size_t size) {
  // The caller's pointer moves only when a word is found, so a failed scan leaves it where it was.
  const char* s = *p;
  while (*s == ' ' || *s == '\t' || *s == '\r') ++s;
  if (!*s || *s == '\n') return false;
  size_t n = 0;
  while (*s && *s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') {
    // A long word is cut but still consumed to its end: with a size of 64 the first 63 characters
    // are kept.
    if (n + 1 < size) word[n++] = *s;
    ++s;
  }
  word[n] = '\0';
  *p = s;
  return true;
}

// A double-quoted text after blanks: a new owned copy in *out (null for
// "<NULL>" or an empty text). False when no quoted text begins there.
bool ScanQuoted(const char** p, char** out) {
  *out = nullptr;
  const char* s = *p;
  while (*s == ' ' || *s == '\t') ++s;
  if (*s != '"') return false;
  const char* end = std::strchr(s + 1, '"');
  if (!end) return false;
  // For "abc" the closing quote lies 4 past the opening one, so n is 4 - 1 = 3.
  const size_t n = static_cast<size_t>(end - s - 1);
  *p = end + 1;
  // Success with a null pointer lets a MESSAGE: line clear an earlier message, while a false
  // result leaves that message alone.
  if (n == 0 || (n == 6 && !std::strncmp(s + 1, "<NULL>", 6))) return true;
  *out = new (std::nothrow) char[n + 1];
  if (!*out) return false;
  std::memcpy(*out, s + 1, n);
  (*out)[n] = '\0';
  return true;
}

// Keeps the low 8 bits, so 300 is stored as 44; without a number the target keeps its value.
bool ScanByte(const char** p, uint8_t* value) {
  int v = 0;
  if (!ScanDecimal(p, &v)) return false;
  *value = static_cast<uint8_t>(v);
  return true;
}

// Differs from ScanByte in reading through ScanU16 first; the byte is again the low half of what
// was read.
bool ScanU16Byte(const char** p, uint8_t* value) {
  uint16_t v = 0;
  if (!ScanU16(p, &v)) return false;
  *value = static_cast<uint8_t>(v);
  return true;
}

// Both numbers are read before either is stored, so a line with one number changes neither field.
bool ScanPair(const char** p, uint16_t* a, uint16_t* b) {
  uint16_t x = 0, y = 0;
  if (!ScanU16(p, &x) || !ScanU16(p, &y)) return false;
  *a = x;
  *b = y;
  return true;
}

// The state carried from line to line. effect and power only borrow: they point at records held in
// the list, so code that deletes a record must first clear the pointers aimed at it.
struct Loader {
  CVPList* list = nullptr;
  CGEffect* effect = nullptr;
  // Stays set across DEF: lines until another POWER: line comes or its effect loses it.
  CGPower* power = nullptr;
  uint16_t scenarioNum = 1;

  // Replaces the effect's reference object: what it held is freed as what it
  // was made as, and a power pointer into it is forgotten.
  void ReplaceRef(uint16_t type, void* ref) {
    // The comparison needs the old Type and object, so it comes first. A MULTI: line on the effect
    // that holds the current power clears power here, and later power lines then find none.
    if (power && power == effect->GetPower()) power = nullptr;
    // Frees by the old Type; had the new one been set before, a CGPower could be deleted as a
    // CWORDList.
    effect->FreeRefObject();
    effect->Type = type;
    effect->RefObject = ref;
  }

  // The words of effects.dat: the list, the effect's own lines, then a
  // power's lines (from kSave on), each matched whole and in its case.
  enum class Key {
    // The order of the keys counts: Line picks the effect keys as the range kMessage to kPower and
    // the power keys as kSave and above. A new key must be placed inside its own group.
    kNone,
    kList,
    kDef,
    kMessage,
    kScript,
    kRefID,
    kMulti,
    kTrapMulti,
    kPower,
    kSave,
    kResItem,
    kResRepItem,
    kRIDValue,
    kRIDOwn,
    kDamage,
    kFrequency,
    kTurnRate,
    kDuration,
    kPLevel,
    kFX,
    kRIFX,
    kChance,
    kRange,
    kCheckLOS,
    kIDRange,
    kWParam,
    kRangeFX,
    kSaveType,
    kPMessage,
    kModType,
    kSaveRed,
    kDoInitialFX,
    kDoSave,
    kFlag1,
    kPScript,
  };

  static Key Find(const char* word) {
    // Built on the first lookup and shared by later loads. RID: with a number and the bare RID are
    // two separate words.
    static const KeywordTable<Key> kKeys({{"LIST:", Key::kList},
                                          {"DEF:", Key::kDef},
                                          {"MESSAGE:", Key::kMessage},
                                          {"SCRIPT:", Key::kScript},
                                          {"REFID:", Key::kRefID},
                                          {"MULTI:", Key::kMulti},
                                          {"TRAPMULTI", Key::kTrapMulti},
                                          {"POWER:", Key::kPower},
                                          {"SAVE:", Key::kSave},
                                          {"RESITEM:", Key::kResItem},
                                          {"RESREPITEM:", Key::kResRepItem},
                                          {"RID:", Key::kRIDValue},
                                          {"RID", Key::kRIDOwn},
                                          {"DAMAGE:", Key::kDamage},
                                          {"FREQUENCY:", Key::kFrequency},
                                          {"TURNRATE:", Key::kTurnRate},
                                          {"DURATION:", Key::kDuration},
                                          {"PLEVEL:", Key::kPLevel},
                                          {"FX:", Key::kFX},
                                          {"RIFX:", Key::kRIFX},
                                          {"CHANCE:", Key::kChance},
                                          {"RANGE:", Key::kRange},
                                          {"CHECKLOS", Key::kCheckLOS},
                                          {"IDRANGE:", Key::kIDRange},
                                          {"WPARAM:", Key::kWParam},
                                          {"RANGEFX:", Key::kRangeFX},
                                          {"SAVETYPE:", Key::kSaveType},
                                          {"PMESSAGE:", Key::kPMessage},
                                          {"MODTYPE:", Key::kModType},
                                          {"SAVERED:", Key::kSaveRed},
                                          {"DOINITIALFX", Key::kDoInitialFX},
                                          {"DOSAVE", Key::kDoSave},
                                          {"FLAG1", Key::kFlag1},
                                          {"PSCRIPT:", Key::kPScript}},
                                         Key::kNone);
    return kKeys.Find(word);
  }

  // Returns false when the load fails.
  bool Line(Key key, const char* rest) {
    const char* p = rest ? rest : "";
    if (key == Key::kList) {
      int count = 0;
      // The file holds one list: a second would orphan the effects read so far
      // while the current effect and power still point into them.
      if (list || !ScanDecimal(&p, &count)) return false;
      // Stored in the loader before Init runs, so that LoadEffectTable frees it when Init fails.
      list = new (std::nothrow) CVPList;
      if (!list || !list->Init(count)) return false;
      return true;
    }
    if (key == Key::kDef) {
      uint16_t id = 0;
      char name[64];
      if (!list) return false;
      // A DEF: without both an ID and a type name is passed over, and the lines after it still go
      // to the effect before.
      if (!ScanU16(&p, &id) || !ScanWord(&p, name, sizeof name)) return true;
      // IDs are 1-based positions: a list of 500 takes 1 to 500, while 0 or 501 fails the load.
      if (id < 1 || id > list->GetSize()) return false;
      auto* made = new (std::nothrow) CGEffect;
      if (!made) return false;
      made->Type = static_cast<uint16_t>(GetEffectTypeID(name));
      made->GameID = id;
      // A second DEF: of the same ID takes the place; the record it displaces
      // is freed, and a last power inside it is forgotten.
      auto* old = static_cast<CGEffect*>(list->Get(id));
      if (old) {
        if (power && power == old->GetPower()) power = nullptr;
        if (effect == old) effect = nullptr;
        delete old;
      }
      list->Set(id, made);
      effect = made;
      return true;
    }
    if (key >= Key::kMessage && key <= Key::kPower) return EffectLine(key, p);
    if (key >= Key::kSave) {
      // Without a power only IDRANGE: is tolerated; another power line fails the load.
      if (!power) return key == Key::kIDRange;
      PowerLine(key, p);
    }
    // Unknown words also end here, and their line is ignored.
    return true;
  }

  // Applies a line to the effect of the latest DEF:. It gives false only when there is no effect
  // yet or an allocation fails; a MESSAGE:, SCRIPT:, REFID: or POWER: line without a readable
  // value leaves the effect as it was.
  bool EffectLine(Key key, const char* p) {
    if (!effect) return false;
    switch (key) {
      case Key::kMessage: {
        char* text = nullptr;
        if (ScanQuoted(&p, &text)) {
          delete[] effect->Message;
          effect->Message = text;
        }
        break;
      }
      case Key::kScript: {
        uint16_t v = 0;
        if (ScanU16(&p, &v)) {
          effect->ScriptID = v;
          // REFID: writes the same ScriptID without this mark. Of the two lines the later one
          // decides the number, and the mark stays once set.
          effect->HasScript = 1;
        }
        break;
      }
      case Key::kRefID: {
        uint16_t v = 0;
        if (ScanU16(&p, &v)) effect->ScriptID = v;
        break;
      }
      case Key::kMulti: {
        // At most 256 IDs are taken; further numbers on the line are not read.
        uint16_t ids[kMaxMultiIDs];
        int16_t n = 0;
        uint16_t v = 0;
        while (n < kMaxMultiIDs && ScanU16(&p, &v)) ids[n++] = v;
        auto* words = new (std::nothrow) CWORDList;
        if (!words) return false;
        // One element is allocated even for an empty list, because GetEffectByGID reports a null
        // array as an error, while a count of 0 simply finds nothing.
        words->values = new (std::nothrow) uint16_t[n > 0 ? n : 1];
        if (!words->values) {
          delete words;
          return false;
        }
        std::memcpy(words->values, ids, sizeof(uint16_t) * static_cast<size_t>(n));
        words->count = n;
        ReplaceRef(kEffectMulti, words);
        break;
      }
      case Key::kTrapMulti: effect->Flags |= CGEffect::kTrapMulti; break;
      default: {  // POWER:
        char word[64];
        if (!ScanWord(&p, word, sizeof word)) return true;
        char* name = nullptr;
        // The name is optional: without a quoted text it stays null.
        ScanQuoted(&p, &name);
        auto* made = new (std::nothrow) CGPower;
        if (!made) {
          delete[] name;
          return false;
        }
        made->EffectID = effect->GameID;
        made->PowerType = static_cast<uint16_t>(GetPowerTypeID(word));
        made->Name = name;
        // Frees what the effect held, the power of an earlier POWER: line included, and makes the
        // effect the owner of the new one.
        ReplaceRef(kEffectPower, made);
        power = made;
        break;
      }
    }
    return true;
  }

  // Fills the last power made. A missing number leaves its field as it was, and nothing in here
  // fails the load.
  void PowerLine(Key key, const char* p) {
    CGPower* w = power;
    uint16_t a = 0, b = 0, c = 0;
    char word[64];
    switch (key) {
      case Key::kSave: ScanU16Byte(&p, &w->Save); break;
      case Key::kResItem: ScanPair(&p, &w->ResItem, &w->ResItem2); break;
      case Key::kResRepItem:
        if (ScanU16(&p, &a)) w->ResRepItem = a;
        break;
      case Key::kRIDValue:
        if (ScanU16(&p, &a)) w->RID = a;
        break;
      case Key::kRIDOwn: w->RID = effect ? effect->GameID : w->EffectID; break;
      case Key::kDamage:
        // The three numbers are stored together or not at all.
        if (ScanU16(&p, &a) && ScanU16(&p, &b) && ScanU16(&p, &c)) {
          w->Damage[0] = a;
          w->Damage[1] = b;
          w->Damage[2] = c;
        }
        break;
      case Key::kFrequency: ScanByte(&p, &w->Frequency); break;
      case Key::kTurnRate: ScanByte(&p, &w->TurnRate); break;
      case Key::kDuration:
        if (ScanU16(&p, &a)) w->Duration = a;
        break;
      case Key::kPLevel: ScanByte(&p, &w->PLevel); break;
      case Key::kFX: ScanPair(&p, &w->FX[0], &w->FX[1]); break;
      case Key::kRIFX: ScanPair(&p, &w->RIFX[0], &w->RIFX[1]); break;
      case Key::kChance: ScanU16Byte(&p, &w->Chance); break;
      case Key::kRange:
        if (ScanU16(&p, &a)) w->Range = a;
        break;
      case Key::kCheckLOS: w->CheckLOS = 1; break;
      // IDLow and IDHigh are shared: IDRANGE: and WPARAM: set both, MODTYPE: sets only IDHigh and
      // SAVERED: only IDLow. The later line wins, so their order in the file counts.
      case Key::kIDRange:
      case Key::kWParam: ScanPair(&p, &w->IDLow, &w->IDHigh); break;
      case Key::kRangeFX:
        if (ScanU16(&p, &a)) w->RangeFX = a;
        break;
      case Key::kSaveType:
        if (ScanWord(&p, word, sizeof word)) w->SaveType = static_cast<uint8_t>(GetSaveTypeID(word));
        break;
      case Key::kPMessage: {
        char* text = nullptr;
        if (ScanQuoted(&p, &text)) {
          delete[] w->PMessage;
          w->PMessage = text;
        }
        break;
      }
      case Key::kModType:
        if (ScanWord(&p, word, sizeof word)) w->IDHigh = static_cast<uint16_t>(GetModTypeID(word));
        break;
      case Key::kSaveRed:
        if (ScanU16(&p, &a)) {
          // 99 is the highest reduction taken; from 100 on IDLow keeps its value and the load goes
          // on.
          if (a < 100)
            w->IDLow = a;
          else
            PrintMessage("ERROR (LoadEffectTable): Invalid save reduction %d", a);
        }
        break;
      // The three marks are separate bits: DOINITIALFX and FLAG1 together give 0x01 | 0x04 = 0x05.
      case Key::kDoInitialFX: w->PowerFlags |= 0x01; break;
      case Key::kDoSave: w->PowerFlags |= 0x02; break;
      case Key::kFlag1: w->PowerFlags |= 0x04; break;
      case Key::kPScript:
        // A script ID of 0 loads nothing. A script that cannot be loaded is reported, but the
        // effect table still loads.
        if (ScanU16(&p, &a) && a != 0) {
          CVPIList* script = LoadScriptFileByID(scenarioNum, a);
          if (script)
            w->SetScript(script);
          else
            PrintMessage("ERROR (LoadEffectTable): Could not load external script %d (effect %d)", a, w->EffectID);
        }
        break;
      default: break;
    }
  }
};

}  // namespace

int LoadEffectTable(CVPList** out, const char* path, uint16_t scenarioNum) {
  if (!out) return 0;
  *out = nullptr;
  DebugPrint("Loading effects table");
  CDataFileReader reader;
  if (!path || !reader.Open(path)) {
    DebugPrint("WARNING (LoadEffectTable): Could not open file: %s", path ? path : "");
    return 0;
  }
  Loader loader;
  loader.scenarioNum = scenarioNum;
  bool ok = true;
  while (char* keyword = reader.NextKeyword()) {
    if (!*keyword) continue;
    // The word is looked up before the rest of the line is read over it.
    const Loader::Key key = Loader::Find(keyword);
    const char* rest = reader.RestOfLine();
    if (!loader.Line(key, rest)) {
      ok = false;
      break;
    }
  }
  // A file without a LIST: line fails too; FreeEffectTable accepts the null list.
  if (!ok || !loader.list) {
    FreeEffectTable(loader.list);
    return 0;
  }
  *out = loader.list;
  return 1;
}

// The one scenario number picks both the data file and the place where PSCRIPT: scripts are looked
// up.
int LoadEffectTableDefault(CVPList** list, uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof path, scenarioNum, "effects.dat");
  return LoadEffectTable(list, path, scenarioNum);
}

void FreeEffectTable(CVPList* list) {
  if (!list) return;
  // The raw array counts from 0, so the effect with ID 1 lies at index 0. Deleting a null slot
  // does nothing.
  void** items = list->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    delete static_cast<CGEffect*>(items[i]);
    items[i] = nullptr;
  }
  delete list;
}
