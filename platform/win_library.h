// Loading dynamic libraries (plug-ins) and looking up their functions.
#pragma once

namespace win {

// ---- dynamic libraries -----------------------------------------------------
void* LoadLibrary(const char* path);
void* GetProcAddress(void* library, const char* name);
bool FreeLibrary(void* library);
const char* LibraryError();

}  // namespace win
