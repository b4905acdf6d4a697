// Loading shared libraries (plug-ins) and looking up their functions.
#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

#include "platform/win_files.h"
#include "platform/win_library.h"

namespace win {

namespace {
thread_local std::string gLibraryError;
}

void* LoadLibrary(const char* path) {
  if (!path || !*path) {
    gLibraryError = "no library name";
    return nullptr;
  }
  std::string mapped = MapPath(path);
  // dlopen would wait for ever on a FIFO in place of a library.
  struct stat st;
  if (stat(mapped.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    gLibraryError = "not a regular file";
    return nullptr;
  }
  void* lib = dlopen(mapped.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    gLibraryError = e ? e : "cannot load library";
  }
  return lib;
}

void* GetProcAddress(void* library, const char* name) {
  if (!library || !name) return nullptr;
  dlerror();
  void* p = dlsym(library, name);
  if (!p) {
    const char* e = dlerror();
    gLibraryError = e ? e : "no such function";
  }
  return p;
}

bool FreeLibrary(void* library) { return library && dlclose(library) == 0; }

const char* LibraryError() { return gLibraryError.c_str(); }

}  // namespace win
