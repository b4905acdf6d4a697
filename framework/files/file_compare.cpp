// Comparison of two files byte by byte and of the plain files of two directories.
#include "framework/files/file_compare.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/files/dir_iterator.h"
#include "framework/files/file_utils.h"
#include "framework/text/messages.h"

// Lengths are compared first, so files of different size give 2 without their contents being read.
// A file whose length does not fit 32 bits fails in GetFileLength and gives 0 here.
int CcmpareFiles(const char* a, const char* b) {
  uint32_t sizeA = 0, sizeB = 0;
  if (!GetFileLength(&sizeA, a)) {
    PrintMessage("ERROR (CcmpareFiles): Could not get size of file: %s", a ? a : "");
    return 0;
  }
  if (!GetFileLength(&sizeB, b)) {
    PrintMessage("ERROR (CcmpareFiles): Could not get size of file: %s", b ? b : "");
    return 0;
  }
  if (sizeA != sizeB) return 2;
  FILE* fileA = CheckedFOpen(a, "rb");
  if (!fileA) {
    PrintMessage("ERROR (CcmpareFiles): Could not open file: %s", a);
    return 0;
  }
  FILE* fileB = CheckedFOpen(b, "rb");
  if (!fileB) {
    fclose(fileA);
    PrintMessage("ERROR (CcmpareFiles): Could not open file: %s", b);
    return 0;
  }
  char blockA[2048], blockB[2048];
  int result = 1;
  for (;;) {
    size_t readA = fread(blockA, 1, sizeof(blockA), fileA);
    size_t readB = fread(blockB, 1, sizeof(blockB), fileB);
    // The counts are tested before memcmp, so it only looks at bytes that both reads delivered.
    // Two equal files of 5000 bytes go through rounds of 2048, 2048, 904 and 0 bytes, and the
    // round of 0 ends the loop.
    if (readA != readB || memcmp(blockA, blockB, readA) != 0) {
      result = 2;
      break;
    }
    if (readA == 0) break;
  }
  fclose(fileA);
  fclose(fileB);
  return result;
}

namespace {

// 1 when every plain file of `from` exists in `in` (and, when asked, is
// equal to it), 2 when one is missing or different, 0 on error.
int CheckFilesOf(const char* from, const char* in, bool compare) {
  CDirIterator files;
  files.Open(from);
  while (const char* name = files.NextFile()) {
    std::string mine = std::string(from) + "\\" + name, theirs = std::string(in) + "\\" + name;
    if (!FileExists(theirs.c_str())) return 2;
    if (!compare) continue;
    int same = CcmpareFiles(mine.c_str(), theirs.c_str());
    // The first file that differs (2) or cannot be compared (0) ends the walk, and its code goes
    // up unchanged.
    if (same != 1) return same;
  }
  return 1;
}

}  // namespace

int CompareDirs(const char* a, const char* b) {
  if (!a || !FileExists(a)) {
    PrintMessage("ERROR (CompareDirs): Directory does not exist: %s", a ? a : "");
    return 0;
  }
  if (!b || !FileExists(b)) {
    PrintMessage("ERROR (CompareDirs): Directory does not exist: %s", b ? b : "");
    return 0;
  }
  int result = CheckFilesOf(a, b, true);
  if (result != 1) return result;
  // The first pass has already compared each file the two directories share, so only names that b
  // has and a lacks remain to be found. With x in a, and x and y in b, the first pass gives 1 and
  // this one gives 2.
  return CheckFilesOf(b, a, false);
}
