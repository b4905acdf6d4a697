// main.cfg: the line pattern, comments, includes, every key and its bad values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "shell/game_ui.h"
#include "support/scenario_dir.h"

namespace {

using testsupport::ScenarioDir;

// googletest builds a new fixture object for each test, so `dir` and `ui` start fresh every time
// and one test's settings cannot reach the next. What does outlive a test is the input mode, which
// is set through a free function and not held in `ui`.
class MainConfigTest : public ::testing::Test {
 protected:
  // The 1024 x 768 screen given here is what the relative window size is worked out against later
  // on. The entry mode goes back to 0 because an INPUTMODE line changes it for the whole process.
  void SetUp() override {
    win::headless::ResetForTest("12:00:00.000", 1024, 768);
    SetInputMode(0);
  }
  void TearDown() override { SetInputMode(0); }
  // Reads `text` as DATA1\main.cfg into a fresh shell.
  int Read(const std::string& text) {
    // A null path makes the shell look for its own default file, so the text has to be written
    // before the read. A second read on the same `ui` starts from the values the first one left,
    // which the font test relies on.
    dir.Write("main.cfg", text);
    return ui.ReadMainCfg(nullptr);
  }
  ScenarioDir dir;
  CGameUI ui;
};

// `check` gets the shell after the read and decides about the fields the row is about. `text` is
// both the content of the file and the label printed when the row fails.
struct KeyCase {
  const char* text;
  std::function<bool(const CGameUI&)> check;
};

TEST_F(MainConfigTest, ReadsEachKeyWithTheLinePattern) {
  // Rows with a bad value come in two forms. One bad line alone shows the default staying, as with
  // DATASET: 0 and 1. A good line before the bad one shows that the earlier value stays and the
  // default does not come back: TIMER: 250 then -5 leaves 250. Pairs differ by key: WINDOWSIZE: 0
  // 700 drops only the width and takes 700, while SCREENSIZE: 7 0 drops both halves and leaves 5
  // and 5. For the 16-bit keys 70000 becomes 70000 - 65536 = 4464.
  const KeyCase cases[] = {
      {"SCALE: 3\n", [](const CGameUI& u) { return u.Scale == 3; }},
      {"SCALE:     4\n", [](const CGameUI& u) { return u.Scale == 4; }},
      // No blank after the colon, another case, a blank before the colon or
      // at the start of the line: the key does not match.
      {"SCALE:3\n", [](const CGameUI& u) { return u.Scale == 1; }},
      {"scale: 3\n", [](const CGameUI& u) { return u.Scale == 1; }},
      {"SCALE : 3\n", [](const CGameUI& u) { return u.Scale == 1; }},
      {" SCALE: 3\n", [](const CGameUI& u) { return u.Scale == 1; }},
      {"SCALE: 2\nSCALE: 5\n", [](const CGameUI& u) { return u.Scale == 5; }},
      {"SCALE: 0\nSCALE: -2\n", [](const CGameUI& u) { return u.Scale == 1; }},
      {"WINDOW: FULL\n", [](const CGameUI& u) { return u.FullScreen == 1; }},
      {"WINDOW:FULL\n", [](const CGameUI& u) { return u.FullScreen == 0; }},
      {"WINDOW: FULL\nWINDOW: WINDOW\n", [](const CGameUI& u) { return u.FullScreen == 0; }},
      {"WINDOW: full\n", [](const CGameUI& u) { return u.FullScreen == 0; }},
      {"WINDOWSIZE: 640 480\n", [](const CGameUI& u) { return u.WindowWidth == 640 && u.WindowHeight == 480; }},
      {"WINDOWSIZE: 0 700\n", [](const CGameUI& u) { return u.WindowWidth == 800 && u.WindowHeight == 700; }},
      {"WINDOWSIZE: 900\n", [](const CGameUI& u) { return u.WindowWidth == 900 && u.WindowHeight == 650; }},
      {"RELWINDOWSIZE: 0.5 -1\n", [](const CGameUI& u) { return u.RelWindowW == 0.5f && u.RelWindowH == 0.0f; }},
      {"SCALERATIO: 0.25 -0.5\n", [](const CGameUI& u) { return u.ScaleRatioX == 0.25f && u.ScaleRatioY == -0.5f; }},
      {"FPSCALE: 3\nVMSCALE: 0\n", [](const CGameUI& u) { return u.FPScale == 3 && u.VMScale == 0; }},
      {"FONTSIZE: 3\nFSFONTSIZE: 1\nSBFONTSIZE: 4\n",
       [](const CGameUI& u) { return u.FontSize == 3 && u.FSFontSize == 1 && u.SBFontSize == 4; }},
      {"FONTSIZE: big\n", [](const CGameUI& u) { return u.FontSize == 2; }},
      {"SBFONTSIZE: -3\n", [](const CGameUI& u) { return u.SBFontSize == 0; }},
      {"TDNOAUTO\n", [](const CGameUI& u) { return u.TDAuto == 0; }},
      {"TDNOAUTO \n", [](const CGameUI& u) { return u.TDAuto == 1; }},
      {"SBNOAUTO\n", [](const CGameUI& u) { return u.SBAuto == 0; }},
      {"TDPOS: 10 -20\n", [](const CGameUI& u) { return u.TDPosX == 10 && u.TDPosY == -20; }},
      {"TDSIZE: 80 30\n", [](const CGameUI& u) { return u.TDColumns == 80 && u.TDRows == 30; }},
      {"TDSIZE: 80\n", [](const CGameUI& u) { return u.TDColumns == 80 && u.TDRows == 25; }},
      // "%hd" keeps the low 16 bits without a range check.
      {"TDBUFFER: 70000\n", [](const CGameUI& u) { return u.TDBuffer == 4464; }},
      {"FSBUFFER: 60\n", [](const CGameUI& u) { return u.FSBuffer == 60; }},
      {"SBPOS: 5 6\nSBSIZE: 12 3\n",
       [](const CGameUI& u) { return u.SBPosX == 5 && u.SBPosY == 6 && u.SBColumns == 12 && u.SBRows == 3; }},
      {"SCREENPOS: 7 8\n", [](const CGameUI& u) { return u.ScreenPosX == 7 && u.ScreenPosY == 8; }},
      {"SCREENPOSREL: 0.5 0\n", [](const CGameUI& u) { return u.ScreenPosRelX == 0.5f && u.ScreenPosRelY == 0.0f; }},
      {"SCREENSIZE: 9 7\n", [](const CGameUI& u) { return u.ScreenCellsX == 9 && u.ScreenCellsY == 7; }},
      {"SCREENSIZE: 7 0\n", [](const CGameUI& u) { return u.ScreenCellsX == 5 && u.ScreenCellsY == 5; }},
      {"SCREENSIZE: -7 4\n", [](const CGameUI& u) { return u.ScreenCellsX == 5 && u.ScreenCellsY == 5; }},
      {"FSDRAW: 1\n", [](const CGameUI& u) { return u.FSDraw == 1; }},
      {"FSDRAW: 1\nFSDRAW: -1\n", [](const CGameUI& u) { return u.FSDraw == 1; }},
      {"DATASET: 4\n", [](const CGameUI& u) { return u.DataSet == 4; }},
      {"DATASET: 0\n", [](const CGameUI& u) { return u.DataSet == 1; }},
      {"TITLE: The Tower of %s and 100%\n",
       [](const CGameUI& u) { return u.Title && std::string(u.Title) == "The Tower of %s and 100%"; }},
      {"TITLE: First\nTITLE: <NULL>\n", [](const CGameUI& u) { return u.Title == nullptr; }},
      {"TIMER: 250\nTIMER: -5\n", [](const CGameUI& u) { return u.Timer == 250; }},
      {"TIMERCOUNTMAX: 7\n", [](const CGameUI& u) { return u.TimerCountMax == 7; }},
      {"TIMERCOUNTMAX: abc\n", [](const CGameUI& u) { return u.TimerCountMax == 0; }},
      {"TIMERCOUNTMAX: -3\n", [](const CGameUI& u) { return u.TimerCountMax == -3; }},
      {"OHANIMFREQ: 2\nFPANIMFREQ: 3\nVMANIMFREQ: 0\n",
       [](const CGameUI& u) { return u.OHAnimFreq == 2 && u.FPAnimFreq == 3 && u.VMAnimFreq == 1; }},
      {"PDISP: 0\n", [](const CGameUI& u) { return u.PDispOn == 0; }},
      {"PDISP: 0\nPDISP: 5\n", [](const CGameUI& u) { return u.PDispOn == 1; }},
      {"PDISP: x\n", [](const CGameUI& u) { return u.PDispOn == 0; }},
      // Numbers at and beyond their limits.
      {"DATASET: 65535\n", [](const CGameUI& u) { return u.DataSet == 65535; }},
      {"DATASET: 7\nDATASET: 65536\n", [](const CGameUI& u) { return u.DataSet == 7; }},
      {"TIMER: 1\nTIMER: 65536\n", [](const CGameUI& u) { return u.Timer == 1; }},
      {"SCALE: 2147483647\n", [](const CGameUI& u) { return u.Scale == 2147483647; }},
      {"SBFONTSIZE: 65535\n", [](const CGameUI& u) { return u.SBFontSize == 0; }},
      // Texts keep their inner blanks; flags read any number.
      {"TITLE:   Two  blanks \n", [](const CGameUI& u) { return u.Title && std::string(u.Title) == "Two  blanks "; }},
      // FSDRAW keeps the number itself, in its byte: 256 is off.
      {"FSDRAW: 7\n", [](const CGameUI& u) { return u.FSDraw == 7; }},
      {"FSDRAW: 1\nFSDRAW: 256\n", [](const CGameUI& u) { return u.FSDraw == 0; }},
      {"FSDRAW: 1\nFSDRAW: 0\n", [](const CGameUI& u) { return u.FSDraw == 0; }},
      {"PDISP: -2\n", [](const CGameUI& u) { return u.PDispOn == 0; }},
      {"SBNOAUTO: 1\n", [](const CGameUI& u) { return u.SBAuto == 0; }},
      // Pairs with one value, values out of range and 16-bit halves.
      {"SCREENPOSREL: 0.25\n", [](const CGameUI& u) { return u.ScreenPosRelX == 0.25f && u.ScreenPosRelY == -1.0f; }},
      {"SCREENSIZE: 9\n", [](const CGameUI& u) { return u.ScreenCellsX == 5 && u.ScreenCellsY == 5; }},
      {"RELWINDOWSIZE: 0 0.5\n", [](const CGameUI& u) { return u.RelWindowW == 0.0f && u.RelWindowH == 0.5f; }},
      {"SCALERATIO: x 2\n", [](const CGameUI& u) { return u.ScaleRatioX == 0.0f && u.ScaleRatioY == 0.0f; }},
      {"SBSIZE: 70000 -1\n", [](const CGameUI& u) { return u.SBColumns == 4464 && u.SBRows == -1; }},
      {"SCREENPOS: -3\n", [](const CGameUI& u) { return u.ScreenPosX == -3 && u.ScreenPosY == 0; }},
      {"UNKNOWN: 3\n\n:\n", [](const CGameUI& u) { return u.Scale == 1 && u.Title == nullptr; }},
      // A line that does not match keeps nothing of the line before it.
      {"WINDOWSIZE: 640 480\nSCALE:7\n", [](const CGameUI& u) { return u.Scale == 1; }},
      {"TITLE: Kept\n:\n\n", [](const CGameUI& u) { return u.Title && std::string(u.Title) == "Kept"; }},
  };
  for (const KeyCase& c : cases) {
    // Each row needs its own shell, since a value read by one row would otherwise pass for the
    // result of the next. The fixture's `ui` takes no part here.
    CGameUI fresh;
    dir.Write("main.cfg", c.text);
    // The read succeeds for every row, the bad values included: an unknown key or a refused number
    // does not make it fail. In these tests a 0 comes only from a file that is missing or an
    // include that is refused.
    EXPECT_EQ(fresh.ReadMainCfg(nullptr), 1) << c.text;
    EXPECT_TRUE(c.check(fresh)) << c.text;
  }
}

// An empty file is a success, unlike a missing one, which returns 0. The defaults listed here are
// also what the rows of the key table fall back to: WINDOWSIZE: 900 leaves the height at this 650.
TEST_F(MainConfigTest, AnEmptyFileKeepsEveryDefault) {
  ASSERT_EQ(Read(""), 1);
  EXPECT_EQ(ui.FullScreen, 0);
  EXPECT_EQ(ui.WindowWidth, 800);
  EXPECT_EQ(ui.WindowHeight, 650);
  EXPECT_EQ(ui.TDPosY, 450);
  EXPECT_EQ(ui.TDBuffer, 100);
  EXPECT_EQ(ui.TDColumns, 64);
  EXPECT_EQ(ui.TDRows, 25);
  EXPECT_EQ(ui.FSColumns, 128);
  EXPECT_EQ(ui.FSRows, 51);
  EXPECT_EQ(ui.FSBuffer, 50);
  EXPECT_EQ(ui.SBColumns, 10);
  EXPECT_EQ(ui.SBRows, 4);
  // -1 stands for a relative position that was not given, because 0 is a value of its own:
  // SCREENPOSREL: 0.5 0 reads 0 for the second half, while SCREENPOSREL: 0.25 leaves it at -1.
  EXPECT_EQ(ui.ScreenPosRelX, -1.0f);
  EXPECT_EQ(ui.ScreenCellsX, 5);
  EXPECT_EQ(ui.Scale, 1);
  EXPECT_EQ(ui.DataSet, 1);
  EXPECT_EQ(ui.Timer, 1000);
  EXPECT_EQ(ui.TimerCountMax, 23);
  // The font has no default object. The pointer stays null until a FONT line is read, so code that
  // uses it has to check first.
  EXPECT_EQ(ui.FontSpec, nullptr);
  EXPECT_EQ(ui.PDispOn, 1);
}

TEST_F(MainConfigTest, CommentsAndBlockComments) {
  ASSERT_EQ(Read("# SCALE: 9\n#SCALE: 8\n/*\nSCALE: 7\nTITLE: hidden\n*/ trailing\n"
                 "SCALE: 6\n*/\nFONTSIZE: 4\n/* not a block start\nTDNOAUTO\n"),
            1);
  // "*/ trailing" is not exactly "*/", so the block runs to the bare "*/".
  EXPECT_EQ(ui.Scale, 1);
  EXPECT_EQ(ui.Title, nullptr);
  EXPECT_EQ(ui.FontSize, 4);
  EXPECT_EQ(ui.TDAuto, 0);
}

// An include is read at the place where it stands, so order decides which value wins: the main
// file sets 2, the included file then sets 4. A SCALE line after the include would win in turn.
TEST_F(MainConfigTest, IncludesReadOneLevelFromTheDataDirectory) {
  dir.Write("more.cfg", "SCALE: 4\nTITLE: From the include\n");
  ASSERT_EQ(Read("SCALE: 2\nINCLUDE: more.cfg\nFONTSIZE: 3\n"), 1);
  EXPECT_EQ(ui.Scale, 4);
  EXPECT_STREQ(ui.Title, "From the include");
  EXPECT_EQ(ui.FontSize, 3);  // reading goes on after the include line
}

// A failed include ends the whole read with 0, but nothing is rolled back. Lines before it keep
// their effect and lines after it are not read, which is why FONTSIZE: 4 never shows up.
TEST_F(MainConfigTest, IncludeFailuresKeepWhatWasReadBefore) {
  dir.Write("inner.cfg", "SCALE: 9\n");
  // An include inside an included file is refused. FONTSIZE: 5 is read first and stays, then the
  // inner INCLUDE fails. Neither SCALE: 8 here nor FONTSIZE: 4 in the main file is reached, so the
  // row expects 5.
  dir.Write("nested.cfg", "FONTSIZE: 5\nINCLUDE: inner.cfg\nSCALE: 8\n");
  dir.WriteRaw("outside.cfg", "SCALE: 7\n");
  struct Case {
    const char* text;
    int16_t fontSize;
  } cases[] = {
      {"FONTSIZE: 3\nINCLUDE: missing.cfg\nFONTSIZE: 4\n", 3},
      {"FONTSIZE: 3\nINCLUDE: nested.cfg\nFONTSIZE: 4\n", 5},
      {"FONTSIZE: 3\nINCLUDE: ..\\..\\outside.cfg\nFONTSIZE: 4\n", 3},
      {"FONTSIZE: 3\nINCLUDE: /etc/hostname\nFONTSIZE: 4\n", 3},
  };
  for (const Case& c : cases) {
    CGameUI fresh;
    dir.Write("main.cfg", c.text);
    EXPECT_EQ(fresh.ReadMainCfg(nullptr), 0) << c.text;
    EXPECT_EQ(fresh.FontSize, c.fontSize) << c.text;
    // The scale is the witness that no line came through from a place it should not: inner.cfg
    // would give 9, the rest of nested.cfg 8 and outside.cfg 7.
    EXPECT_EQ(fresh.Scale, 1) << c.text;
  }
}

// DATASET takes effect at once, for the lines below it in the same file, so its place relative to
// INCLUDE lines matters.
TEST_F(MainConfigTest, DataSetChangesWhereLaterIncludesComeFrom) {
  // WriteRaw takes the path as given, while Write puts the file into DATA1, next to main.cfg. Both
  // directories hold a three.cfg, and the scale tells which one was read: 3 from DATA3, 1 from
  // DATA1.
  dir.WriteRaw("DATA3/three.cfg", "SCALE: 3\n");
  dir.Write("three.cfg", "SCALE: 1\n");
  ASSERT_EQ(Read("DATASET: 3\nINCLUDE: three.cfg\n"), 1);
  EXPECT_EQ(ui.DataSet, 3);
  EXPECT_EQ(ui.Scale, 3);
}

TEST_F(MainConfigTest, MissingFilesFail) {
  // No main.cfg exists at this point, because the fixture writes one only when a test asks for it.
  EXPECT_EQ(ui.ReadMainCfg(nullptr), 0);
  EXPECT_EQ(ui.ReadMainCfg("no\\such.cfg"), 0);
  // The number goes into the directory name without padding. The function is static, so the path
  // can be had without a shell.
  EXPECT_EQ(CGameUI::MainCfgPath(12), "DATA12\\main.cfg");
}

// A path passed in is not put under the data directory. It is looked up from the scenario's root,
// and the backslash form finds the file that was written with a forward slash.
TEST_F(MainConfigTest, AGivenPathIsReadAsItStands) {
  dir.WriteRaw("configs/alt.cfg", "SCALE: 2\n");
  EXPECT_EQ(ui.ReadMainCfg("configs\\alt.cfg"), 1);
  EXPECT_EQ(ui.Scale, 2);
}

// TITLE and TDNOAUTO are the telling lines. A carriage return left on the line would end up in the
// title, and it would spoil the bare key just as the trailing blank does in the key table.
TEST_F(MainConfigTest, CrLfLinesReadAsLf) {
  ASSERT_EQ(Read("SCALE: 3\r\nTITLE: Crlf\r\nWINDOW: FULL\r\nTDNOAUTO\r\n"), 1);
  EXPECT_EQ(ui.Scale, 3);
  EXPECT_STREQ(ui.Title, "Crlf");
  EXPECT_EQ(ui.FullScreen, 1);
  EXPECT_EQ(ui.TDAuto, 0);
}

// Of 600 characters the first 511 are kept and the other 89 are dropped. They must not be taken
// for a line of their own, and SCALE: 2 at the end shows that reading is still in step after both
// long lines.
TEST_F(MainConfigTest, KeysAndValuesAreCutAt511Characters) {
  std::string longTitle(600, 'x');
  std::string longKey(600, 'K');
  ASSERT_EQ(Read("TITLE: " + longTitle + "\n" + longKey + ": 3\nSCALE: 2\n"), 1);
  ASSERT_NE(ui.Title, nullptr);
  EXPECT_EQ(std::string(ui.Title), std::string(511, 'x'));
  EXPECT_EQ(ui.Scale, 2);
}

TEST_F(MainConfigTest, FontSpecAndItsFlags) {
  // The order of the lines matters. FONTGCW sets its flag on an existing font spec, and there is
  // none yet, so it is lost here. In the second file it follows FONT and the blank-width flag
  // appears.
  ASSERT_EQ(Read("FONTGCW\nFONT: \"Courier New\" 12 400\nFONTFIXED\n"), 1);
  ASSERT_NE(ui.FontSpec, nullptr);
  EXPECT_EQ(ui.FontSpec->face, "Courier New");
  EXPECT_EQ(ui.FontSpec->height, 12);
  EXPECT_EQ(ui.FontSpec->weight, 400);
  EXPECT_EQ(ui.FontSpec->flags, kTDFontAcceptAny);  // FONTGCW came before any FONT
  // The pointer is kept to show that a later FONT line fills the same object instead of making
  // another, so a pointer taken earlier still reaches the current font.
  TDFontInfo* first = ui.FontSpec;
  // A second FONT replaces face, height and weight of the same spec; a value
  // without a quoted name leaves an empty face and keeps the numbers.
  dir.Write("main.cfg", "FONT: \"Lucida\" 300 700\nFONTGCW\n");
  ASSERT_EQ(ui.ReadMainCfg(nullptr), 1);
  EXPECT_EQ(ui.FontSpec, first);
  EXPECT_EQ(ui.FontSpec->face, "Lucida");
  // 300 does not fit into a byte: 300 - 256 = 44. The weight has a wider field and keeps 700.
  EXPECT_EQ(ui.FontSpec->height, 44);  // stored as a byte
  EXPECT_EQ(ui.FontSpec->weight, 700);
  EXPECT_EQ(ui.FontSpec->flags, kTDFontAcceptAny | kTDFontBlankWidth);
  dir.Write("main.cfg", "FONT: Courier 9 100\n");
  ASSERT_EQ(ui.ReadMainCfg(nullptr), 1);
  EXPECT_EQ(ui.FontSpec->face, "");
  EXPECT_EQ(ui.FontSpec->height, 44);
  EXPECT_EQ(ui.FontSpec->weight, 700);
}

TEST_F(MainConfigTest, InputModeSetsTheEntryMode) {
  const std::pair<const char*, uint8_t> cases[] = {
      {"INPUTMODE: ORIGINAL\n", 1},
      {"INPUTMODE: OVERTYPE\n", 2},
      {"INPUTMODE: INSERT\n", 3},
      {"INPUTMODE: insert\n", 0},
  };
  for (const auto& c : cases) {
    // Without this the last row would prove nothing: "insert" in small letters matches no mode and
    // leaves the entry mode alone, so it would still be 3 from the row before.
    SetInputMode(0);
    CGameUI fresh;
    dir.Write("main.cfg", c.first);
    ASSERT_EQ(fresh.ReadMainCfg(nullptr), 1);
    EXPECT_EQ(gInputMode, c.second) << c.first;
  }
}

TEST_F(MainConfigTest, RelativeWindowSizeUsesTheScreen) {
  // The read only stores the two fractions; the pixels come from the separate call below. A
  // fraction of 0 leaves its side alone, so the height stays at the 480 from WINDOWSIZE.
  ASSERT_EQ(Read("WINDOWSIZE: 640 480\nRELWINDOWSIZE: 0.5 0\n"), 1);
  EXPECT_EQ(ui.ApplyRelWindowSize(), 1);
  EXPECT_EQ(ui.WindowWidth, 512);  // 1024 x 0.5
  EXPECT_EQ(ui.WindowHeight, 480);
  // With neither fraction set the call still returns 1 and leaves the default window as it was.
  CGameUI unset;
  EXPECT_EQ(unset.ApplyRelWindowSize(), 1);
  EXPECT_EQ(unset.WindowWidth, 800);
  EXPECT_EQ(unset.WindowHeight, 650);
}

TEST_F(MainConfigTest, ResetDisplayConfigRestoresOnlyItsFields) {
  // Each key gets a value other than its default, so a restored field can be told from a kept one:
  // the timer goes from 50 back to 1000, while the counter stays at 9 and does not return to 23.
  ASSERT_EQ(Read("TDNOAUTO\nSBNOAUTO\nSCALE: 3\nOHANIMFREQ: 2\nSCREENPOSREL: 0.5 0.5\nSBPOS: 4 4\n"
                 "SBFONTSIZE: 3\nSCREENPOS: 9 9\nSCREENSIZE: 8 8\nSCALERATIO: 0.5 0.5\nFPSCALE: 2\n"
                 "VMSCALE: 2\nFSDRAW: 1\nTIMER: 50\nTITLE: T\nWINDOWSIZE: 640 480\nTDSIZE: 70 20\n"
                 "SBSIZE: 12 5\nTIMERCOUNTMAX: 9\nFONT: \"F\" 10 0\nPDISP: 0\n"),
            1);
  ui.ResetDisplayConfig();
  CGameUI defaults;
  EXPECT_EQ(ui.TDAuto, 1);
  EXPECT_EQ(ui.SBAuto, 1);
  EXPECT_EQ(ui.Scale, 1);
  EXPECT_EQ(ui.OHAnimFreq, 1);
  EXPECT_EQ(ui.ScreenPosRelX, -1.0f);
  // The sidebar is split by the reset: its position, font size and automatic switch go back to
  // their defaults, but its 12 columns stay.
  EXPECT_EQ(ui.SBPosX, 0);
  EXPECT_EQ(ui.SBFontSize, 2);
  EXPECT_EQ(ui.ScreenPosX, 0);
  EXPECT_EQ(ui.ScreenCellsX, 5);
  EXPECT_EQ(ui.ScaleRatioX, 0.0f);
  EXPECT_EQ(ui.FPScale, 0);
  EXPECT_EQ(ui.VMScale, 0);
  EXPECT_EQ(ui.FSDraw, 0);
  EXPECT_EQ(ui.Timer, 1000);
  EXPECT_EQ(ui.Title, nullptr);
  // Kept: the window, the main display, the sidebar's size, the counter, the font, the roster switch.
  EXPECT_EQ(ui.WindowWidth, 640);
  EXPECT_EQ(ui.TDColumns, 70);
  EXPECT_EQ(ui.SBColumns, 12);
  EXPECT_EQ(ui.TimerCountMax, 9);
  EXPECT_NE(ui.FontSpec, nullptr);
  EXPECT_EQ(ui.PDispOn, 0);
}

}  // namespace
