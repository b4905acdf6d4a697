// Loading dynamic libraries (plug-ins) and looking up their functions.
#pragma once

#include <cstdint>

namespace win {

// ---- dynamic libraries -----------------------------------------------------
// The flag of LoadLibraryEx that looks for the library's own dependencies in
// its directory first (the only one the engine uses).
constexpr uint32_t LOAD_WITH_ALTERED_SEARCH_PATH = 8;

void* LoadLibrary(const char* path);
// Loads the library at the path, never through the library search path (a
// bare name is taken in the current directory), with every symbol bound at
// once and kept to itself; only a regular file loads. The file handle must
// be null. Null on failure, LibraryError() telling why.
void* LoadLibraryEx(const char* path, void* file, uint32_t flags);
// True when the process holds a library the loader would take for this
// name (a dependency's name as written) without looking for a file; loads
// nothing and runs nothing.
bool IsLibraryResident(const char* name);
void* GetProcAddress(void* library, const char* name);
bool FreeLibrary(void* library);
const char* LibraryError();

}  // namespace win
