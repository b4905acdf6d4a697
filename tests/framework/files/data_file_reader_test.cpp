// CDataFileReader: keywords and comments, words, numbers, lists and includes, with LF and CRLF files alike.
#include "framework/files/data_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/file_test_fixture.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"

namespace {

// Feeds short texts to CDataFileReader and checks what its calls return and where they leave the
// stream. Keywords are looked for across lines, past comments and blocks, while words and the rest
// of a line stop at the line break, so callers take a keyword, read its line and then call
// SkipLine. The reader shares its open file with stdio calls, so its position has to stay exact
// between calls. Most checks run through ForBothLineEnds; the last test compares random call
// sequences with ReferenceReader, which is built on stdio alone.
class DataFileReader : public FileTest {
 protected:
  // Runs the check on the text as written and on its CRLF copy: the reader
  // must not see a difference.
  void ForBothLineEnds(const std::string& text, const std::function<void(CDataFileReader&)>& check) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(crlf ? "CRLF" : "LF");
      Write("fixture.dat", crlf ? CRLF(text) : text);
      // The second pass would otherwise still see the messages of the first, and some checks
      // compare the whole list.
      ClearPrintedLines();
      CDataFileReader reader;
      // The file was written in lower case, so each open also relies on names being found
      // regardless of case. A failed ASSERT returns here and keeps the check from running on a
      // reader without a file.
      ASSERT_EQ(reader.Open("FIXTURE.DAT"), 1);
      check(reader);
    }
  }
};

// Every keyword up to null; "<null>" is never a keyword, so it marks the end.
std::vector<std::string> Keywords(CDataFileReader& reader, bool skipLines) {
  std::vector<std::string> words;
  // The bound ends the loop even if the reader never returns null.
  for (int guard = 0; guard < 100; ++guard) {
    const char* word = reader.NextKeyword();
    if (!word) break;
    // Copied at once, because the word lies in the reader's own buffer, which later calls reuse.
    words.push_back(word);
    if (skipLines) reader.SkipLine();
  }
  return words;
}

TEST_F(DataFileReader, KeywordsPassOverHeadersCommentsAndBlocks) {
  // A text and the keywords expected from it. With skipLines the rest of each line is dropped
  // after its keyword; without it, each word of the line comes back as a keyword.
  struct Case {
    const char* what;
    const char* text;
    bool skipLines;
    std::vector<std::string> keywords;
  };
  // A trailing "" appears when the text ends in a line break: the end is noticed only by trying to
  // read on, so one empty keyword comes before null. In "A: 1\n#LIST: 3\nB: 2" the skip after B:
  // already runs into the end, and null follows directly.
  const Case cases[] = {
      {"only header, comments and blank lines",
       "QUORVELDAN1987 DATA V1\n# comment\n\n   \n/* block\nstill\n*/ end\n",
       true,
       {""}},
      {"no line break at the end", "QUORVELDAN1987 DATA V1\n# comment", true, {}},
      {"a commented list line", "A: 1\n#LIST: 3\nB: 2", true, {"A:", "B:"}},
      {"a word that only begins with /*", "/*x\nK\n", true, {"/*x", "K", ""}},
      {"a block opened by a line ending in */", "/* a */\nHIDDEN\n*/\nSHOWN\n", true, {"SHOWN", ""}},
      {"*/ ends a block only as the first word", "/*\nX */\nY\n*/ tail\nZ\n", true, {"Z", ""}},
      {"header lines anywhere", "A\n QUORVELDAN1987 junk\nB\n", true, {"A", "B", ""}},
      {"keywords are not tied to line starts", "A 1 2\nB\n", false, {"A", "1", "2", "B", ""}},
      {"hash words", "#A\n#\n  #x y\nB", true, {"B"}},
      {"an empty file", "", true, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForBothLineEnds(c.text, [&](CDataFileReader& reader) {
      EXPECT_EQ(Keywords(reader, c.skipLines), c.keywords);
      EXPECT_NE(reader.IsEOF(), 0);
      // Asking again past the end keeps giving null.
      EXPECT_EQ(reader.NextKeyword(), nullptr);
    });
  }
}

TEST_F(DataFileReader, OverLongKeywordsAndLinesAreCutNotOverrun) {
  // Both lengths exceed the reader's limits of 511 characters for a keyword and 4095 for the rest
  // of a line.
  std::string text = std::string(600, 'K') + " tail\nKEY: " + std::string(5000, 'v') + "\nNEXT 7\n";
  ForBothLineEnds(text, [](CDataFileReader& reader) {
    ASSERT_NE(reader.NextKeyword(), nullptr);
    EXPECT_EQ(std::string(reader.wordBuffer), std::string(511, 'K'));
    // Drops the 89 K's that did not fit, along with " tail"; without the skip they would come back
    // as the next keyword.
    reader.SkipLine();
    ASSERT_STREQ(reader.NextKeyword(), "KEY:");
    const char* rest = reader.RestOfLine();
    ASSERT_NE(rest, nullptr);
    // The blank after the colon counts towards the 4095 characters, which leaves room for 4094 of
    // the v's.
    EXPECT_EQ(std::string(rest), " " + std::string(4094, 'v'));
    reader.SkipLine();
    ASSERT_STREQ(reader.NextKeyword(), "NEXT");
    int32_t value = 0;
    EXPECT_EQ(reader.ReadInt(&value), 1);
    EXPECT_EQ(value, 7);
  });
}

TEST_F(DataFileReader, RestOfLineAndWordsStayOnTheirLine) {
  ForBothLineEnds("KEY: value one\nEMPTY:\nW:  a b\nS:  x y\nT:a\n", [](CDataFileReader& reader) {
    ASSERT_STREQ(reader.NextKeyword(), "KEY:");
    EXPECT_STREQ(reader.RestOfLine(), " value one");
    reader.SkipLine();
    ASSERT_STREQ(reader.NextKeyword(), "EMPTY:");
    // Nothing left on the line gives null, not an empty string. This holds for the CRLF copy as
    // well, so the CR is not taken for text.
    EXPECT_EQ(reader.RestOfLine(), nullptr);
    EXPECT_EQ(reader.NextWord(), nullptr);
    reader.SkipLine();
    ASSERT_STREQ(reader.NextKeyword(), "W:");
    EXPECT_STREQ(reader.NextWord(), "a");
    EXPECT_STREQ(reader.NextWord(), "b");
    // A word is not looked for on the next line; the line break stays unread until SkipLine takes
    // it.
    EXPECT_EQ(reader.NextWord(), nullptr);
    reader.SkipLine();
    ASSERT_STREQ(reader.NextKeyword(), "S:");
    EXPECT_STREQ(reader.NextWordSkipBlanks(), "x");
    EXPECT_STREQ(reader.NextWordSkipBlanks(), "y");
    EXPECT_EQ(reader.NextWordSkipBlanks(), nullptr);
    reader.SkipLine();
    // Only blanks and line breaks end a keyword here, so a colon with text right behind it does
    // not split it.
    ASSERT_STREQ(reader.NextKeyword(), "T:a");
    EXPECT_EQ(reader.NextWord(), nullptr);
  });
}

TEST_F(DataFileReader, NumbersConvertAsTheirFormatsDo) {
  ForBothLineEnds("N: 300 -1 70000 99999999999 -99999999999 +5 abc\nM:\n\n   42\n", [](CDataFileReader& reader) {
    ASSERT_STREQ(reader.NextKeyword(), "N:");
    uint8_t byte = 0;
    EXPECT_EQ(reader.ReadU8(&byte), 1);
    // 300 keeps its low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(byte, 44);
    uint16_t u16 = 0;
    EXPECT_EQ(reader.ReadU16(&u16), 1);
    // -1 is accepted for an unsigned target and becomes 65535, its low 16 bits.
    EXPECT_EQ(u16, 65535);
    int16_t s16 = 0;
    EXPECT_EQ(reader.ReadS16(&s16), 1);
    // 70000 - 65536 = 4464. The narrow types wrap, while the 32-bit reads below stop at their
    // limits.
    EXPECT_EQ(s16, 4464);
    int32_t i32 = 0;
    EXPECT_EQ(reader.ReadInt(&i32), 1);
    EXPECT_EQ(i32, 2147483647);
    EXPECT_EQ(reader.ReadInt(&i32), 1);
    EXPECT_EQ(i32, -2147483647 - 1);
    EXPECT_EQ(reader.ReadU8(), 1);  // +5, only consumed
    // A failed conversion leaves the target and the word alone.
    i32 = 17;
    EXPECT_EQ(reader.ReadInt(&i32), 0);
    EXPECT_EQ(i32, 17);
    // The failed read has already consumed the blank before "abc". NextWord needs a blank to start
    // from, so the form that does without one is used.
    EXPECT_STREQ(reader.NextWordSkipBlanks(), "abc");
    reader.SkipLine();
    ASSERT_STREQ(reader.NextKeyword(), "M:");
    EXPECT_EQ(reader.ReadInt(&i32), 1);  // line breaks before a number are skipped
    EXPECT_EQ(i32, 42);
    EXPECT_EQ(reader.ReadInt(&i32), 0);
    EXPECT_EQ(i32, 42);
  });
}

TEST_F(DataFileReader, ListCountsAreFoundPastCommentsAndBlocks) {
  ForBothLineEnds("X\n#LIST: 3\n/*\nLIST: 4\n*/\nLIST: 5\n", [](CDataFileReader& reader) {
    // With 0 the reader searches for a "LIST:" keyword and reads the count after it; with 1, as
    // further down, it reads the count right where it stands.
    CVPList* list = reader.ReadVPList(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), 5);
    // The returned list belongs to the caller. Its size is the count that was read, although no
    // elements have been read yet.
    delete list;
    EXPECT_EQ(reader.ReadVPList(0), nullptr);  // no further "LIST:"
  });
  ForBothLineEnds("LIST: 3\n", [](CDataFileReader& reader) {
    CVPIList* list = reader.ReadVPIList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), 3);
    EXPECT_EQ(list->GetReserved(), 0);
    delete list;
  });
  ForBothLineEnds("  7 rest\n", [](CDataFileReader& reader) {
    CVPList* list = reader.ReadVPList(1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), 7);
    delete list;
  });
}

TEST_F(DataFileReader, RefusedListCounts) {
  // A count that is too large, negative, not a number or cut off, and a keyword that merely
  // contains "LIST:".
  const char* texts[] = {"LIST: 70000\n", "LIST: -1\n", "LIST: x\n", "LIST:", "NOLIST: 3\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ForBothLineEnds(text, [](CDataFileReader& reader) { EXPECT_EQ(reader.ReadVPList(0), nullptr); });
    ForBothLineEnds(text, [](CDataFileReader& reader) { EXPECT_EQ(reader.ReadVPIList(), nullptr); });
    ForBothLineEnds(text, [](CDataFileReader& reader) {
      CVPList list;
      EXPECT_EQ(reader.ReadListSize(&list), 0);
    });
    ForBothLineEnds(text, [](CDataFileReader& reader) {
      CVPList list;
      ASSERT_EQ(list.Init(2), 1);
      // The optional form reports success even without a usable count, and must not grow the list
      // beyond the 2 it was given.
      EXPECT_EQ(reader.ReadListSizeOpt(&list), 1);
      EXPECT_LE(list.GetSize(), 2);
    });
  }
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(DataFileReader, ListSizing) {
  ForBothLineEnds("HEAD\nLIST: 4\nLIST: 6\n", [](CDataFileReader& reader) {
    CVPList list;
    EXPECT_EQ(reader.ReadListSizeOpt(&list), 1);
    EXPECT_EQ(list.GetSize(), 4);
    // The search goes on behind the first list, so a second call finds the next count.
    EXPECT_EQ(reader.ReadListSize(&list), 1);
    EXPECT_EQ(list.GetSize(), 6);
    // No "LIST:" is left in the text by now, so success shows that a null list does not depend on
    // finding one.
    EXPECT_EQ(reader.ReadListSize(nullptr), 1);
    EXPECT_EQ(reader.ReadListSizeOpt(nullptr), 1);
  });
}

TEST_F(DataFileReader, OneLevelOfInclude) {
  Write("inner.dat", CRLF("I1\nINCLUDE2 other.dat\nI2\n"));
  ForBothLineEnds("O1\nINC inner.dat\nO2\n", [this](CDataFileReader& reader) {
    std::vector<std::string> words;
    while (const char* word = reader.NextKeyword()) {
      // The keyword is still needed after NextWord and SkipLine, so it is copied out of the
      // reader's buffer first.
      std::string keyword = word;
      words.push_back(keyword);
      if (keyword == "INC" || keyword == "INCLUDE2") {
        std::string name = reader.NextWord();
        // The outer line has to be finished before the include is opened, so that reading resumes
        // on the line after it, at O2.
        reader.SkipLine();
        // INC comes from the outer file and succeeds. INCLUDE2 comes from within the include and
        // is refused, after which the inner file is read on at I2.
        EXPECT_EQ(reader.Include(name.c_str()), keyword == "INC" ? 1 : 0);
        continue;
      }
      reader.SkipLine();
    }
    // The "" between I2 and O2 is the end of the inner file: it yields an empty keyword like any
    // other text, and the next call carries on in the outer one.
    EXPECT_EQ(words, (std::vector<std::string>{"O1", "INC", "I1", "INCLUDE2", "I2", "", "O2", ""}));
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (Include): Cannot include from an include"}));
    EXPECT_EQ(reader.outerFile, nullptr);
  });
}

TEST_F(DataFileReader, AnIncludeThatCannotBeOpenedLeavesTheReaderWhereItWas) {
  ForBothLineEnds("A\nB\n", [](CDataFileReader& reader) {
    ASSERT_STREQ(reader.NextKeyword(), "A");
    FILE* before = reader.file;
    EXPECT_EQ(reader.Include("missing.dat"), 0);
    EXPECT_EQ(reader.file, before);
    EXPECT_EQ(reader.outerFile, nullptr);
    EXPECT_STREQ(reader.NextKeyword(), "B");
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (Include): Could not open file missing.dat"}));
  });
}

TEST_F(DataFileReader, LoadersMayReadTheOpenFileWithStdioToo) {
  ForBothLineEnds("SIZE: 3 4\nNEXT word\n", [](CDataFileReader& reader) {
    ASSERT_STREQ(reader.NextKeyword(), "SIZE:");
    int a = 0, b = 0;
    // This works only if the reader leaves the stream exactly behind the keyword, with nothing
    // read ahead for itself.
    ASSERT_EQ(fscanf(reader.file, "%d %d", &a, &b), 2);
    EXPECT_EQ(a * 10 + b, 34);
    // The CRLF copy gives '\n' here as well, so stdio calls on this stream do not see the CR
    // either.
    EXPECT_EQ(fgetc(reader.file), '\n');
    ASSERT_STREQ(reader.NextKeyword(), "NEXT");
    ASSERT_EQ(ungetc('X', reader.file), 'X');
    // The pushed-back X stands before the blank, and a word has to be preceded by one. The call
    // fails without consuming the X, which the next line reads back.
    EXPECT_EQ(reader.NextWord(), nullptr);
    EXPECT_EQ(fgetc(reader.file), 'X');
    EXPECT_STREQ(reader.NextWord(), "word");
  });
}

TEST_F(DataFileReader, ReadsOnAcrossPushedBackCharactersAndSeeks) {
  // The reader walks the stream's buffer directly; a pushed-back character
  // lies in a buffer of its own, and a seek makes the stream fetch its text
  // again. Each case runs its stdio step on the open file, then reads.
  struct Case {
    const char* what;
    const char* text;
    std::function<void(FILE*)> step;
    std::function<void(CDataFileReader&)> check;
  };
  // Makes a step that replaces the first character: it reads one and pushes back another, so "AB
  // CD" is then read as "XB CD" and "23" as "13".
  const auto pushBack = [](int c) {
    return [c](FILE* f) {
      fgetc(f);
      ASSERT_EQ(ungetc(c, f), c);
    };
  };
  const Case cases[] = {
      {"a keyword that begins in a pushed-back character", "AB CD\nE\n", pushBack('X'),
       [](CDataFileReader& reader) {
         EXPECT_EQ(Keywords(reader, false), (std::vector<std::string>{"XB", "CD", "E", ""}));
       }},
      {"a number that begins in a pushed-back character", "23 4\n", pushBack('1'),
       [](CDataFileReader& reader) {
         int32_t value = 0;
         EXPECT_EQ(reader.ReadInt(&value), 1);
         EXPECT_EQ(value, 13);
         EXPECT_EQ(reader.ReadInt(&value), 1);
         EXPECT_EQ(value, 4);
       }},
      {"a rest of line and a line skip that begin in a pushed-back character", "ab cd\nN\nM\n", pushBack('z'),
       [](CDataFileReader& reader) {
         EXPECT_STREQ(reader.RestOfLine(), "zb cd");
         reader.SkipLine();
         EXPECT_STREQ(reader.NextKeyword(), "N");
         reader.SkipLine();
         EXPECT_STREQ(reader.NextKeyword(), "M");
       }},
      {"blanks before a word that begin in a pushed-back blank", "Kw  v\n",
       [](FILE* f) {
         fgetc(f);
         fgetc(f);
         // K and w are taken off and one blank is put in front of the two still in the file, so
         // the run of blanks starts in one buffer and goes on in the other.
         ASSERT_EQ(ungetc(' ', f), ' ');
       },
       [](CDataFileReader& reader) {
         EXPECT_STREQ(reader.NextWord(), "v");
         EXPECT_EQ(reader.NextWord(), nullptr);
       }},
      {"a seek into the middle", "A 1\nB 2\nC 3\n", [](FILE* f) { ASSERT_EQ(fseek(f, 4, SEEK_SET), 0); },
       [](CDataFileReader& reader) {
         EXPECT_EQ(Keywords(reader, true), (std::vector<std::string>{"B", "C", ""}));
       }},
      {"a seek back to the start after a read in the middle", "A 1\nB 2\nC 3\n",
       [](FILE* f) {
         ASSERT_EQ(fseek(f, 6, SEEK_SET), 0);
         // Offset 6 is the '2' of "B 2" in the CRLF copy too, so seeks on this stream count the
         // text without its CRs.
         EXPECT_EQ(fgetc(f), '2');
         rewind(f);
       },
       [](CDataFileReader& reader) {
         EXPECT_EQ(Keywords(reader, true), (std::vector<std::string>{"A", "B", "C", ""}));
       }},
      {"a seek from the end", "A 1\nB 2\nC 3\n", [](FILE* f) { ASSERT_EQ(fseek(f, -4, SEEK_END), 0); },
       [](CDataFileReader& reader) {
         EXPECT_EQ(Keywords(reader, true), (std::vector<std::string>{"C", ""}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForBothLineEnds(c.text, [&](CDataFileReader& reader) {
      // Runs before the reader has taken anything from the file, so the offsets and characters in
      // the table count from the start of the text.
      c.step(reader.file);
      c.check(reader);
    });
  }
}

TEST_F(DataFileReader, OpeningAndAnEmptyReader) {
  CDataFileReader reader;
  // A reader without a file acts as if at its end, so a loop over NextKeyword stops at once.
  EXPECT_NE(reader.IsEOF(), 0);
  EXPECT_EQ(reader.NextKeyword(), nullptr);
  EXPECT_EQ(reader.RestOfLine(), nullptr);
  EXPECT_EQ(reader.FindListKey(), 0);
  EXPECT_EQ(reader.Open(""), 0);
  EXPECT_EQ(reader.Open("missing.dat"), 0);
  Write("a.dat", "A\n");
  EXPECT_EQ(reader.Open("a.dat"), 1);
  EXPECT_EQ(reader.Open("a.dat"), 1);  // the first file is closed, not leaked
  EXPECT_STREQ(reader.NextKeyword(), "A");
}

}  // namespace

// The reader's own scan over the stream's bytes, against stdio's conversions
// that it reads as: "%511s" for keywords, "%*[ ]%4095[^ \n]" for words,
// "%lld" for numbers, "%4095[^\n]" for the rest of a line, getc up to the line
// break for a skip. Texts are made from pieces that meet the reader's
// sixteen-byte steps at every offset: words of 1 to 20 characters, runs of
// 1 to 20 blanks, tabs and other control characters inside words, comments,
// blocks, header lines, bytes above 127, and files that end anywhere.
class ReferenceReader {
 public:
  // Takes over the file and closes it on destruction; the caller must not close it as well.
  explicit ReferenceReader(FILE* file) : file_(file) {}
  ~ReferenceReader() { fclose(file_); }

  // Sets end only when the stream had already met its end before this read. If the read itself
  // finds nothing, the result is an empty keyword with end false, the same "" that the tables
  // above expect.
  std::string Keyword(bool* end) {
    bool inBlock = false;
    for (;;) {
      if (feof(file_)) {
        *end = true;
        return {};
      }
      char word[512] = {};
      if (fscanf(file_, "%511s", word) != 1) word[0] = 0;
      const std::string w = word;
      if (inBlock) {
        // Inside a block only the first word of each line is looked at. A block that is never
        // closed ends too, because skipping its last line meets the end of the file.
        if (w == "*/") inBlock = false;
        SkipLine();
        continue;
      }
      if (w[0] == '#' || w == "/*" || w == "QUORVELDAN1987") {
        if (w == "/*") inBlock = true;
        SkipLine();
        continue;
      }
      *end = false;
      return w;
    }
  }
  // Needs at least one blank first: before any other character it fails and consumes nothing.
  // Blanks followed by a line break are consumed, yet no word is found.
  std::string Word(bool* found) {
    static char word[4096];
    word[0] = 0;
    *found = fscanf(file_, "%*[ ]%4095[^ \n]", word) == 1;
    return *found ? word : "";
  }
  std::string Rest(bool* found) {
    static char rest[4096];
    rest[0] = 0;
    *found = fscanf(file_, "%4095[^\n]", rest) == 1;
    return *found ? rest : "";
  }
  // "%lld" held to 32 bits: the reader saturates a number "%d" would wrap.
  int Number(bool* found) {
    long long value = 0;
    *found = fscanf(file_, "%lld", &value) == 1;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
  }
  // Takes the line break too. On a last line without one it meets the end of the file, which sets
  // the flag that Keyword tests first.
  void SkipLine() {
    int c;
    while ((c = getc(file_)) != EOF && c != '\n') {
    }
  }
  std::string Remaining() {
    std::string rest;
    for (int c; (c = getc(file_)) != EOF;) rest += static_cast<char>(c);
    return rest;
  }

 private:
  FILE* file_;
};

TEST_F(DataFileReader, ReadsEveryTextAsStdioConversionsDo) {
  // A fixed start value gives the same texts and steps on each run of a build, so the round and
  // step in a failure message can be found again.
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after very few draws, so they are shifted out
    // before the remainder is taken.
    return (seed >> 8) % n;
  };
  const char* const pieces[] = {" ", "\t", "\n", "#c d\n", "/*\n", "*/\n", "QUORVELDAN1987 x\n", "\x01", "\x0b",
                                "\xe9", "-", "+", "12", "7"};
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string text;
    // From 0 to 39 pieces; 0 tests the empty file.
    const int parts = static_cast<int>(next(40));
    for (int i = 0; i < parts; ++i) {
      switch (next(4)) {
        // A run of 1 to 20 copies of one character out of ten.
        case 0: text += std::string(1 + next(20), "KEY:ab9xYZ"[next(10)]); break;
        case 1: text += std::string(1 + next(20), ' '); break;
        case 2: text += '\n'; break;
        default: text += pieces[next(sizeof pieces / sizeof pieces[0])]; break;
      }
    }
    Write("fixture.dat", text);
    CDataFileReader reader;
    ASSERT_EQ(reader.Open("FIXTURE.DAT"), 1);
    // None of the pieces holds a CR, so this binary stream and the reader's own see the same
    // characters. Each has its own position.
    FILE* plain = fopen("fixture.dat", "rb");
    ASSERT_NE(plain, nullptr);
    ReferenceReader reference(plain);
    // Sixty steps outlast the shorter texts, so calls made at the end of the file are compared as
    // well.
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      bool found = false;
      switch (next(5)) {
        case 0: {
          bool end = false;
          const std::string expected = reference.Keyword(&end);
          const char* got = reader.NextKeyword();
          // ASSERT, because once the two disagree about the end they are out of step and later
          // comparisons would mean nothing.
          ASSERT_EQ(got == nullptr, end);
          if (got) {
            EXPECT_EQ(std::string(got), expected);
            EXPECT_EQ(reader.keywordSize, expected.size());
          }
          break;
        }
        case 1: {
          const std::string expected = reference.Word(&found);
          const char* got = reader.NextWord();
          ASSERT_EQ(got != nullptr, found);
          if (got) {
            EXPECT_EQ(std::string(got), expected);
          }
          break;
        }
        case 2: {
          const std::string expected = reference.Rest(&found);
          const char* got = reader.RestOfLine();
          ASSERT_EQ(got != nullptr, found);
          if (got) {
            EXPECT_EQ(std::string(got), expected);
          }
          break;
        }
        case 3: {
          const int expected = reference.Number(&found);
          int32_t got = -99;
          // Both have to agree on whether there was a number at all; the value is compared only if
          // there was.
          ASSERT_EQ(reader.ReadInt(&got) == 1, found);
          if (found) {
            EXPECT_EQ(got, expected);
          }
          break;
        }
        default:
          reference.SkipLine();
          reader.SkipLine();
          break;
      }
    }
    std::string rest;
    for (int c; (c = getc(reader.file)) != EOF;) rest += static_cast<char>(c);
    // Equal remainders show that both streams stopped at the same place, which equal return values
    // alone would not prove.
    EXPECT_EQ(rest, reference.Remaining());
  }
}
