// Arbitrary bytes as a combined file, unpacked into a scratch directory that is emptied after each input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/files/combined_file.h"
#include "framework/files/os_files.h"
#include "framework/text/messages.h"

namespace {

// The archive and the directory it unpacks into both lie in one scratch
// directory per fuzzing process. A plain array, not a std::string: it must
// outlive the exit handler that removes the directory.
char gScratch[64];

void RemoveScratch() {
  std::string input = std::string(gScratch) + "/input.cf";
  unlink(input.c_str());
  rmdir(gScratch);
}

std::string ScratchDir() {
  if (!gScratch[0]) {
    snprintf(gScratch, sizeof(gScratch), "%s", "/tmp/drelm-fuzz-uncombine-XXXXXX");
    if (!mkdtemp(gScratch)) abort();
    atexit(RemoveScratch);
  }
  return gScratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string archive = ScratchDir() + "/input.cf";
  const std::string target = ScratchDir() + "/out";
  FILE* out = fopen(archive.c_str(), "wb");
  if (!out) abort();
  if (size) fwrite(data, 1, size, out);
  fclose(out);
  ClearPrintedLines();
  CFUncombineDirFiles(archive.c_str(), target.c_str());
  ADeleteDir(target.c_str());
  ClearPrintedLines();
  return 0;
}
