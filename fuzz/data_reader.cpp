// Arbitrary bytes as a data file, read through every reader and field reader a loader uses.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/files/data_file_reader.h"
#include "framework/lists/b_list_ex.h"
#include "framework/lists/sized_lists.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"

namespace {

// One scratch directory per fuzzing process; the input is its only file (and,
// for INCLUDE, its only include). A plain array, not a std::string: it must
// outlive the exit handler that removes the directory.
char gScratch[64];

void RemoveScratch() {
  std::string input = std::string(gScratch) + "/input.dat";
  unlink(input.c_str());
  rmdir(gScratch);
}

std::string ScratchDir() {
  if (!gScratch[0]) {
    snprintf(gScratch, sizeof(gScratch), "%s", "/tmp/drelm-fuzz-reader-XXXXXX");
    if (!mkdtemp(gScratch)) abort();
    atexit(RemoveScratch);
  }
  return gScratch;
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) abort();
  if (size) fwrite(data, 1, size, out);
  fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ScratchDir() + "/input.dat";
  WriteInput(path, data, size);
  ClearPrintedLines();
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return 0;
  // Each keyword's first letter picks what a loader would read after it.
  // GetKeyValue rewinds the file, so it is asked once per input only.
  bool rewound = false;
  for (int guard = 0; guard < 100000; ++guard) {
    const char* keyword = reader.NextKeyword();
    if (!keyword) break;
    std::string word = keyword;
    if (word == "INCLUDE") {
      reader.Include(path.c_str());
      continue;
    }
    switch (word.empty() ? 0 : static_cast<unsigned char>(word[0]) % 12) {
      case 0: reader.RestOfLine(); break;
      case 1:
        while (reader.NextWord()) {
        }
        break;
      case 2: {
        int32_t v;
        reader.ReadInt(&v);
        uint16_t u;
        reader.ReadU16(&u);
        reader.ReadU8();
      } break;
      case 3: {
        CVPList* list = reader.ReadVPList(0);
        delete list;
      } break;
      case 4: {
        CVPIList* list = reader.ReadVPIList();
        delete list;
      } break;
      case 5: delete[] ReadQuotedString(reader.file); break;
      case 6: {
        uint16_t* a = nullptr;
        int16_t n = 0;
        ReadSizedWordArray(reader.file, &a, &n, 100);
        delete[] a;
      } break;
      case 7: {
        uint16_t* a = nullptr;
        ReadSizedWordArraySW(reader.file, &a, 0, nullptr, nullptr);
        delete[] a;
      } break;
      case 8: {
        CBListEx* list = nullptr;
        LoadCreateBListExOpenFile(reader.file, &list);
        delete list;
      } break;
      case 9: delete LoadCreateWORDListOpenFile(reader.file, 50); break;
      case 10:
        if (!rewound) {
          char value[64];
          GetKeyValue(reader.file, word.c_str(), value, sizeof(value));
          rewound = true;
        }
        break;
      default: reader.NextWordSkipBlanks(); break;
    }
    reader.SkipLine();
  }
  ClearPrintedLines();
  return 0;
}
