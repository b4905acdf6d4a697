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
#include "framework/text/messages.h"
#include "script/script_file.h"

namespace {

constexpr int kMaxMultiIDs = 256;

// The next blank-separated word of *p into word (cut to fit); false when none.
bool ScanWord(const char** p, char* word, size_t size) {
  const char* s = *p;
  while (*s == ' ' || *s == '\t' || *s == '\r') ++s;
  if (!*s || *s == '\n') return false;
  size_t n = 0;
  while (*s && *s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') {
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
  const size_t n = static_cast<size_t>(end - s - 1);
  *p = end + 1;
  if (n == 0 || (n == 6 && !std::strncmp(s + 1, "<NULL>", 6))) return true;
  *out = new (std::nothrow) char[n + 1];
  if (!*out) return false;
  std::memcpy(*out, s + 1, n);
  (*out)[n] = '\0';
  return true;
}

bool ScanByte(const char** p, uint8_t* value) {
  int v = 0;
  if (!ScanDecimal(p, &v)) return false;
  *value = static_cast<uint8_t>(v);
  return true;
}

bool ScanU16Byte(const char** p, uint8_t* value) {
  uint16_t v = 0;
  if (!ScanU16(p, &v)) return false;
  *value = static_cast<uint8_t>(v);
  return true;
}

bool ScanPair(const char** p, uint16_t* a, uint16_t* b) {
  uint16_t x = 0, y = 0;
  if (!ScanU16(p, &x) || !ScanU16(p, &y)) return false;
  *a = x;
  *b = y;
  return true;
}

struct Loader {
  CVPList* list = nullptr;
  CGEffect* effect = nullptr;
  CGPower* power = nullptr;
  uint16_t scenarioNum = 1;

  // Replaces the effect's reference object: what it held is freed as what it
  // was made as, and a power pointer into it is forgotten.
  void ReplaceRef(uint16_t type, void* ref) {
    if (power && power == effect->GetPower()) power = nullptr;
    effect->FreeRefObject();
    effect->Type = type;
    effect->RefObject = ref;
  }

  // Returns false when the load fails.
  bool Line(const char* key, const char* rest) {
    const char* p = rest ? rest : "";
    if (!std::strcmp(key, "LIST:")) {
      int count = 0;
      // The file holds one list: a second would orphan the effects read so far
      // while the current effect and power still point into them.
      if (list || !ScanDecimal(&p, &count)) return false;
      list = new (std::nothrow) CVPList;
      if (!list || !list->Init(count)) return false;
      return true;
    }
    if (!std::strcmp(key, "DEF:")) {
      uint16_t id = 0;
      char word[64];
      if (!list) return false;
      if (!ScanU16(&p, &id) || !ScanWord(&p, word, sizeof word)) return true;
      if (id < 1 || id > list->GetSize()) return false;
      auto* made = new (std::nothrow) CGEffect;
      if (!made) return false;
      made->Type = static_cast<uint16_t>(GetEffectTypeID(word));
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
    if (!std::strcmp(key, "MESSAGE:") || !std::strcmp(key, "SCRIPT:") || !std::strcmp(key, "REFID:") ||
        !std::strcmp(key, "MULTI:") || !std::strcmp(key, "TRAPMULTI") || !std::strcmp(key, "POWER:"))
      return EffectLine(key, p);
    if (IsPowerKey(key)) {
      if (!power) return !std::strcmp(key, "IDRANGE:");
      PowerLine(key, p);
    }
    return true;
  }

  bool EffectLine(const char* key, const char* p) {
    if (!effect) return false;
    if (!std::strcmp(key, "MESSAGE:")) {
      char* text = nullptr;
      if (ScanQuoted(&p, &text)) {
        delete[] effect->Message;
        effect->Message = text;
      }
    } else if (!std::strcmp(key, "SCRIPT:")) {
      uint16_t v = 0;
      if (ScanU16(&p, &v)) {
        effect->ScriptID = v;
        effect->HasScript = 1;
      }
    } else if (!std::strcmp(key, "REFID:")) {
      uint16_t v = 0;
      if (ScanU16(&p, &v)) effect->ScriptID = v;
    } else if (!std::strcmp(key, "MULTI:")) {
      uint16_t ids[kMaxMultiIDs];
      int16_t n = 0;
      uint16_t v = 0;
      while (n < kMaxMultiIDs && ScanU16(&p, &v)) ids[n++] = v;
      auto* words = new (std::nothrow) CWORDList;
      if (!words) return false;
      words->values = new (std::nothrow) uint16_t[n > 0 ? n : 1];
      if (!words->values) {
        delete words;
        return false;
      }
      std::memcpy(words->values, ids, sizeof(uint16_t) * static_cast<size_t>(n));
      words->count = n;
      ReplaceRef(kEffectMulti, words);
    } else if (!std::strcmp(key, "TRAPMULTI")) {
      effect->Flags |= CGEffect::kTrapMulti;
    } else {  // POWER:
      char word[64];
      if (!ScanWord(&p, word, sizeof word)) return true;
      char* name = nullptr;
      ScanQuoted(&p, &name);
      auto* made = new (std::nothrow) CGPower;
      if (!made) {
        delete[] name;
        return false;
      }
      made->EffectID = effect->GameID;
      made->PowerType = static_cast<uint16_t>(GetPowerTypeID(word));
      made->Name = name;
      ReplaceRef(kEffectPower, made);
      power = made;
    }
    return true;
  }

  static bool IsPowerKey(const char* key) {
    static const char* const kKeys[] = {"SAVE:",      "RESITEM:",  "RESREPITEM:", "RID:",     "RID",         "DAMAGE:",
                                        "FREQUENCY:", "TURNRATE:", "DURATION:",   "PLEVEL:",  "FX:",         "RIFX:",
                                        "CHANCE:",    "RANGE:",    "CHECKLOS",    "IDRANGE:", "WPARAM:",     "RANGEFX:",
                                        "SAVETYPE:",  "PMESSAGE:", "MODTYPE:",    "SAVERED:", "DOINITIALFX", "DOSAVE",
                                        "FLAG1",      "PSCRIPT:"};
    for (const char* k : kKeys)
      if (!std::strcmp(key, k)) return true;
    return false;
  }

  void PowerLine(const char* key, const char* p) {
    CGPower* w = power;
    uint16_t a = 0, b = 0, c = 0;
    char word[64];
    if (!std::strcmp(key, "SAVE:")) {
      ScanU16Byte(&p, &w->Save);
    } else if (!std::strcmp(key, "RESITEM:")) {
      ScanPair(&p, &w->ResItem, &w->ResItem2);
    } else if (!std::strcmp(key, "RESREPITEM:")) {
      if (ScanU16(&p, &a)) w->ResRepItem = a;
    } else if (!std::strcmp(key, "RID:")) {
      if (ScanU16(&p, &a)) w->RID = a;
    } else if (!std::strcmp(key, "RID")) {
      w->RID = effect ? effect->GameID : w->EffectID;
    } else if (!std::strcmp(key, "DAMAGE:")) {
      if (ScanU16(&p, &a) && ScanU16(&p, &b) && ScanU16(&p, &c)) {
        w->Damage[0] = a;
        w->Damage[1] = b;
        w->Damage[2] = c;
      }
    } else if (!std::strcmp(key, "FREQUENCY:")) {
      ScanByte(&p, &w->Frequency);
    } else if (!std::strcmp(key, "TURNRATE:")) {
      ScanByte(&p, &w->TurnRate);
    } else if (!std::strcmp(key, "DURATION:")) {
      if (ScanU16(&p, &a)) w->Duration = a;
    } else if (!std::strcmp(key, "PLEVEL:")) {
      ScanByte(&p, &w->PLevel);
    } else if (!std::strcmp(key, "FX:")) {
      ScanPair(&p, &w->FX[0], &w->FX[1]);
    } else if (!std::strcmp(key, "RIFX:")) {
      ScanPair(&p, &w->RIFX[0], &w->RIFX[1]);
    } else if (!std::strcmp(key, "CHANCE:")) {
      ScanU16Byte(&p, &w->Chance);
    } else if (!std::strcmp(key, "RANGE:")) {
      if (ScanU16(&p, &a)) w->Range = a;
    } else if (!std::strcmp(key, "CHECKLOS")) {
      w->CheckLOS = 1;
    } else if (!std::strcmp(key, "IDRANGE:") || !std::strcmp(key, "WPARAM:")) {
      ScanPair(&p, &w->IDLow, &w->IDHigh);
    } else if (!std::strcmp(key, "RANGEFX:")) {
      if (ScanU16(&p, &a)) w->RangeFX = a;
    } else if (!std::strcmp(key, "SAVETYPE:")) {
      if (ScanWord(&p, word, sizeof word)) w->SaveType = static_cast<uint8_t>(GetSaveTypeID(word));
    } else if (!std::strcmp(key, "PMESSAGE:")) {
      char* text = nullptr;
      if (ScanQuoted(&p, &text)) {
        delete[] w->PMessage;
        w->PMessage = text;
      }
    } else if (!std::strcmp(key, "MODTYPE:")) {
      if (ScanWord(&p, word, sizeof word)) w->IDHigh = static_cast<uint16_t>(GetModTypeID(word));
    } else if (!std::strcmp(key, "SAVERED:")) {
      if (ScanU16(&p, &a)) {
        if (a < 100)
          w->IDLow = a;
        else
          PrintMessage("ERROR (LoadEffectTable): Invalid save reduction %d", a);
      }
    } else if (!std::strcmp(key, "DOINITIALFX")) {
      w->PowerFlags |= 0x01;
    } else if (!std::strcmp(key, "DOSAVE")) {
      w->PowerFlags |= 0x02;
    } else if (!std::strcmp(key, "FLAG1")) {
      w->PowerFlags |= 0x04;
    } else if (!std::strcmp(key, "PSCRIPT:")) {
      if (ScanU16(&p, &a) && a != 0) {
        CVPIList* script = LoadScriptFileByID(scenarioNum, a);
        if (script)
          w->SetScript(script);
        else
          PrintMessage("ERROR (LoadEffectTable): Could not load external script %d (effect %d)", a, w->EffectID);
      }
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
    char key[64];
    std::strncpy(key, keyword, sizeof key - 1);
    key[sizeof key - 1] = '\0';
    const char* rest = reader.RestOfLine();
    if (!loader.Line(key, rest)) {
      ok = false;
      break;
    }
  }
  if (!ok || !loader.list) {
    FreeEffectTable(loader.list);
    return 0;
  }
  *out = loader.list;
  return 1;
}

int LoadEffectTableDefault(CVPList** list, uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof path, scenarioNum, "effects.dat");
  return LoadEffectTable(list, path, scenarioNum);
}

void FreeEffectTable(CVPList* list) {
  if (!list) return;
  void** items = list->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    delete static_cast<CGEffect*>(items[i]);
    items[i] = nullptr;
  }
  delete list;
}
