// The byte image file: exact bytes written, and every way a load can fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"
#include "support/temp_dir.h"

namespace {

// Saves byte pictures to disk and loads them back, checking the exact bytes of a saved file and
// the text that failed loads and saves leave in gLastErrorText. The tests work in a temporary
// directory, where Write plants hand-made files for Load and Read fetches what Save produced, both
// in binary mode so that no byte is translated. The directory object must stay declared before the
// path, which is initialised from it.
class BArrayFile : public ::testing::Test {
 protected:
  testsupport::TempDir temp{"b_array_file"};
  std::filesystem::path dir = temp.Path();
  void SetUp() override { ASSERT_FALSE(dir.empty()); }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before its path is handed to a load.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(BArrayFile, SaveWritesTheHeaderLinesAndRawCells) {
  CBArray a;
  ASSERT_EQ(a.Init(2, 1, 4), 1);
  // The cells include a zero, a line feed and a carriage return, which a text-mode or string-based
  // write would cut short or change.
  const uint8_t cells[8] = {1, 2, 3, 0, 0xFF, 0x0A, 0x0D, 0};
  a.SetBytes(cells);
  const std::string path = (dir / "pic.til").string();
  ASSERT_EQ(a.Save(path.c_str()), 1);
  // The size line gives height first, then width and depth: the 2 by 1 picture of depth 4 is
  // written as "1 2 4".
  EXPECT_EQ(Read(path), std::string("QUORVELDAN1987 B1 V1\n1 2 4\n<Data>\n") +
                            std::string(reinterpret_cast<const char*>(cells), 8));

  // Loading it into a picture of the same byte size keeps that buffer.
  CBArray b;
  // 1 x 2 x 4 and 2 x 1 x 4 are both 8 bytes, so the load can change the shape without a new
  // buffer.
  ASSERT_EQ(b.Init(1, 2, 4), 1);
  uint8_t* buffer = b.data;
  ASSERT_EQ(b.Load(path.c_str()), 1);
  EXPECT_EQ(b.data, buffer);
  EXPECT_EQ(b.width, 2);
  EXPECT_EQ(b.height, 1);
  EXPECT_EQ(b.depth, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data), 8), std::string(reinterpret_cast<const char*>(cells), 8));
}

TEST_F(BArrayFile, LoadReadsOddTypeWordsAndResizes) {
  // Only the first word must match exactly. The words after it on that line, the spaces around the
  // sizes and a word before the tag are passed over, and the six cells start right after the tag's
  // line end.
  const std::string path =
      Write("odd.til", std::string("QUORVELDAN1987 B7 V9 extra\n  2 3 1 \nignored <Data>\nabcdef"));
  CBArray a;
  ASSERT_EQ(a.Init(1, 1, 1), 1);
  ASSERT_EQ(a.Load(path.c_str()), 1);
  EXPECT_EQ(a.width, 3);
  EXPECT_EQ(a.height, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a.data), 6), "abcdef");
  // The engine's paths use backslashes.
  CBArray c;
  const std::string engine = dir.string() + "\\odd.til";
  EXPECT_EQ(c.Load(engine.c_str()), 1);
}

struct LoadFailure {
  const char* what;
  std::string content;
  const char* error;
  bool keepsPicture;  // the failure comes before the picture takes the file's size
};

TEST_F(BArrayFile, LoadFailuresLeaveTheirText) {
  // The size cases aim at overflow: 65536 x 65536 is 2^32, which is 0 in 32 bits, and 2147483647
  // squared times 4 turns negative in signed 64 bits. 100 x 100 x 4 needs 40000 bytes from a file
  // holding four and must fail with the picture untouched, while the last case is just one byte
  // short.
  const LoadFailure cases[] = {
      {"empty file", "", "CBArray::Load: Failed to load file type header", true},
      {"blank file", " \n\n", "CBArray::Load: Failed to load file type header", true},
      {"wrong magic", "QUORVELDAN1986 B1 V1\n1 1 1\n<Data>\nx", "CBArray::Load: Incorrect header", true},
      {"magic as a prefix", "QUORVELDAN1987X B1 V1\n1 1 1\n<Data>\nx", "CBArray::Load: Incorrect header", true},
      {"missing depth", "QUORVELDAN1987 B1 V1\n1 1\n<Data>\nx", "CBArray::Load: Failed to load data header", true},
      {"zero width", "QUORVELDAN1987 B1 V1\n1 0 1\n<Data>\n", "CBArray::Load: Failed to load data header", true},
      {"negative height", "QUORVELDAN1987 B1 V1\n-1 1 1\n<Data>\nx", "CBArray::Load: Failed to load data header", true},
      {"over 2^31 bytes", "QUORVELDAN1987 B1 V1\n65536 65536 1\n<Data>\nx", "CBArray::Load: Failed to resize memory",
       true},
      {"64-bit product wraps", "QUORVELDAN1987 B1 V1\n2147483647 2147483647 4\n<Data>\n",
       "CBArray::Load: Failed to resize memory", true},
      {"more cells than bytes", "QUORVELDAN1987 B1 V1\n100 100 4\n<Data>\nabcd",
       "CBArray::Load: Failed to load byte data", true},
      {"no data tag", "QUORVELDAN1987 B1 V1\n1 2 1\n<Dat> ab\n", "CBArray::Load: Failed to find data tag", false},
      // Header words are short: a longer one is no header, however it goes on.
      {"endless first word", std::string(100000, '\0'), "CBArray::Load: Incorrect header", true},
      {"long first word", "QUORVELDAN1987" + std::string(60, 'x') + " B1 V1\n1 1 1\n<Data>\nx",
       "CBArray::Load: Incorrect header", true},
      {"endless word before the tag", "QUORVELDAN1987 B1 V1\n1 1 1\n" + std::string(100000, '\0') + " <Data>\nx",
       "CBArray::Load: Failed to find data tag", false},
      {"tag inside a long word", "QUORVELDAN1987 B1 V1\n1 1 1\n" + std::string(64, 'x') + "<Data>\nx",
       "CBArray::Load: Failed to find data tag", false},
      {"short data", "QUORVELDAN1987 B1 V1\n2 2 1\n<Data>\nabc", "CBArray::Load: Failed to load byte data", false},
  };
  for (const auto& c : cases) {
    const std::string path = Write("case.til", c.content);
    // The picture starts as 16 cells of 'z', so a width still 4 and a 'z' in the last cell, index
    // 15, show that the failed load changed neither size nor contents.
    CBArray a;
    ASSERT_EQ(a.Init(4, 4, 1), 1);
    a.Fill('z');
    // Cleared for each case, so that the text of the case before cannot satisfy the check.
    gLastErrorText[0] = '\0';
    EXPECT_EQ(a.Load(path.c_str()), 0) << c.what;
    EXPECT_STREQ(gLastErrorText, c.error) << c.what;
    if (c.keepsPicture) {
      EXPECT_EQ(a.width, 4) << c.what;
      EXPECT_EQ(a.data[15], 'z') << c.what;
    }
  }
}

TEST_F(BArrayFile, OpenFailuresNameThePath) {
  CBArray a;
  EXPECT_EQ(a.Load(""), 0);
  EXPECT_STREQ(gLastErrorText, "CBArray::Load: Empty string invalid file name");
  EXPECT_EQ(a.Load(nullptr), 0);
  EXPECT_STREQ(gLastErrorText, "CBArray::Load: Empty string invalid file name");
  // The "%s" in the name must come out unchanged in the error text, which fails if the path is
  // ever used as a format.
  const std::string missing = (dir / "missing%s.til").string();
  EXPECT_EQ(a.Load(missing.c_str()), 0);
  EXPECT_EQ(std::string(gLastErrorText), "CBArray::Load: Failed to open file \"" + missing + "\"");

  ASSERT_EQ(a.Init(1, 1, 1), 1);
  const std::string nowhere = (dir / "no" / "such" / "dir.til").string();
  EXPECT_EQ(a.Save(nowhere.c_str()), 0);
  EXPECT_EQ(std::string(gLastErrorText), "CBArray::Save: Failed to open file \"" + nowhere + "\"");
  // A picture without data cannot be saved, and the failed save must leave no file behind.
  CBArray empty;
  const std::string path = (dir / "empty.til").string();
  EXPECT_EQ(empty.Save(path.c_str()), 0);
  EXPECT_STREQ(gLastErrorText, "CBArray::Save: Failed to save byte data");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
