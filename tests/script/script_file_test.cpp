// The script loader: the file format, its comment forms and limits, both
// kinds of include, a script inside another file, and every loader error.
#include "script/script_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/files/file_utils.h"
#include "framework/text/field_readers.h"
#include "script/script_words.h"
#include "script_fixture.h"

namespace {

// What one filled slot must hold. The ID has 16 bits, so a script's 65536 is expected as 0 and its
// -5 as 65531.
struct Line {
  uint16_t id;
  uint16_t code;
  std::vector<std::string> args;
};

// One load of script1.dat and its outcome. When loads is false the messages are still compared,
// but lines and slots are not looked at.
struct LoadCase {
  const char* what;
  std::string text;                          // DATA1\script1.dat
  std::map<std::string, std::string> files;  // more files of DATA1
  bool loads;
  // Compared as a whole list, so an empty one demands silence. Several failing cases, such as the
  // one with no header, print nothing at all.
  std::vector<std::string> messages;  // exactly what is printed
  std::vector<Line> lines;            // the filled slots, in order
  // -1 marks "not checked" because 0 is a real size: "SCRIPT: 0" loads with no slots. The size may
  // be larger than the number of filled lines.
  int slots = -1;                     // the slot count when it loads (-1: not checked)
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each word brings its own leading blank, so the result can follow a command word directly:
// Args(2) gives " a1 a2".
std::string Args(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += " a" + std::to_string(i);
  return out;
}

// Numbered as in Args, so ArgList(256) is what must remain of Args(257) once a257 is dropped.
std::vector<std::string> ArgList(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("a" + std::to_string(i));
  return out;
}

// The two lengths stand on either side of the limit: 4095 characters load, one more is an error.
const std::string kTooLong(4096, 'x');
const std::string kLongest(4095, 'x');

// The number after SCRIPT: is the slot count, and it may stand on a later line. In "SCRIPT:\n10
// NOOP" the 10 is therefore taken as the size, which leaves NOOP without an ID and gives ten empty
// slots. A plain include fills slots of the main script, while a -SCRIPT include adds its own
// size: 1 + 2 gives 3, and 3 + 65533 would be 65536, one past the largest size.
std::vector<LoadCase> Cases() {
  return {
      {"four lines in three slots",
       "SCRIPT: 3\n10 NOOP\n20 NOOP\n30 NOOP\n40 NOOP\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Too few lines (3)"},
       {}},
      {"two lines in three slots", "SCRIPT: 3\n10 NOOP\n20 PING\n", {}, true, {}, {{10, 1, {}}, {20, 22, {}}}, 3},
      {"the header after comments and other text",
       "title line\n# SCRIPT: 1\n/*\nSCRIPT: 1\n*/\nSCRIPT:\n\n  2\n10 M a\n",
       {},
       true,
       {},
       {{10, 6, {"a"}}},
       2},
      {"quoted and plain arguments",
       "SCRIPT: 4\n10 Message hello\n20 M \"hello\"\n30 M \"two words\"\n40 M two words\n",
       {},
       true,
       {},
       {{10, 6, {"hello"}}, {20, 6, {"hello"}}, {30, 6, {"two words"}}, {40, 6, {"two", "words"}}}},
      {"a quote spanning lines",
       "SCRIPT: 2\n10 M \"one\n  two\n\nthree\" rest\n20 PING\n",
       {},
       true,
       {},
       {{10, 6, {"one\n  two\n\nthree", "rest"}}, {20, 22, {}}}},
      {"an empty quoted text and a tab inside a plain argument",
       "SCRIPT: 1\n10 M \"\" a\tb \"c\"d\n",
       {},
       true,
       {},
       {{10, 6, {"", "a\tb", "c", "d"}}}},
      {"a tab after the line ID", "SCRIPT: 2\n10\tNOOP\n", {}, false, {}, {}},
      {"a bare line ID", "SCRIPT: 2\n10\n20 NOOP\n", {}, false, {}, {}},
      {"a line ID and blanks", "SCRIPT: 2\n10   \n20 NOOP\n", {}, false, {}, {}},
      {"a line ID at the end of the file", "SCRIPT: 2\n10", {}, false, {}, {}},
      {"comment forms",
       "SCRIPT: 3\n# 5 NOOP\n#5 NOOP\nnote 5 NOOP\n- 5 NOOP\n/*\n10 NOOP\nx */\n*/x\n*/ 11 NOOP\n/*x\n"
       "20 NOOP\n  /* \n30 NOOP\n   */\n40 PING\n",
       {},
       true,
       {},
       {{20, 1, {}}, {40, 22, {}}}},
      {"line IDs: digits before letters, signs, wrap to 16 bits, 0",
       "SCRIPT: 6\n10x NOOP\n+7 NOOP\n-5 NOOP\n65536 NOOP\n0 NOOP\n65535 NOOP\n",
       {},
       true,
       {},
       {{10, 1, {}}, {7, 1, {}}, {65531, 1, {}}, {0, 1, {}}, {0, 1, {}}, {65535, 1, {}}}},
      {"duplicate IDs both load", "SCRIPT: 2\n10 M a\n10 M b\n", {}, true, {}, {{10, 6, {"a"}}, {10, 6, {"b"}}}},
      {"256 arguments kept, the 257th dropped",
       "SCRIPT: 1\n10 Def" + Args(257) + "\n",
       {},
       true,
       {},
       {{10, 20, ArgList(256)}}},
      {"a word that names no command",
       "SCRIPT: 2\n10 NOOP\n20 Noop\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Invalid command \"Noop\""},
       {}},
      {"Test loads", "SCRIPT: 1\n10 Test 1\n", {}, true, {}, {{10, 186, {"1"}}}},
      {"END ends the script", "SCRIPT: 2\n10 NOOP\nEND\n20 Bogus\n", {}, true, {}, {{10, 1, {}}}, 2},
      {"no header", "10 NOOP\n", {}, false, {}, {}},
      {"no buffer size", "SCRIPT:\nten\n10 NOOP\n", {}, false, {}, {}},
      {"the buffer size is the next number of the file", "SCRIPT:\n10 NOOP\n", {}, true, {}, {}, 10},
      {"a negative buffer size", "SCRIPT: -1\n", {}, false, {}, {}},
      {"a buffer size above 65535", "SCRIPT: 65536\n10 NOOP\n", {}, false, {}, {}},
      {"the largest buffer size", "SCRIPT: 65535\n10 NOOP\n", {}, true, {}, {{10, 1, {}}}, 65535},
      {"an empty script", "SCRIPT: 0\n", {}, true, {}, {}, 0},
      {"an argument of 4095 characters", "SCRIPT: 1\n10 M " + kLongest + "\n", {}, true, {}, {{10, 6, {kLongest}}}},
      {"an argument of 4096 characters",
       "SCRIPT: 1\n10 M " + kTooLong + "\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Argument too long (line ID 10)"},
       {}},
      {"a quoted argument of 4096 characters",
       "SCRIPT: 1\n10 M \"" + kTooLong + "\"\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Argument too long (line ID 10)"},
       {}},
      {"a command word of 4096 characters",
       "SCRIPT: 1\n12 " + kTooLong + "\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Command word too long (line ID 12)"},
       {}},
      {"an unclosed quote",
       "SCRIPT: 3\n10 M \"open\n20 NOOP\n30 NOOP\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Unclosed quote (line ID 10)"},
       {}},
      {"an ignored line with a long first word",
       "SCRIPT: 1\n#" + Repeat(kTooLong, 2) + " 5 NOOP\n10 PING\n",
       {},
       true,
       {},
       {{10, 22, {}}}},

      // Includes.
      {"a plain include in place of its line",
       "SCRIPT: 4\n10 M a\nINCLUDE: part.dat\n30 M c\n",
       {{"part.dat", "# shared lines\n20 M b\n21 M b2\nEND\n22 Bogus\n"}},
       true,
       {},
       {{10, 6, {"a"}}, {20, 6, {"b"}}, {21, 6, {"b2"}}, {30, 6, {"c"}}},
       4},
      {"a plain include counts against the main size",
       "SCRIPT: 2\n10 M a\nINCLUDE: part.dat\n",
       {{"part.dat", "20 M b\n21 M b2\n"}},
       false,
       {"ERROR (SCRIPT LOADER): Too few lines (2)"},
       {}},
      {"a plain include ignores a header",
       "SCRIPT: 2\nINCLUDE: part.dat\n",
       {{"part.dat", "SCRIPT: 9\n20 M b\n"}},
       true,
       {},
       {{20, 6, {"b"}}},
       2},
      {"a -SCRIPT include grows the script",
       "SCRIPT: 1\n10 M a\nINCLUDE: part.dat -SCRIPT\n",
       {{"part.dat", "lines for the main script\nSCRIPT: 2\n20 M b\n21 M b2\n"}},
       true,
       {},
       {{10, 6, {"a"}}, {20, 6, {"b"}}, {21, 6, {"b2"}}},
       3},
      {"an include in a subdirectory, another option word ignored",
       "SCRIPT: 2\nINCLUDE: talk\\part.dat -OTHER\n20 M c\n",
       {{"talk/part.dat", "10 M b\n"}},
       true,
       {},
       {{10, 6, {"b"}}, {20, 6, {"c"}}}},
      {"an include from an include",
       "SCRIPT: 3\nINCLUDE: part.dat\n",
       {{"part.dat", "INCLUDE: more.dat\n"}},
       false,
       {"ERROR (SCRIPT LOADER): Cannot include from an include"},
       {}},
      {"an include without a name",
       "SCRIPT: 3\nINCLUDE:   \n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Include filename missing"},
       {}},
      {"an include without a name at the end of the file",
       "SCRIPT: 3\nINCLUDE:",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Include filename missing"},
       {}},
      {"a missing include",
       "SCRIPT: 3\nINCLUDE: none.dat\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Could not open include file DATA1\\none.dat"},
       {}},
      {"an include that climbs out of the data directory",
       "SCRIPT: 3\nINCLUDE: ..\\..\\outside.dat\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Could not open include file DATA1\\..\\..\\outside.dat"},
       {}},
      {"an include by absolute name",
       "SCRIPT: 3\nINCLUDE: /etc/hostname\n",
       {},
       false,
       {"ERROR (SCRIPT LOADER): Could not open include file DATA1\\/etc/hostname"},
       {}},
      {"an include with a drive letter",
       "SCRIPT: 3\nINCLUDE: C:part.dat\n",
       {{"part.dat", "10 NOOP\n"}},
       false,
       {"ERROR (SCRIPT LOADER): Could not open include file DATA1\\C:part.dat"},
       {}},
      {"a -SCRIPT include without its header",
       "SCRIPT: 3\nINCLUDE: part.dat -SCRIPT\n",
       {{"part.dat", "10 NOOP\n"}},
       false,
       {"ERROR (SCRIPT LOADER): SCRIPT command missing in include file DATA1\\part.dat"},
       {}},
      {"a -SCRIPT include of size 0",
       "SCRIPT: 3\nINCLUDE: part.dat -SCRIPT\n",
       {{"part.dat", "SCRIPT: 0\n10 NOOP\n"}},
       false,
       {"ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file DATA1\\part.dat"},
       {}},
      {"a -SCRIPT include without a size",
       "SCRIPT: 3\nINCLUDE: part.dat -SCRIPT\n",
       {{"part.dat", "SCRIPT: many\n10 NOOP\n"}},
       false,
       {"ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file DATA1\\part.dat"},
       {}},
      {"a -SCRIPT include past 65535 slots",
       "SCRIPT: 3\nINCLUDE: part.dat -SCRIPT\n",
       {{"part.dat", "SCRIPT: 65533\n10 NOOP\n"}},
       false,
       {"ERROR (SCRIPT LOADER): Could not increase buffers by 65533 for include file DATA1\\part.dat"},
       {}},
  };
}

class ScriptLoaderTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    PrintIntoMemory();
  }
};

TEST_F(ScriptLoaderTest, TheFormatItsLimitsAndItsErrors) {
  // A file outside the data directory that an include must not reach.
  dir->WriteRaw("outside.dat", "10 NOOP\n");
  for (const LoadCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // The cases share one directory, so a part.dat written for one case stays there until a later
    // case overwrites it. A case about a missing file needs a name that no case writes.
    for (const auto& [name, text] : c.files) dir->Write(name, text);
    // Cleared right before the load, so the list compared below holds the messages of this load
    // alone.
    ClearPrintedLines();
    CLoadedScript* loaded = Load(c.text);
    EXPECT_EQ(Printed(), c.messages);
    // The messages are compared first, so a failing load has its error text checked too. An
    // outcome other than the expected one ends the test here, before the script is used.
    ASSERT_EQ(loaded != nullptr, c.loads);
    if (!loaded) continue;
    if (c.slots >= 0) {
      EXPECT_EQ(loaded->GetSize(), c.slots);
    }
    size_t filled = 0;
    for (int32_t pos = 0; pos < loaded->GetSize(); ++pos) {
      // The cast is not checked at run time; it relies on the loader filling its slots with
      // CScriptCommand records.
      auto* line = static_cast<CScriptCommand*>(loaded->Get(pos));
      if (!line) {
        // An empty slot reports ID 0, but so does a line written with ID 0 or 65536. Only the null
        // from Get tells the two apart.
        EXPECT_EQ(loaded->GetID(pos), 0);
        continue;
      }
      // The position runs ahead of the count as soon as a filled slot follows an empty one: slots
      // 0 and 2 filled would give position 2 against a count of 1.
      ASSERT_EQ(static_cast<size_t>(pos), filled) << "slots are filled in order";
      // Must stop the test, since the next line would otherwise index past the expected lines when
      // the script has too many.
      ASSERT_LT(filled, c.lines.size());
      const Line& want = c.lines[filled++];
      EXPECT_EQ(loaded->GetID(pos), want.id);
      EXPECT_EQ(line->Code, want.code);
      std::vector<std::string> args;
      for (int i = 0; i < line->GetArgCount(); ++i) args.push_back(line->GetArg(i) ? line->GetArg(i) : "<none>");
      EXPECT_EQ(args, want.args);
    }
    // Catches a script with too few lines; the loop itself catches one with too many.
    EXPECT_EQ(filled, c.lines.size());
    FreeScript(loaded);
  }
}

// The END inside the quotes is part of an argument and must not end the script. The one at the
// start of a line does, and the parser must read nothing beyond that word.
TEST_F(ScriptLoaderTest, AScriptInsideAnotherFileLeavesItRightAfterEnd) {
  dir->Write("triggers.dat", "T: 1\nSCRIPT: 2\n10 M \"END of nothing\"\n20 PING\nEND rest of line\nT: 2\n");
  FILE* file = CheckedFOpen("DATA1\\triggers.dat", "r");
  ASSERT_NE(file, nullptr);
  // Leaves the file right behind the header word, where ParseScript expects the size to come next.
  ASSERT_EQ(SeekKeyword(file, "SCRIPT:"), 1);
  // ParseScript does not close the file: the test goes on reading from it and closes it itself.
  CLoadedScript* loaded = ParseScript(file, 1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetID(1), 20);
  // The blank in front of "rest" shows that not even one character after END was consumed.
  const char* rest = ReadRestOfLine(file);
  ASSERT_NE(rest, nullptr);
  EXPECT_STREQ(rest, " rest of line");
  // "T: 1" already lies behind the read position, so this finds "T: 2", the entry after the
  // script.
  EXPECT_EQ(SeekKeyword(file, "T:"), 1);
  fclose(file);
  FreeScript(loaded);
}

TEST_F(ScriptLoaderTest, ScriptsByNumberAndMissingFiles) {
  dir->Write("script7.dat", "SCRIPT: 1\n10 PING\n");
  // The second number picks the file: 7 opens script7.dat. The script it returns has to be freed
  // like any other.
  CLoadedScript* loaded = LoadScriptFileByID(1, 7);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(static_cast<CScriptCommand*>(loaded->Get(0))->Code, 22);
  FreeScript(loaded);
  ClearPrintedLines();
  // There is no script8.dat. A missing file and a null file pointer both give null without a
  // message, so a caller has to test the result itself.
  EXPECT_EQ(LoadScriptFileByID(1, 8), nullptr);
  EXPECT_EQ(LoadScriptFP(nullptr, 1), nullptr);
  EXPECT_EQ(ParseScript(nullptr, 1), nullptr);
  EXPECT_TRUE(Printed().empty());
  FreeScript(nullptr);
}

}  // namespace

// A script freed while runs step it goes when the last of them ends (the
// sanitizer build sees a line read after its free, or one left behind).
TEST_F(ScriptLoaderTest, AScriptFreedUnderARunGoesWhenTheRunEnds) {
  CLoadedScript* loaded = Load("SCRIPT: 1\n10 M \"x\"\nEND\n");
  ASSERT_NE(loaded, nullptr);
  // The first of two runs. While the count is above 0, FreeScript only marks the script, and its
  // lines stay readable.
  BeginScriptRun(loaded);
  {
    // Counts a second run for as long as this block lasts; leaving the block takes the count from
    // 2 back to 1.
    CScriptRunHold inner(loaded);
    FreeScript(loaded);
    FreeScript(loaded);  // a second free while marked changes nothing
    EXPECT_EQ(loaded->RunCount(), 2);
    EXPECT_STREQ(static_cast<CScriptCommand*>(loaded->Get(0))->GetArg(0), "x");
  }
  // The script is marked by now, yet it may still be asked for its count because the outer run
  // holds it. After the next call the pointer must not be used.
  EXPECT_EQ(loaded->RunCount(), 1);
  EndScriptRun(loaded);  // deleted here
  // Both calls accept null and do nothing, so a caller without a script needs no test of its own.
  BeginScriptRun(nullptr);
  EndScriptRun(nullptr);
}
