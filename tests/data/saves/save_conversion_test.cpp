// The conversion of old saves: the command blocks, the rewritten trigger
// saves, and the swap into the current game's directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/saves/save_conversion.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text_console_fixture.h"
#include "platform/win.h"
#include "support/engine_globals.h"
#include "support/host_runner.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

namespace {

namespace fs = std::filesystem;

class SaveConversion : public TextConsoleTest {
 protected:
  void SetUp() override {
    TextConsoleTest::SetUp();
    td = MakeDisplay(80, 25, 200);
    MakeCurrent(td.get());
  }
  testsupport::ScenarioDir dir;
  std::unique_ptr<CTextDisplay> td;
};

// Builds a save with triggers at indexes 0 to 5 and ids 1 to 6. The P lines end in a trigger id:
// for an insert at 3, the ids 2, 3 and 6 lie below, on and above it. The first line ends in CR LF,
// so the test also shows that this ending is kept.
std::string SixTriggers() {
  std::string s = "QUORVELDAN1987 DATA V1\r\n\nTRIGGERS: 6\n";
  for (int i = 0; i < 6; ++i) s += "T: " + std::to_string(i) + " " + std::to_string(i + 1) + " 0\n";
  return s + "REMOVE\n\nPOSITIONS: 20 10\nP: 1 1 2\nP: 2 1 3\nP: 3 1 6\n";
}

// A DEF line gives the number of command lines, the version converted from and the version
// converted to. Asking for version 0 skips the first block and takes the three lines of the
// second, up to the next DEF.
TEST_F(SaveConversion, AnInsertMovesTheLaterTriggersUp) {
  dir.Write("saveconv.dat",
            "QUORVELDAN1987 DATA V1\nDEF: 2 1 2\nVERLSIZE 9\nINSERT 1\n"
            "DEF: 3 0 2\nTYPE TRIG 1\nINSERT 3 1\nTYPE TRIG 2\nDEF: 9 x y\n");
  CVPList* list = LoadSaveConvList("0", 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 3);
  dir.WriteRaw("old/trigsave1.dat", SixTriggers());
  dir.WriteRaw("old/trigsave2.dat", "TRIGGERS: 1\nT: 0 1 1\n");
  dir.WriteRaw("old/pc.dat", "pc");
  ASSERT_EQ(ConvertSave(list, "old", "new", "2"), 1);
  FreeSaveConvList(list);
  // INSERT 3 1 puts a new trigger 3 with value 1 at index 2. The old line T: 2 3 0 becomes T: 3 4
  // 0 and the count goes from 6 to 7. P lines that name trigger 3 or later go up by one, 3 to 4
  // and 6 to 7, while 2 stays.
  EXPECT_EQ(testsupport::ReadFile("new/trigsave1.dat"),
            "QUORVELDAN1987 DATA V1\r\n\nTRIGGERS: 7\nT: 0 1 0\nT: 1 2 0\nT: 2 3 1\nT: 3 4 0\nT: 4 5 0\nT: 5 6 0\n"
            "T: 6 7 0\nREMOVE\n\nPOSITIONS: 20 10\nP: 1 1 2\nP: 2 1 4\nP: 3 1 7\n");
  // The second TYPE has no commands: its file is copied line by line.
  EXPECT_EQ(testsupport::ReadFile("new/trigsave2.dat"), "TRIGGERS: 1\nT: 0 1 1\n");
  EXPECT_EQ(testsupport::ReadFile("new/pc.dat"), "pc");
  EXPECT_EQ(testsupport::ReadFile("new/version.dat"), "QUORVELDAN1987 DATA V1\n\nMAIN: 2\n");
}

// Words are matched whole and in their case, in the command blocks and in
// the trigger saves they rewrite: near misses are no commands and are copied.
TEST_F(SaveConversion, WordsNearAKeywordAreNoCommands) {
  dir.Write("saveconv.dat",
            "QUORVELDAN1987 DATA V1\ndef: 2 1 2\nDEF 2 1 2\nDEF: 2 1 2\n"
            "insert 1\nINSERT: 1\nTYPEX TRIG 1\ntype TRIG 1\nVERLSIZE: 9\nTYPE TRIG 1\nINSERT 1\n");
  CVPList* list = LoadSaveConvList("1", 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2);
  const std::string old =
      "TRIGGERS: 2\ntriggers: 5\nTRIGGERS 5\nT: 0 1 0\nt: 9 9 9\nT 9 9 9\nT:: 9 9 9\nT: 1 2 1\n"
      "POSITIONS: 20 10\np: 9 9 9\nP 9 9 9\nP: 1 1 1\n";
  dir.WriteRaw("old/trigsave1.dat", old);
  ASSERT_EQ(ConvertSave(list, "old", "new", "2"), 1);
  FreeSaveConvList(list);
  // INSERT 1 has no second number, so the new trigger gets the value 0. The near misses keep their
  // places between the lines that were moved.
  EXPECT_EQ(testsupport::ReadFile("new/trigsave1.dat"),
            "TRIGGERS: 3\ntriggers: 5\nTRIGGERS 5\nT: 0 1 0\nT: 1 2 0\nt: 9 9 9\nT 9 9 9\nT:: 9 9 9\nT: 2 3 1\n"
            "POSITIONS: 20 10\np: 9 9 9\nP 9 9 9\nP: 1 1 2\n");
}

// VERLSIZE 10 disagrees with the 12 in the TRIGGERS line, so INSERT 3 is not applied and trigger 3
// keeps its number. ConvertSave still returns 1.
TEST_F(SaveConversion, ASizeMismatchCopiesTheRest) {
  dir.Write("saveconv.dat", "DEF: 3 1 2\nTYPE TRIG 1\nVERLSIZE 10\nINSERT 3\n");
  CVPList* list = LoadSaveConvList("1", 1);
  ASSERT_NE(list, nullptr);
  dir.WriteRaw("old/trigsave1.dat", "TRIGGERS: 12\nT: 2 3 0\nP: 1 1 5\n");
  ASSERT_EQ(ConvertSave(list, "old", "new", "2"), 1);
  FreeSaveConvList(list);
  EXPECT_EQ(testsupport::ReadFile("new/trigsave1.dat"), "TRIGGERS: 12\nT: 2 3 0\nP: 1 1 5\n");
  // Bad blocks.
  struct Case {
    const char* text;
    const char* version;
  };
  // In order: no target version, a version of 16 characters, two commands where one was promised,
  // and a count of zero.
  const Case bad[] = {
      {"DEF: 1 1\n", "1"},
      {"DEF: 1 1234567890123456 2\n", "1"},
      {"DEF: 1 1 2\nINSERT 1\nINSERT 2\n", "1"},
      {"DEF: 0 1 2\nINSERT 1\n", "1"},
      {"DEF: 2 1 2\nINSERT 1\nDEF: 1 3\nINSERT 2\n", "1"},  // a broken block line after the open block
  };
  for (const Case& c : bad) {
    dir.Write("saveconv.dat", c.text);
    EXPECT_EQ(LoadSaveConvList(c.version, 1), nullptr) << c.text;
  }
}

TEST_F(SaveConversion, TheConvertedSaveBecomesTheCurrentOne) {
  // The named save has no version.dat, and the block that starts from version 0 is the one applied
  // to it.
  dir.Write("saveconv.dat", "DEF: 2 0 2\nTYPE TRIG 1\nINSERT 1 0\n");
  dir.WriteRaw("save/named/trigsave1.dat", "TRIGGERS: 1\nT: 0 1 1\n");
  dir.WriteRaw("save/Default1/stale.dat", "old");
  // Files left in the work directory by an earlier run must not reach the converted save, which is
  // why left.dat is looked for afterwards.
  dir.WriteRaw("save/Default1-conv/left.dat", "from before");
  Keys("y");
  EXPECT_EQ(CheckConvertSave("save\\named", "2", 1), 1);
  EXPECT_EQ(testsupport::ReadFile("save/Default1/trigsave1.dat"), "TRIGGERS: 2\nT: 0 1 0\nT: 1 2 1\n");
  EXPECT_FALSE(fs::exists("save/Default1/stale.dat"));
  EXPECT_FALSE(fs::exists("save/Default1/left.dat"));
  EXPECT_FALSE(fs::exists("save/Default1-conv"));
  EXPECT_TRUE(fs::exists("save/named/trigsave1.dat"));
  // Result 2 stands for no directory given and 3 for nothing to convert: there is no current
  // version, or the save already has it.
  EXPECT_EQ(CheckConvertSave(nullptr, "2", 1), 2);
  EXPECT_EQ(CheckConvertSave("save\\Default1", nullptr, 1), 3);
  EXPECT_EQ(CheckConvertSave("save\\Default1", "2", 1), 3);  // versions match
  EXPECT_EQ(ConfirmSaveVersion("save\\Default1", "2"), 1);
}

// A save of another version (or of none) is named in the warning, word for
// word; the answer chooses whether the load is cancelled.
TEST_F(SaveConversion, AnotherVersionIsNamedAndTheAnswerChoosesToCancel) {
  SetCurrentTD(nullptr);  // printed into memory, where no line wraps
  const auto warning = [](const std::string& saved) {
    return "WARNING: This save is version " + saved +
           " but the current save version is 2.  This save may or may not function correctly in this version.  "
           "However, there is an option available to attempt to convert old saves to the current version (an "
           "advanced option in the main menu).";
  };
  dir.WriteRaw("save/Default1/version.dat", "QUORVELDAN1987 DATA V1\n\nMAIN: 1.5\n");
  ClearPrintedLines();
  Keys("y");
  // Yes cancels the load and gives 2; no lets it go on and gives 1.
  EXPECT_EQ(ConfirmSaveVersion("save\\Default1", "2"), 2);
  ASSERT_FALSE(PrintedLines().empty());
  EXPECT_EQ(PrintedLines()[0], warning("1.5"));
  ClearPrintedLines();
  Keys("n");
  EXPECT_EQ(ConfirmSaveVersion("save\\Default1", "2"), 1);
  EXPECT_EQ(PrintedLines()[0], warning("1.5"));
  ClearPrintedLines();
  Keys("n");
  // A directory that does not exist is handled like a save without a version, with the same
  // question.
  EXPECT_EQ(ConfirmSaveVersion("save\\nothing", "2"), 1);
  ASSERT_FALSE(PrintedLines().empty());
  EXPECT_EQ(PrintedLines()[0], warning("[undefined]"));
}

}  // namespace
