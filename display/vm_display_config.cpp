// LoadCVMDisplayConfig: the BORDER:, SIZE:, ROFFSET:, SIDE: and ROWS: lines of VConfig.dat.
#include "display/vm_display_config.h"

#include <cstring>
#include <string>

#include "display/mv_display.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/text/keyword_table.h"
#include "framework/text/line_fields.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

// "NONE"; "FRAME" or "TILE" and an ID; or a bare ID (a frame). ID 0 is no border.
bool BorderLine(CMVDisplay* display, CLineFields& f) {
  std::string word;
  if (!f.Word(&word)) return false;
  uint8_t style = 2;
  uint16_t id = 0;
  if (word == "NONE") {
    return display->SetBorder(1, 0) == 1;
  } else if (word == "FRAME" || word == "TILE") {
    style = word == "FRAME" ? 2 : 3;
    if (!f.U16(&id)) return false;
  } else {
    CLineFields number(word.c_str());
    if (!number.U16(&id)) return false;
  }
  return display->SetBorder(id == 0 ? 1 : style, id) == 1;
}

bool PairLine(CLineFields& f, int32_t* a, int32_t* b) { return f.Int(a) && f.Int(b); }

// A size above what the view is made with is refused with its reason, before
// the usual failure line.
bool WithinLimit(const char* key, int32_t value, int32_t limit) {
  if (value <= limit) return true;
  PrintMessage("ERROR (LoadCVMDisplayConfig): %s %d is above the limit of %d", key, value, limit);
  return false;
}

// The words of the view's configuration, matched whole and in their case.
enum class Key { kNone, kBorder, kSize, kRowOffset, kSide, kRows };

bool ConfigLine(CMVDisplay* display, const char* key, CLineFields& f) {
  static const KeywordTable<Key> kKeys({{"BORDER:", Key::kBorder},
                                        {"SIZE:", Key::kSize},
                                        {"ROFFSET:", Key::kRowOffset},
                                        {"SIDE:", Key::kSide},
                                        {"ROWS:", Key::kRows}},
                                       Key::kNone);
  int32_t a = 0, b = 0;
  switch (kKeys.Find(key)) {
    case Key::kBorder: return BorderLine(display, f);
    case Key::kSize:
      return PairLine(f, &a, &b) && WithinLimit(key, a, CMVDisplay::kMaxImageSide) &&
             WithinLimit(key, b, CMVDisplay::kMaxImageSide) && display->SetImageSize(a, b);
    case Key::kRowOffset: return PairLine(f, &a, &b) && display->SetRowOffset(a, b);
    case Key::kSide: return PairLine(f, &a, &b) && display->SetSideStep(a, b);
    case Key::kRows: return f.Int(&a) && WithinLimit(key, a, CMVDisplay::kMaxRows) && display->SetRows(a);
    default: return true;  // an unknown keyword: its line is passed over
  }
}

}  // namespace

int LoadCVMDisplayConfig(CMVDisplay* display, int dataNumber) {
  if (!display || dataNumber == 0) {
    PrintMessage("ERROR (LoadCVMDisplayConfig): Failed");
    return 0;
  }
  char path[1024];
  if (!BuildDataPath(path, sizeof(path), dataNumber, "VConfig.dat")) return 0;
  CDataFileReader reader;
  if (!reader.Open(path)) return 0;
  std::string line;
  while (char* keyword = reader.NextKeyword()) {
    const std::string key(keyword);
    if (!ScanRestOfLineInto(reader.file, &line)) line.clear();
    reader.SkipLine();
    CLineFields f(line.c_str());
    if (!ConfigLine(display, key.c_str(), f)) {
      PrintMessage("ERROR (LoadCVMDisplayConfig): Failed");
      return 0;
    }
  }
  return 1;
}
