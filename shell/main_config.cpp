// Reading the engine configuration file main.cfg into the fields of CGameUI.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/decimal_text.h"
#include "framework/data_path.h"
#include "framework/file_utils.h"
#include "framework/messages.h"
#include "framework/text_display.h"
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

// "%d %d": each value is stored only when it was read.
int ScanTwoInts(const std::string& value, int* a, int* b) {
  const char* p = value.c_str();
  if (!ScanDecimal(&p, a)) return 0;
  if (!ScanDecimal(&p, b)) return 1;
  return 2;
}

int ScanTwoFloats(const std::string& value, float* a, float* b) {
  const char* p = value.c_str();
  if (!ScanFloat(&p, a)) return 0;
  if (!ScanFloat(&p, b)) return 1;
  return 2;
}

// "%hd": the low 16 bits of the number, as the standard conversion stores them.
int16_t ToI16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(v))); }

int ScanI16(const char** p, int16_t* out) {
  int v = 0;
  if (!ScanDecimal(p, &v)) return 0;
  *out = ToI16(v);
  return 1;
}

char* CopyText(const std::string& text) {
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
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
  const char* text = value.c_str();
  int a = 0, b = 0;
  float fa = 0.0f, fb = 0.0f;
  if (key == "WINDOW") {
    if (value == "FULL") FullScreen = 1;
    else if (value == "WINDOW") FullScreen = 0;
  } else if (key == "WINDOWSIZE") {
    int n = ScanTwoInts(value, &a, &b);
    if (n >= 1 && a > 0) WindowWidth = a;
    if (n >= 2 && b > 0) WindowHeight = b;
  } else if (key == "RELWINDOWSIZE") {
    int n = ScanTwoFloats(value, &fa, &fb);
    if (n >= 1 && fa > 0.0f) RelWindowW = fa;
    if (n >= 2 && fb > 0.0f) RelWindowH = fb;
  } else if (key == "SCALE") {
    a = DecimalToInt(text);
    if (a > 0) Scale = a;
  } else if (key == "SCALERATIO") {
    int n = ScanTwoFloats(value, &fa, &fb);
    if (n >= 1) ScaleRatioX = fa;
    if (n >= 2) ScaleRatioY = fb;
  } else if (key == "FPSCALE") {
    a = DecimalToInt(text);
    if (a > 0) FPScale = a;
  } else if (key == "VMSCALE") {
    a = DecimalToInt(text);
    if (a > 0) VMScale = a;
  } else if (key == "FONTSIZE") {
    ScanI16(&text, &FontSize);
  } else if (key == "TDNOAUTO") {
    TDAuto = 0;
  } else if (key == "TDPOS") {
    int n = ScanTwoInts(value, &a, &b);
    if (n >= 1) TDPosX = a;
    if (n >= 2) TDPosY = b;
  } else if (key == "TDSIZE") {
    if (ScanI16(&text, &TDColumns)) ScanI16(&text, &TDRows);
  } else if (key == "TDBUFFER") {
    ScanI16(&text, &TDBuffer);
  } else if (key == "FSFONTSIZE") {
    ScanI16(&text, &FSFontSize);
  } else if (key == "FSBUFFER") {
    ScanI16(&text, &FSBuffer);
  } else if (key == "SBFONTSIZE") {
    // A negative scale would wrap to a huge one; like 0 it counts as 1.
    int16_t size = 0;
    if (ScanI16(&text, &size)) SBFontSize = static_cast<uint16_t>(size < 0 ? 0 : size);
  } else if (key == "SBNOAUTO") {
    SBAuto = 0;
  } else if (key == "SBPOS") {
    int n = ScanTwoInts(value, &a, &b);
    if (n >= 1) SBPosX = a;
    if (n >= 2) SBPosY = b;
  } else if (key == "SBSIZE") {
    if (ScanI16(&text, &SBColumns)) ScanI16(&text, &SBRows);
  } else if (key == "SCREENPOS") {
    int n = ScanTwoInts(value, &a, &b);
    if (n >= 1) ScreenPosX = a;
    if (n >= 2) ScreenPosY = b;
  } else if (key == "SCREENPOSREL") {
    int n = ScanTwoFloats(value, &fa, &fb);
    if (n >= 1) ScreenPosRelX = fa;
    if (n >= 2) ScreenPosRelY = fb;
  } else if (key == "SCREENSIZE") {
    // A view needs at least one cell each way; anything else is ignored whole.
    if (ScanTwoInts(value, &a, &b) == 2 && a > 0 && b > 0) {
      ScreenCellsX = a;
      ScreenCellsY = b;
    }
  } else if (key == "FSDRAW") {
    a = DecimalToInt(text);
    if (a >= 0) FSDraw = static_cast<uint8_t>(a != 0);
  } else if (key == "DATASET") {
    a = DecimalToInt(text);
    if (a > 0 && a <= 65535) DataSet = static_cast<uint16_t>(a);
  } else if (key == "TITLE") {
    delete[] Title;
    Title = nullptr;
    if (value != "<NULL>") Title = CopyText(value);
  } else if (key == "TIMER") {
    a = DecimalToInt(text);
    if (a > 0 && a <= 65535) Timer = static_cast<uint16_t>(a);
  } else if (key == "TIMERCOUNTMAX") {
    TimerCountMax = DecimalToInt(text);
  } else if (key == "OHANIMFREQ") {
    a = DecimalToInt(text);
    if (a > 0 && a <= 65535) OHAnimFreq = static_cast<uint16_t>(a);
  } else if (key == "FPANIMFREQ") {
    a = DecimalToInt(text);
    if (a > 0 && a <= 65535) FPAnimFreq = static_cast<uint16_t>(a);
  } else if (key == "VMANIMFREQ") {
    a = DecimalToInt(text);
    if (a > 0 && a <= 65535) VMAnimFreq = static_cast<uint16_t>(a);
  } else if (key == "FONT") {
    if (!FontSpec) {
      FontSpec = new (std::nothrow) TDFontInfo();
      if (!FontSpec) return 0;
    }
    // "\"%[^\"]\" %hu %hu": the face between quotes, then height and weight.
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
          FontSpec->height = static_cast<uint8_t>(height);
          if (ScanU16(&p, &weight)) FontSpec->weight = weight;
        }
      } else if (length == 0) {
        face.clear();
      }
    }
    FontSpec->face = face;
  } else if (key == "FONTGCW") {
    if (FontSpec) FontSpec->flags |= kTDFontBlankWidth;
  } else if (key == "FONTFIXED") {
    if (FontSpec) FontSpec->flags |= kTDFontAcceptAny;
  } else if (key == "INPUTMODE") {
    if (value == "ORIGINAL") SetInputMode(1);
    else if (value == "OVERTYPE") SetInputMode(2);
    else if (value == "INSERT") SetInputMode(3);
  } else if (key == "PDISP") {
    PDispOn = DecimalToInt(text) >= 1 ? 1 : 0;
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
