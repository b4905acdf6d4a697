// What the dynamic loader reads of a plug-in library before any of its code
// runs: the libraries it loads with it and where it looks for them, read
// from the file's own bytes (64-bit little-endian ELF shared libraries).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct ElfDynamic {
  std::vector<std::string> needed;  // the DT_NEEDED names, in order
  std::vector<std::string> runPaths;  // the DT_RPATH and DT_RUNPATH texts
  bool filters = false;  // DT_FILTER or DT_AUXILIARY: more libraries to load
};

// Reads the dynamic section of the shared library in the stream, which
// holds `size` bytes: found as the loader finds it, through the program
// headers and the loadable segments that map its address (the section
// headers are not looked at). 1, or 0 with what is wrong in *why (a
// malformed file is never trusted for a single byte it does not hold).
int ReadElfDynamic(FILE* file, uint64_t size, ElfDynamic* dynamic, std::string* why);
