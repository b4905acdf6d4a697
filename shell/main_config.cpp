// Reading the engine configuration file main.cfg into the fields of CGameUI.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <variant>

#include "data/decimal_text.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "shell/game_ui.h"

namespace {

// Key and value are each cut to this many characters, as the line pattern reads them.
constexpr size_t kMaxField = 511;

// Reads one line without its line end; false at the end of the file.
bool ReadLine(FILE* file, std::string* line) {
  line->clear();
  int c = getc(file);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    line->push_back(static_cast<char>(c));
    c = getc(file);
  }
  return true;
}

// Splits a line the way the pattern "%[^:\n]:%*[ ]%[^\n]" does: the key is
// everything before the first colon (or the whole line), at least one blank
// must follow the colon, and the value is the rest. Both start empty, so a
// line that does not match leaves nothing behind from the line before.
void SplitLine(const std::string& line, std::string* key, std::string* value) {
  key->clear();
  value->clear();
  size_t keyEnd = 0;
  while (keyEnd < line.size() && keyEnd < kMaxField && line[keyEnd] != ':') ++keyEnd;
  key->assign(line, 0, keyEnd);
  if (keyEnd >= line.size() || line[keyEnd] != ':') return;
  size_t pos = keyEnd + 1;
  if (pos >= line.size() || line[pos] != ' ') return;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  value->assign(line, pos, kMaxField);
}

// "%hd": the low 16 bits of the number, as the standard conversion stores them.
int16_t ToI16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(v))); }

char* CopyText(const std::string& text) {
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Where a key's value goes: a field of the record, by its type, or the
// setter of the engine's entry mode.
using Field = std::variant<std::monostate, int32_t CGameUI::*, int16_t CGameUI::*, uint16_t CGameUI::*,
                           uint8_t CGameUI::*, float CGameUI::*, char * CGameUI::*, void (*)(uint8_t)>;

// How a key's value is read.
enum class Kind {
  kNumber,     // one decimal (0 when there is none); stored when within the limits
  kShort,      // "%hd": the low 16 bits of a decimal, raised to the lower limit; nothing without a number
  kFlag,       // a decimal: 1 from 1 on, else 0
  kOff,        // the key alone: the field becomes 0
  kPair,       // "%d %d" or "%f %f" by the fields' type: each value stored when read and within the limits
  kWholePair,  // the same, but both values or neither
  kText,       // the rest of the line, owned; "<NULL>" for none
  kChoice,     // one of the words of a list, each with its value; any other word is ignored
  kFont,       // "\"face\" height weight" into the font spec, made on first use
  kFontFlag,   // a flag bit of the font spec, when there is one
};

struct Choice {
  const char* word;
  uint8_t value;
};

struct ConfigKey {
  const char* key;
  Kind kind;
  Field first{};
  Field second{};
  double low = -HUGE_VAL;  // the limits, both included
  double high = HUGE_VAL;
  const Choice* choices = nullptr;  // kChoice: the words, ended by a null word
  uint8_t bits = 0;                 // kFontFlag: the flag
};

constexpr double kPositive = FLT_TRUE_MIN;  // the lowest float above 0
constexpr double kMaxInt = INT32_MAX;

constexpr Choice kWindowModes[] = {{"FULL", 1}, {"WINDOW", 0}, {nullptr, 0}};
constexpr Choice kInputModes[] = {{"ORIGINAL", 1}, {"OVERTYPE", 2}, {"INSERT", 3}, {nullptr, 0}};

void SetEntryMode(uint8_t mode) { SetInputMode(mode); }

// Every key of main.cfg, in the order a reader meets them in the sample file.
const ConfigKey kConfigKeys[] = {
    {"WINDOW", Kind::kChoice, &CGameUI::FullScreen, {}, 0, 0, kWindowModes},
    {"WINDOWSIZE", Kind::kPair, &CGameUI::WindowWidth, &CGameUI::WindowHeight, 1, kMaxInt},
    {"RELWINDOWSIZE", Kind::kPair, &CGameUI::RelWindowW, &CGameUI::RelWindowH, kPositive},
    {"SCALE", Kind::kNumber, &CGameUI::Scale, {}, 1, kMaxInt},
    {"SCALERATIO", Kind::kPair, &CGameUI::ScaleRatioX, &CGameUI::ScaleRatioY},
    {"FPSCALE", Kind::kNumber, &CGameUI::FPScale, {}, 1, kMaxInt},
    {"VMSCALE", Kind::kNumber, &CGameUI::VMScale, {}, 1, kMaxInt},
    {"FONTSIZE", Kind::kShort, &CGameUI::FontSize},
    {"TDNOAUTO", Kind::kOff, &CGameUI::TDAuto},
    {"TDPOS", Kind::kPair, &CGameUI::TDPosX, &CGameUI::TDPosY},
    {"TDSIZE", Kind::kPair, &CGameUI::TDColumns, &CGameUI::TDRows},
    {"TDBUFFER", Kind::kShort, &CGameUI::TDBuffer},
    {"FSFONTSIZE", Kind::kShort, &CGameUI::FSFontSize},
    {"FSBUFFER", Kind::kShort, &CGameUI::FSBuffer},
    // A negative scale would wrap to a huge one; like 0 it counts as 1.
    {"SBFONTSIZE", Kind::kShort, &CGameUI::SBFontSize, {}, 0},
    {"SBNOAUTO", Kind::kOff, &CGameUI::SBAuto},
    {"SBPOS", Kind::kPair, &CGameUI::SBPosX, &CGameUI::SBPosY},
    {"SBSIZE", Kind::kPair, &CGameUI::SBColumns, &CGameUI::SBRows},
    {"SCREENPOS", Kind::kPair, &CGameUI::ScreenPosX, &CGameUI::ScreenPosY},
    {"SCREENPOSREL", Kind::kPair, &CGameUI::ScreenPosRelX, &CGameUI::ScreenPosRelY},
    // A view needs at least one cell each way; anything else is ignored whole.
    {"SCREENSIZE", Kind::kWholePair, &CGameUI::ScreenCellsX, &CGameUI::ScreenCellsY, 1, kMaxInt},
    {"FSDRAW", Kind::kNumber, &CGameUI::FSDraw, {}, 0},
    {"DATASET", Kind::kNumber, &CGameUI::DataSet, {}, 1, 65535},
    {"TITLE", Kind::kText, &CGameUI::Title},
    {"TIMER", Kind::kNumber, &CGameUI::Timer, {}, 1, 65535},
    {"TIMERCOUNTMAX", Kind::kNumber, &CGameUI::TimerCountMax},
    {"OHANIMFREQ", Kind::kNumber, &CGameUI::OHAnimFreq, {}, 1, 65535},
    {"FPANIMFREQ", Kind::kNumber, &CGameUI::FPAnimFreq, {}, 1, 65535},
    {"VMANIMFREQ", Kind::kNumber, &CGameUI::VMAnimFreq, {}, 1, 65535},
    {"FONT", Kind::kFont},
    {"FONTGCW", Kind::kFontFlag, {}, {}, 0, 0, nullptr, kTDFontBlankWidth},
    {"FONTFIXED", Kind::kFontFlag, {}, {}, 0, 0, nullptr, kTDFontAcceptAny},
    {"INPUTMODE", Kind::kChoice, &SetEntryMode, {}, 0, 0, kInputModes},
    {"PDISP", Kind::kFlag, &CGameUI::PDispOn},
};

const ConfigKey* FindConfigKey(const std::string& key) {
  for (const ConfigKey& entry : kConfigKeys)
    if (key == entry.key) return &entry;
  return nullptr;
}

bool Within(const ConfigKey& entry, double value) { return value >= entry.low && value <= entry.high; }

// Stores a number in a field of any number type: an integer field takes
// the number's low bits, as the standard conversions store them.
template <typename Number>
void Store(CGameUI& ui, const Field& field, Number value) {
  std::visit(
      [&](auto target) {
        using Target = decltype(target);
        if constexpr (std::is_same_v<Target, void (*)(uint8_t)>) {
          target(static_cast<uint8_t>(value));
        } else if constexpr (std::is_same_v<Target, float CGameUI::*>) {
          ui.*target = static_cast<float>(value);
        } else if constexpr (std::is_same_v<Target, int32_t CGameUI::*> || std::is_same_v<Target, int16_t CGameUI::*> ||
                             std::is_same_v<Target, uint16_t CGameUI::*> ||
                             std::is_same_v<Target, uint8_t CGameUI::*>) {
          using Value = std::remove_reference_t<decltype(ui.*target)>;
          ui.*target = static_cast<Value>(static_cast<uint32_t>(static_cast<int64_t>(value)));
        }
      },
      field);
}

// The two numbers of a pair in the type of its fields, each stored when it
// was read (and, for a whole pair, only both).
template <typename Number>
void ApplyPair(CGameUI& ui, const ConfigKey& entry, const char* text) {
  Number a{}, b{};
  int read = 0;
  if constexpr (std::is_same_v<Number, float>) {
    if (ScanFloat(&text, &a)) read = ScanFloat(&text, &b) ? 2 : 1;
  } else {
    if (ScanDecimal(&text, &a)) read = ScanDecimal(&text, &b) ? 2 : 1;
  }
  if (entry.kind == Kind::kWholePair) {
    if (read == 2 && Within(entry, a) && Within(entry, b)) {
      Store(ui, entry.first, a);
      Store(ui, entry.second, b);
    }
    return;
  }
  if (read >= 1 && Within(entry, a)) Store(ui, entry.first, a);
  if (read >= 2 && Within(entry, b)) Store(ui, entry.second, b);
}

// FONT: the face between quotes, then its height and weight.
void ApplyFont(TDFontInfo* font, const char* text) {
  std::string face;
  const char* p = text;
  if (*p == '"') {
    const char* end = std::strchr(p + 1, '"');
    size_t length = end ? static_cast<size_t>(end - (p + 1)) : std::strlen(p + 1);
    face.assign(p + 1, length);
    if (end && length > 0) {
      p = end + 1;
      uint16_t height = 0, weight = 0;
      if (ScanU16(&p, &height)) {
        font->height = static_cast<uint8_t>(height);
        if (ScanU16(&p, &weight)) font->weight = weight;
      }
    } else if (length == 0) {
      face.clear();
    }
  }
  font->face = face;
}

}  // namespace

std::string CGameUI::MainCfgPath(uint16_t dataSet) {
  char path[64];
  snprintf(path, sizeof(path), "DATA%u\\main.cfg", static_cast<unsigned>(dataSet));
  return path;
}

int CGameUI::ReadMainCfg(const char* path) {
  std::string mainPath = path ? std::string(path) : MainCfgPath(DataSet);
  FILE* outer = CheckedFOpen(mainPath.c_str(), "r");
  if (!outer) return 0;
  FILE* include = nullptr;
  bool inBlockComment = false;
  std::string line, key, value;
  for (;;) {
    FILE* current = include ? include : outer;
    if (!ReadLine(current, &line)) {
      fclose(current);
      if (!include) return 1;
      include = nullptr;
      continue;
    }
    SplitLine(line, &key, &value);
    if (inBlockComment) {
      if (key == "*/") inBlockComment = false;
      continue;
    }
    if (!key.empty() && key[0] == '#') continue;
    if (key == "/*") {
      inBlockComment = true;
      continue;
    }
    if (key == "INCLUDE") {
      // One level only; the name is resolved inside the data set's directory.
      char includePath[1024];
      FILE* opened = nullptr;
      if (!include && BuildDataPath(includePath, sizeof(includePath), DataSet, value.c_str()))
        opened = CheckedFOpen(includePath, "r");
      if (!opened) {
        if (include) fclose(include);
        fclose(outer);
        return 0;
      }
      include = opened;
      continue;
    }
    if (!ApplyConfigKey(key, value)) {
      if (include) fclose(include);
      fclose(outer);
      return 0;
    }
  }
}

// One key of the table; 0 only when the font spec cannot be allocated.
int CGameUI::ApplyConfigKey(const std::string& key, const std::string& value) {
  const ConfigKey* entry = FindConfigKey(key);
  if (!entry) return 1;
  const char* text = value.c_str();
  switch (entry->kind) {
    case Kind::kNumber: {
      const int number = DecimalToInt(text);
      if (Within(*entry, number)) Store(*this, entry->first, number);
      break;
    }
    case Kind::kShort: {
      int number = 0;
      if (!ScanDecimal(&text, &number)) break;
      const int16_t low = ToI16(number);
      Store(*this, entry->first, low < entry->low ? static_cast<int>(entry->low) : low);
      break;
    }
    case Kind::kFlag: {
      Store(*this, entry->first, DecimalToInt(text) >= 1 ? 1 : 0);
      break;
    }
    case Kind::kOff: Store(*this, entry->first, 0); break;
    case Kind::kPair:
    case Kind::kWholePair:
      if (std::holds_alternative<float CGameUI::*>(entry->first))
        ApplyPair<float>(*this, *entry, text);
      else
        ApplyPair<int>(*this, *entry, text);
      break;
    case Kind::kText: {
      char* CGameUI::*field = std::get<char * CGameUI::*>(entry->first);
      delete[](this->*field);
      this->*field = value != "<NULL>" ? CopyText(value) : nullptr;
      break;
    }
    case Kind::kChoice:
      for (const Choice* choice = entry->choices; choice->word; ++choice)
        if (value == choice->word) {
          Store(*this, entry->first, choice->value);
          break;
        }
      break;
    case Kind::kFont:
      if (!FontSpec) {
        FontSpec = new (std::nothrow) TDFontInfo();
        if (!FontSpec) return 0;
      }
      ApplyFont(FontSpec, text);
      break;
    case Kind::kFontFlag:
      if (FontSpec) FontSpec->flags |= entry->bits;
      break;
  }
  return 1;
}

int CGameUI::ApplyRelWindowSize() {
  if (RelWindowW == 0.0f && RelWindowH == 0.0f) return 1;
  int screenW = 0, screenH = 0;
  AGetScreenSize(&screenW, &screenH);
  // A fraction so large that the product leaves the range of int is ignored.
  auto apply = [](float fraction, int screen, int32_t* size) {
    if (fraction == 0.0f) return;
    double product = std::trunc(static_cast<double>(screen) * fraction);
    if (product >= 1.0 && product <= 2147483647.0) *size = static_cast<int32_t>(product);
  };
  apply(RelWindowW, screenW, &WindowWidth);
  apply(RelWindowH, screenH, &WindowHeight);
  return 1;
}

void CGameUI::ResetDisplayConfig() {
  TDAuto = 1;
  SBAuto = 1;
  Scale = 1;
  OHAnimFreq = FPAnimFreq = VMAnimFreq = 1;
  ScreenPosRelX = ScreenPosRelY = -1.0f;
  SBPosX = SBPosY = 0;
  SBFontSize = 2;
  ScreenPosX = ScreenPosY = 0;
  ScreenCellsX = ScreenCellsY = 5;
  ScaleRatioX = ScaleRatioY = 0.0f;
  FPScale = VMScale = 0;
  FSDraw = 0;
  Timer = 1000;
  delete[] Title;
  Title = nullptr;
}
