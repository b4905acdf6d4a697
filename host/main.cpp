// The host program: loads the engine library from beside itself and runs it.
#include <dlfcn.h>
#include <unistd.h>

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string DirectoryOfProgram(const char* argv0) {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string self = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv0);
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  // Headless, the input file is the player: without one there is nothing to play.
  const char* backend = getenv("DRELM_BACKEND");
  const char* input = getenv("DRELM_INPUT");
  if (backend && strcasecmp(backend, "headless") == 0 && (!input || !*input)) {
    fprintf(stderr,
            "drelm (headless): nothing to play: set DRELM_INPUT to a file of input events "
            "(README.md, \"Running without a screen\")\n");
    return 1;
  }
  std::string library = DirectoryOfProgram(argv[0]) + "/libdrelm.so";
  void* engine = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!engine) {
    fprintf(stderr, "drelm: cannot load the engine (%s)\n", dlerror());
    return 1;
  }
  using EntryFn = int (*)(void*, int, const char*);
  auto entry = reinterpret_cast<EntryFn>(dlsym(engine, "ExeMain"));
  if (!entry) {
    fprintf(stderr, "drelm: the engine library has no ExeMain\n");
    return 1;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int result = entry(engine, 0, commandLine.c_str());
  // The engine stays loaded: the process ends here anyway.
  return result == 1 ? 0 : 1;
}
