// The data-file strip tool: what a stripped file keeps, its refusals, and the
// tool's loop with its values, checks and directory strip.
#include "commands/data_file_strip_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_tool_fixture.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

// Runs the strip tool on small files written into a fresh working directory and compares what it
// leaves on disk and on the console. The first group of tests calls StripTextFile and
// StripTextFileDir directly. The second drives UIDataFileStripTool through queued keys, with
// DFStrip.cfg supplying the source and destination directories. Printed lines pile up between
// calls, so tests that run several cases clear them before each one.
class StripTextFileTest : public FileToolTest {};

TEST_F(StripTextFileTest, KeepsOnlyTheLinesThatAreNotCommentsOrBlank) {
  const struct {
    const char* name;
    std::string in, out;
    int result;
    // Null means the run must print nothing at all.
    const char* message;
  } kCases[] = {
      {"six lines", "#c\n/* open\nplain\n*/ close\nsecond\n\n", "second\n", 1, nullptr},
      {"a mark after blanks", "  #x\nkeep", "  #x\nkeep", 1, nullptr},
      {"carriage returns", "a\r\nb\r\n", "a\nb\n", 1, nullptr},
      {"crlf blank lines and comments", "#c\r\n/*\r\nin\r\n*/\r\nkeep\r\n\r\n\n  #x\r\nlast", "keep\n  #x\nlast", 1,
       nullptr},
      {"runs of line feeds", "a\n\n\n\n\nb\n", "a\nb\n", 1, nullptr},
      {"a close mark outside a block", "*/\nx\n", "x\n", 1, nullptr},
      {"an empty file", "", "", 1, nullptr},
      {"a leading line feed", "\nabc\n", "", 0, "ERROR (StripTextFile): No data read from line"},
      {"a NUL first", std::string("ok\n\0bad\n", 8), "ok\n", 0, "ERROR (StripTextFile): Line length is 0"},
  };
  for (const auto& c : kCases) {
    Write("in.dat", c.in);
    ClearPrintedLines();
    EXPECT_EQ(StripTextFile("in.dat", "out.dat"), c.result) << c.name;
    // The output is compared after refusals too: the NUL case keeps the "ok" line written before
    // the bad one. Read also gives "" for an absent file, so an empty expectation does not prove
    // that out.dat was created.
    EXPECT_EQ(Read("out.dat"), c.out) << c.name;
    if (c.message) {
      EXPECT_TRUE(Has(PrintedLines(), c.message)) << c.name;
    } else {
      EXPECT_TRUE(PrintedLines().empty()) << c.name;
    }
  }
}

TEST_F(StripTextFileTest, KeepsALongLineWhole) {
  // Longer than 65536 characters, so the line cannot fit in one block of the size the next test
  // reckons with. The carriage return after it must go, and the last line must not gain a line
  // feed.
  std::string line(100000, 'x');
  Write("long.dat", "# head\n" + line + "\r\nend");
  ASSERT_EQ(StripTextFile("long.dat", "out.dat"), 1);
  EXPECT_EQ(Read("out.dat"), line + "\nend");
}

// Many short lines over several read blocks, comments and carriage returns
// among them: every kept line comes out whole and in order.
TEST_F(StripTextFileTest, ShortLinesAcrossManyBlocksComeOutInOrder) {
  // The expected text is built beside the input, so each rule below has to add to both or only to
  // the input.
  std::string in, out;
  for (int i = 0; i < 60000; ++i) {
    const std::string text = "k" + std::to_string(i);
    // The order of the branches matters for numbers divisible by both: 77 becomes a comment and is
    // not expected in the output. 11 is written as "k11\r\n\n" and expected as "k11\n".
    if (i % 7 == 0) {
      in += "#" + text + "\n";
    } else if (i % 11 == 0) {
      in += text + "\r\n\n";
      out += text + "\n";
    } else {
      in += text + "\n";
      out += text + "\n";
    }
  }
  // Keeps the test meaningful if the loop is shortened: the input must span more than four blocks
  // of 64 KiB.
  ASSERT_GT(in.size(), 4u * 64 * 1024);
  Write("many.dat", in);
  ASSERT_EQ(StripTextFile("many.dat", "out.dat"), 1);
  EXPECT_EQ(Read("out.dat"), out);
}

TEST_F(StripTextFileTest, NamesTheFileItCannotOpen) {
  // The input is opened before the output is created, so a failed call leaves no out.dat behind.
  EXPECT_EQ(StripTextFile("missing.dat", "out.dat"), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (StripTextFile): Could not open file: missing.dat"));
  EXPECT_FALSE(Exists("out.dat"));
  Write("in.dat", "x\n");
  // Here the input opens and the output cannot, since nodir does not exist; the message then names
  // the output path.
  EXPECT_EQ(StripTextFile("in.dat", "nodir\\out.dat"), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (StripTextFile): Could not open file: nodir\\out.dat"));
}

TEST_F(StripTextFileTest, StripsTheDatFilesOfADirectory) {
  Write("src/a.dat", "#x\na\n");
  Write("src/b.dat", "b\n");
  Write("src/notes.txt", "#keep\n");
  Write("src/c.DAT", "c\n");
  std::filesystem::create_directories("dst");
  // Starts at a value no count can have, so the 2 below must have been stored by the call.
  int count = -1;
  ASSERT_EQ(StripTextFileDir("src", "dst", &count), 1);
  // a.dat and b.dat are counted; notes.txt and c.DAT are not.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Read("dst/a.dat"), "a\n");
  EXPECT_EQ(Read("dst/b.dat"), "b\n");
  EXPECT_FALSE(Exists("dst/notes.txt"));
  EXPECT_FALSE(Exists("dst/c.DAT"));  // the extension is compared as spelt
  EXPECT_TRUE(Has(PrintedLines(), "notes.txt"));
  // The count pointer may be null, at least when the source directory is refused.
  EXPECT_EQ(StripTextFileDir("nowhere", "dst", nullptr), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (StripTextFileDir): Directory does not exist: nowhere"));
}

class StripToolTest : public FileToolTest {};

// The menu in printed order. ShowsItsMenuAndValues compares it line for line, and the next test
// steps back by its length of 8, so a new entry means changing that number as well.
const std::vector<std::string> kMenu = {
    "*** Data File Strip Tool ***", "ESCAPE: Exit",      "RETURN: Strip",          "P: Set path prefix (optional)",
    "D: Set destination dir",       "S: Set source dir", "F: Set file (optional)", "V: Display current values",
};

TEST_F(StripToolTest, ShowsItsMenuAndValues) {
  Write("DFStrip.cfg", "SDIR:  DATA1\nDDIR: stripped\nOTHER: x\n");
  // V shows the values, and Q, which is no command, brings the hint line. The whole list is
  // compared, so ESCAPE must print nothing. The extra blank after "SDIR:" is dropped, the OTHER
  // entry is ignored, and the unset prefix and file get no line.
  std::vector<std::string> lines = Run(UIDataFileStripTool, "VQ{ESC}");
  std::vector<std::string> expected = kMenu;
  for (const char* line :
       {"", "Values:", "SDir: DATA1", "DDir: stripped", "", "(Press command, 'M' for menu, or ESCAPE to exit)"})
    expected.push_back(line);
  EXPECT_EQ(lines, expected);
}

TEST_F(StripToolTest, SetsThePrefixAndFileAndShowsThem) {
  // ENTER ends each typed value. V is not pressed, so the Pref and File lines must come from
  // setting them.
  std::vector<std::string> lines = Run(UIDataFileStripTool, "Pbase/{ENTER}Fa.dat{ENTER}M{ESC}");
  EXPECT_TRUE(Has(lines, "Pref: base/"));
  EXPECT_TRUE(Has(lines, "File: a.dat"));
  EXPECT_EQ(lines[lines.size() - 8], kMenu.front());  // M shows the menu again
}

TEST_F(StripToolTest, StripsADirectoryAfterTheQuestion) {
  Write("DFStrip.cfg", "SDIR: DATA1\nDDIR: stripped\n");
  Write("DATA1/one.dat", "# c\none\n");
  Write("DATA1/two.dat", "two\n");
  Write("DATA1/pic.til", "x");
  std::filesystem::create_directories("stripped");
  // ENTER starts the strip and Y answers the question. A space goes before the closing ESCAPE
  // after a finished or refused run, but not after an N.
  std::vector<std::string> lines = Run(UIDataFileStripTool, "{ENTER}Y {ESC}");
  EXPECT_TRUE(Has(lines, "Source: DATA1"));
  EXPECT_TRUE(Has(lines, "Destination: stripped"));
  EXPECT_TRUE(Has(lines, "Proceed? YES"));
  // one.dat and two.dat make the two; pic.til is passed over.
  EXPECT_TRUE(Has(lines, "Done (2 processed)"));
  EXPECT_EQ(Read("stripped/one.dat"), "one\n");
  EXPECT_FALSE(Exists("stripped/pic.til"));
}

TEST_F(StripToolTest, StripsOneFileAndNoStopsBeforeIt) {
  Write("DFStrip.cfg", "SDIR: DATA1\nDDIR: out\n");
  Write("DATA1/one.dat", "# c\none\n");
  std::filesystem::create_directories("out");
  // The first ENTER ends the file name and the second starts the strip. N returns to the loop with
  // the file still set, so the third ENTER asks about the same file again.
  std::vector<std::string> lines = Run(UIDataFileStripTool, "Fone.dat{ENTER}{ENTER}N{ENTER}Y {ESC}");
  EXPECT_TRUE(Has(lines, "Proceed? NO"));
  EXPECT_TRUE(Has(lines, "Source: DATA1\\one.dat"));
  EXPECT_TRUE(Has(lines, "Done"));
  EXPECT_EQ(Read("out/one.dat"), "one\n");
}

TEST_F(StripToolTest, RefusesMissingPlacesAndTheSamePlace) {
  const struct {
    const char* config;
    const char* keys;
    const char* message;
  } kCases[] = {
      {"SDIR: nothere\nDDIR: out\n", "{ENTER} {ESC}", "ERROR (UIDataFileStripTool): Source does not exist: nothere"},
      {"SDIR: DATA1\nDDIR: nothere\n", "{ENTER} {ESC}",
       "ERROR (UIDataFileStripTool): Destination does not exist: nothere"},
      {"SDIR: DATA1\nDDIR: ./DATA1/\n", "{ENTER} {ESC}",
       "ERROR (UIDataFileStripTool): Source and destination may not be the same"},
      {"SDIR: DATA1\nDDIR: DATA1\n", "Fone.dat{ENTER}{ENTER} {ESC}",
       "ERROR (UIDataFileStripTool): Source and destination may not be the same"},
  };
  Write("DATA1/one.dat", "# c\none\n");
  std::filesystem::create_directories("out");
  for (const auto& c : kCases) {
    // The directories come from the config, so it has to be written before the tool is started.
    // "./DATA1/" and "DATA1" must count as one place despite the spelling.
    Write("DFStrip.cfg", c.config);
    ClearPrintedLines();
    std::vector<std::string> lines = Run(UIDataFileStripTool, c.keys);
    EXPECT_TRUE(Has(lines, c.message)) << c.config;
    // The places are checked before the question is put.
    EXPECT_FALSE(Has(lines, "Proceed?")) << c.config;
  }
  // The comment line is still there, so the same-place runs did not write over their own source.
  EXPECT_EQ(Read("DATA1/one.dat"), "# c\none\n");
}

TEST_F(StripToolTest, RestoresTheAutoPause) {
  // Set before the tool runs; the same value must be read back once ESCAPE has left it.
  SetTDAutoPause(1);
  Run(UIDataFileStripTool, "{ESC}");
  EXPECT_EQ(GetTDAutoPause(), 1);
}

}  // namespace
