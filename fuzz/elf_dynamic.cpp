// Arbitrary bytes as a plug-in library, read for the names of its dynamic section.
#include <cstdint>
#include <cstdio>
#include <string>

#include "script/elf_dynamic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // a stream in memory needs a byte
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!file) return 0;
  ElfDynamic dynamic;
  std::string why;
  if (ReadElfDynamic(file, size, &dynamic, &why)) {
    // What it read lies inside the bytes it was given.
    size_t total = 0;
    for (const std::string& name : dynamic.needed) total += name.size() + 1;
    for (const std::string& path : dynamic.runPaths) total += path.size() + 1;
    if (total > size) __builtin_trap();
  }
  fclose(file);
  return 0;
}
