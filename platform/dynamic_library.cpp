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

void* LoadLibraryEx(const char* path, void* file, uint32_t /*flags*/) {
  if (file) {
    gLibraryError = "a file handle is not supported";
    return nullptr;
  }
  if (!path || !*path) {
    gLibraryError = "no library name";
    return nullptr;
  }
  std::string mapped = MapPath(path);
  // A name without a slash would be looked for along the library path.
  if (mapped.find('/') == std::string::npos) mapped = "./" + mapped;
  struct stat st;
  if (stat(mapped.c_str(), &st) != 0) {
    gLibraryError = mapped + ": no such file";
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    gLibraryError = mapped + ": not a regular file";
    return nullptr;
  }
  // The library's own dependencies: the dynamic loader takes them from its
  // run path, which a plug-in sets to its own directory ($ORIGIN).
  void* lib = dlopen(mapped.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    gLibraryError = e ? e : "cannot load library";
  }
  return lib;
}

bool IsLibraryResident(const char* name) {
  if (!name || !*name) return false;
  void* lib = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) {
    dlerror();  // not an error worth keeping
    return false;
  }
  dlclose(lib);  // gives back the count RTLD_NOLOAD took
  return true;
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
