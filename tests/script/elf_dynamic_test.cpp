// The ELF reader of plug-ins: a small shared library built here byte by
// byte, each way of breaking it refused with its reason, every cut of it
// refused, and the libraries the build makes read as the linker wrote them.
#include "script/elf_dynamic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The layout of the library: its header, three program headers (a loadable
// segment, the dynamic segment and a spare one of no type), five dynamic
// entries and the string table. Addresses lie 0x10000 above the file
// offsets, so a reader that takes one for the other fails.
constexpr uint64_t kBase = 0x10000;
constexpr size_t kSegments = 64;
// In numbers, the program headers lie at 64, 120 and 176, the dynamic entries at 232 and the
// strings at 312, so the file is 330 bytes long.
constexpr size_t kLoad = kSegments, kDynamicSegment = kSegments + 56, kSpare = kSegments + 112;
constexpr size_t kEntries = kSegments + 3 * 56;
constexpr size_t kStrings = kEntries + 5 * 16;
const char kStringBytes[] = "libc.so.6\0$ORIGIN";  // with its closing NUL: 18 bytes
// sizeof counts the NUL between the two names and the closing one; strlen would stop after the
// nine characters of the first name.
constexpr size_t kStringSize = sizeof(kStringBytes);
constexpr size_t kFileSize = kStrings + kStringSize;

// Writes the low byte first whatever the host's own byte order, and drops the bits of v that do
// not fit. Like the two wider ones below it checks no range, so the caller must have room for the
// bytes from at onwards.
void Put16(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  for (int i = 0; i < 2; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put32(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Fills a program header of 56 bytes except for its flags, physical address and alignment, which
// stay zero in a fresh library. The address follows from the offset, and the sizes in the file and
// in memory start out equal; a case that wants them to disagree patches the bytes at 8, 16, 32 or
// 40 afterwards.
void PutSegment(std::vector<uint8_t>& b, size_t at, uint32_t type, uint64_t offset, uint64_t size) {
  Put32(b, at, type);
  Put64(b, at + 8, offset);
  Put64(b, at + 16, kBase + offset);
  Put64(b, at + 32, size);
  Put64(b, at + 40, size);
}
// An entry is a tag and a value of eight bytes each. Index 4, the last, covers bytes 296 to 311,
// right up to the strings; a higher index would overwrite them.
void PutEntry(std::vector<uint8_t>& b, int index, uint64_t tag, uint64_t value) {
  Put64(b, kEntries + 16 * index, tag);
  Put64(b, kEntries + 16 * index + 8, value);
}

// Each call builds a new vector, so a test can damage its own copy and the next one starts whole.
// The spare header is left all zero, ready for the cases that need a further segment.
std::vector<uint8_t> Library() {
  std::vector<uint8_t> b(kFileSize, 0);
  // The literal is split because the E would otherwise be read as one more hex digit of \x7f. The
  // three bytes after the letters say 64-bit, little-endian and version 1; the refusal cases below
  // change them one at a time.
  memcpy(b.data(), "\x7f" "ELF\x02\x01\x01", 7);
  Put16(b, 16, 3);  // a shared object
  Put16(b, 18, 62);
  Put32(b, 20, 1);
  Put64(b, 32, kSegments);
  Put16(b, 52, 64);
  Put16(b, 54, 56);
  Put16(b, 56, 3);
  // One segment maps the whole file to the addresses from 0x10000 up to 0x1014A, so the dynamic
  // section and the strings both have an address inside it.
  PutSegment(b, kLoad, 1, 0, kFileSize);
  PutSegment(b, kDynamicSegment, 2, kEntries, 5 * 16);
  // The names are offsets into the string table, 0 and 10, whereas entry 2 gives the table itself
  // as an address, 0x10138.
  PutEntry(b, 0, 1, 0);   // DT_NEEDED "libc.so.6"
  PutEntry(b, 1, 29, 10);  // DT_RUNPATH "$ORIGIN"
  PutEntry(b, 2, 5, kBase + kStrings);
  PutEntry(b, 3, 10, kStringSize);
  PutEntry(b, 4, 0, 0);
  memcpy(&b[kStrings], kStringBytes, kStringSize);
  return b;
}

// Owns one temporary directory in which each Read overwrites the same lib.so, so a single object
// serves a whole row of cases.
class ElfFile {
 public:
  ElfFile() : dir_("elf") {}
  // Writes the bytes to a file and reads it.
  int Read(const std::vector<uint8_t>& bytes, ElfDynamic* dynamic, std::string* why) {
    const std::string path = dir_.Path() + "/lib.so";
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before ReadPath opens the file. Truncating keeps the tail of a longer earlier file from
    // staying behind.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return ReadPath(path, dynamic, why);
  }
  static int ReadPath(const std::string& path, ElfDynamic* dynamic, std::string* why) {
    FILE* file = fopen(path.c_str(), "rb");
    // The tests expect 0 or 1, so a file that cannot be opened does not pass for a refusal.
    if (!file) return -1;
    // Finding the size leaves the position at the end of the file, so the reader has to seek for
    // itself.
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    const int result = ReadElfDynamic(file, static_cast<uint64_t>(size), dynamic, why);
    fclose(file);
    return result;
  }

 private:
  testsupport::TempDir dir_;
};

TEST(ElfDynamic, ReadsTheNamesOfTheDynamicSection) {
  ElfFile file;
  ElfDynamic dynamic;
  std::string why;
  ASSERT_EQ(file.Read(Library(), &dynamic, &why), 1) << why;
  EXPECT_EQ(dynamic.needed, std::vector<std::string>{"libc.so.6"});
  EXPECT_EQ(dynamic.runPaths, std::vector<std::string>{"$ORIGIN"});
  EXPECT_FALSE(dynamic.filters);

  // A filter names more libraries to load; an old-style run path counts too.
  std::vector<uint8_t> filter = Library();
  // Entry 1 held the only run path, so making it a filter also removes that path. As the same
  // dynamic is filled again, the empty list expected below shows too that the run path of the
  // previous read is dropped.
  PutEntry(filter, 1, 0x7fffffff, 10);
  ASSERT_EQ(file.Read(filter, &dynamic, &why), 1) << why;
  EXPECT_TRUE(dynamic.filters);
  EXPECT_EQ(dynamic.runPaths, std::vector<std::string>{});
  std::vector<uint8_t> rpath = Library();
  PutEntry(rpath, 1, 15, 10);
  ASSERT_EQ(file.Read(rpath, &dynamic, &why), 1) << why;
  EXPECT_EQ(dynamic.runPaths, std::vector<std::string>{"$ORIGIN"});

  // Nothing named: no string table is needed.
  std::vector<uint8_t> bare = Library();
  // The end tag takes the place of the library's name and comes before the run path and both
  // string table entries.
  PutEntry(bare, 0, 0, 0);
  ASSERT_EQ(file.Read(bare, &dynamic, &why), 1) << why;
  EXPECT_TRUE(dynamic.needed.empty());
}

TEST(ElfDynamic, RefusesABrokenLibraryWithItsReason) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> breakIt;
    const char* why;
  };
  // Some values are picked so that a plain sum wraps and looks harmless: program headers at 2^64 -
  // 9 plus their 168 bytes end at 159, a segment offset of 2^64 - 1 plus 330 ends at 329, and an
  // address of 2^64 - 11 plus 330 ends at 319. Others miss by one: a string table of 19 bytes from
  // 312 ends at 331 in a file of 330, and a name at offset 18 starts just past the last valid
  // offset, 17.
  const Case cases[] = {
      {"signature", [](auto& b) { b[1] = 'e'; }, "no ELF signature"},
      {"32-bit", [](auto& b) { b[4] = 1; }, "not a 64-bit ELF file"},
      {"big-endian", [](auto& b) { b[5] = 2; }, "not a little-endian ELF file"},
      {"version", [](auto& b) { b[6] = 0; }, "an unknown ELF version"},
      {"a program", [](auto& b) { Put16(b, 16, 2); }, "not a shared library"},
      {"header size", [](auto& b) { Put16(b, 54, 64); }, "program headers of an unknown size"},
      {"no headers", [](auto& b) { Put16(b, 56, 0); }, "no program headers or too many"},
      {"extended count", [](auto& b) { Put16(b, 56, 0xffff); }, "no program headers or too many"},
      {"headers wrap", [](auto& b) { Put64(b, 32, ~uint64_t{0} - 8); }, "program headers past the end of the file"},
      {"headers past the end", [](auto& b) { Put64(b, 32, kFileSize - 100); },
       "program headers past the end of the file"},
      {"segment past the end", [](auto& b) { Put64(b, kLoad + 32, kFileSize + 1); },
       "a loadable segment past the end of the file"},
      {"segment offset wraps", [](auto& b) { Put64(b, kLoad + 8, ~uint64_t{0}); },
       "a loadable segment past the end of the file"},
      {"file bytes beyond memory", [](auto& b) { Put64(b, kLoad + 40, 10); }, "a loadable segment of impossible size"},
      {"address wraps", [](auto& b) { Put64(b, kLoad + 16, ~uint64_t{0} - 10); },
       "a loadable segment of impossible size"},
      {"no dynamic segment", [](auto& b) { Put32(b, kDynamicSegment, 6); }, "no dynamic section"},
      {"two dynamic segments", [](auto& b) { PutSegment(b, kSpare, 2, kEntries, 80); },
       "more than one dynamic section"},
      {"overlapping segments", [](auto& b) { PutSegment(b, kSpare, 1, kFileSize - 1, 1); },
       "loadable segments that overlap"},
      {"dynamic outside", [](auto& b) { Put64(b, kDynamicSegment + 16, kBase + kFileSize); },
       "a dynamic section outside the loadable segments"},
      {"dynamic below", [](auto& b) { Put64(b, kDynamicSegment + 16, 0); },
       "a dynamic section outside the loadable segments"},
      {"no end", [](auto& b) { PutEntry(b, 4, 0x6ffffff0, 0); }, "a dynamic section without its end"},
      {"two string tables", [](auto& b) { PutEntry(b, 1, 5, kBase + kStrings); }, "more than one string table"},
      {"two table sizes", [](auto& b) { PutEntry(b, 1, 10, 4); }, "more than one string table"},
      {"no string table", [](auto& b) { PutEntry(b, 2, 0x6ffffff0, 0); }, "names without a string table"},
      {"no table size", [](auto& b) { PutEntry(b, 3, 0x6ffffff0, 0); }, "names without a string table"},
      {"table past the end", [](auto& b) { PutEntry(b, 3, 10, kStringSize + 1); }, "a string table outside the file"},
      {"table below", [](auto& b) { PutEntry(b, 2, 5, kStrings); }, "a string table outside the file"},
      {"table size wraps", [](auto& b) { PutEntry(b, 3, 10, ~uint64_t{0}); }, "a string table outside the file"},
      {"name outside", [](auto& b) { PutEntry(b, 0, 1, kStringSize); }, "a name outside the string table"},
      {"name without its end", [](auto& b) { PutEntry(b, 3, 10, 9); }, "a name that runs past the string table"},
  };
  ElfFile file;
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Library();
    c.breakIt(bytes);
    ElfDynamic dynamic;
    // A name planted before the read shows whether a refusal leaves the caller with old content.
    dynamic.needed = {"left over"};
    std::string why;
    EXPECT_EQ(file.Read(bytes, &dynamic, &why), 0) << c.what;
    // Some damage breaks two rules at once, so the reason also pins the order of the checks. A
    // table of 9 bytes cuts the NUL off "libc.so.6" and leaves the run path's offset 10 outside as
    // well; the expected reason holds only while the needed name is checked first.
    EXPECT_EQ(why, c.why) << c.what;
    EXPECT_TRUE(dynamic.needed.empty() || dynamic.needed.front() != "left over") << c.what;
  }
}

TEST(ElfDynamic, EveryCutOfALibraryIsRefused) {
  // The whole library stays in the file: a reader that looked past the size
  // it is given would find what it needs there and read the cut as whole.
  const std::vector<uint8_t> whole = Library();
  testsupport::TempDir dir("elf");
  const std::string path = dir.Path() + "/lib.so";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
  FILE* file = fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Here n is only the size the reader is told. Below 232 the ELF header or the program headers do
  // not fit; from 232 on they do, but the loadable segment still claims 330 bytes.
  for (size_t n = 0; n < whole.size(); ++n) {
    ElfDynamic dynamic;
    std::string why;
    EXPECT_EQ(ReadElfDynamic(file, n, &dynamic, &why), 0) << n;
    EXPECT_FALSE(why.empty()) << n;
  }
  ElfDynamic dynamic;
  std::string why;
  // The same open file is accepted at its full size, so the refusals above came from the size
  // alone.
  EXPECT_EQ(ReadElfDynamic(file, whole.size(), &dynamic, &why), 1) << why;
  fclose(file);
}

TEST(ElfDynamic, ReadsTheLibrariesTheBuildMakes) {
  const std::string dir = DRELM_PLUGIN_DIR;
  ElfDynamic dynamic;
  std::string why;
  // A sanitizer build adds its own runtime to what each of them needs.
  auto needs = [&](const char* name) {
    // Looks at dynamic as it stands at the call, so it answers for the library read last.
    return std::find(dynamic.needed.begin(), dynamic.needed.end(), name) != dynamic.needed.end();
  };
  ASSERT_EQ(ElfFile::ReadPath(dir + "/sample.so", &dynamic, &why), 1) << why;
  EXPECT_TRUE(needs("libc.so.6"));
  EXPECT_TRUE(dynamic.runPaths.empty());
  ASSERT_EQ(ElfFile::ReadPath(dir + "/needs_dependency.so", &dynamic, &why), 1) << why;
  EXPECT_TRUE(needs("libplugindep.so"));
  // The run paths are compared whole, unlike the needed names, so an additional directory would
  // fail here.
  EXPECT_EQ(dynamic.runPaths, std::vector<std::string>{"$ORIGIN"});
}

}  // namespace
