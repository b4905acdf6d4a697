// The player's consent to a plug-in: the file a scenario names, its bytes
// remembered once allowed, and the question.
#include "script/plugin_consent.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/files/sha256.h"
#include "framework/text/messages.h"
#include "platform/win_files.h"
#include "platform/win_headless.h"
#include "platform/win_library.h"

namespace {

// The C and C++ runtime and the engine's own library, by the names a
// library's dynamic section gives them: what a plug-in may load with it.
const char* const kRuntimeLibraries[] = {
    "libc.so.6",      "libm.so.6",     "libmvec.so.1",         "libpthread.so.0",       "libdl.so.2", "librt.so.1",
    "libstdc++.so.6", "libgcc_s.so.1", "ld-linux-x86-64.so.2", "ld-linux-aarch64.so.1", "libdrelm.so",
};

// The sanitizers' runtimes, of any version, which a sanitizer build links
// into everything it makes.
const char* const kSanitizerRuntimes[] = {"libasan.so.", "libubsan.so.", "liblsan.so.", "libtsan.so."};

bool IsRuntimeLibrary(const std::string& name) {
  for (const char* runtime : kRuntimeLibraries) {
    if (name == runtime) return true;
  }
  if (name.find('/') != std::string::npos) return false;  // a path, not a name
  for (const char* runtime : kSanitizerRuntimes) {
    if (name.compare(0, strlen(runtime), runtime) == 0) return true;
  }
  return false;
}

// The size, the ELF reading and the libraries of the plug-in: 1 when it may
// be hashed and asked about, else 0 with its line printed.
int CheckPlugInFile(const std::string& canonical) {
  FILE* file = CheckedFOpen(canonical.c_str(), "rb");
  if (!file) return 0;
  off_t size = -1;
  if (fseeko(file, 0, SEEK_END) == 0) size = ftello(file);
  if (size < 0) {
    fclose(file);
    return 0;
  }
  if (static_cast<uint64_t>(size) > kPlugInSizeLimit) {
    fclose(file);
    PrintMessage("ERROR (PlugInLoad): %s is larger than a plug-in may be (%llu MB)", canonical.c_str(),
                 static_cast<unsigned long long>(kPlugInSizeLimit >> 20));
    return 0;
  }
  ElfDynamic dynamic;
  std::string why;
  const int read = ReadElfDynamic(file, static_cast<uint64_t>(size), &dynamic, &why);
  fclose(file);
  if (!read) {
    PrintMessage("ERROR (PlugInLoad): %s is no 64-bit little-endian ELF shared library (%s)", canonical.c_str(),
                 why.c_str());
    return 0;
  }
  const std::string problem = PlugInDependencyProblem(canonical, dynamic, &win::IsLibraryResident);
  if (!problem.empty()) {
    PrintMessage("%s", problem.c_str());
    return 0;
  }
  return 1;
}

// "<digest> <path>": one allowed plug-in a line.
std::string AllowedLine(const std::string& digest, const std::string& canonical) { return digest + " " + canonical; }

bool IsRemembered(const std::string& line) {
  const std::string list = PlugInAllowedListPath();
  if (list.empty()) return false;
  FILE* file = win::OpenFile(list.c_str(), "r");
  if (!file) return false;
  bool found = false;
  char buffer[8192];
  while (!found && fgets(buffer, sizeof(buffer), file)) {
    size_t n = strlen(buffer);
    while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r')) buffer[--n] = '\0';
    found = line == buffer;
  }
  fclose(file);
  return found;
}

void Remember(const std::string& line) {
  const std::string list = PlugInAllowedListPath();
  if (list.empty()) return;
  const std::string dir = list.substr(0, list.rfind('/'));
  const std::string parent = dir.substr(0, dir.rfind('/'));
  if (!win::IsDirectory(parent.c_str())) win::CreateDirectory(parent.c_str());
  if (!win::IsDirectory(dir.c_str())) win::CreateDirectory(dir.c_str());
  FILE* file = win::OpenFile(list.c_str(), "a");
  if (!file) {
    PrintMessage("WARNING: Could not remember the plug-in in %s", list.c_str());
    return;
  }
  // A record cut short matches no plug-in, so a failed write only means the
  // player is asked again; say so rather than pass it over.
  fprintf(file, "%s\n", line.c_str());
  if (!CheckedFClose(file)) PrintMessage("WARNING: Could not remember the plug-in in %s", list.c_str());
}

}  // namespace

std::vector<std::string> PlugInRuntimeLibraries() {
  std::vector<std::string> names(std::begin(kRuntimeLibraries), std::end(kRuntimeLibraries));
  for (const char* runtime : kSanitizerRuntimes) names.push_back(std::string(runtime) + "*");
  return names;
}

int ResolvePlugInFile(int dataSet, const char* value, std::string* canonical) {
  if (!value || !*value || !canonical) return 0;
  std::string name = value;
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0) {
    name.replace(name.size() - 4, 4, ".so");
  }
  char path[1024];
  if (!BuildDataPath(path, sizeof(path), dataSet, name.c_str())) return 0;
  const std::string dataDir = win::RealPath(("DATA" + std::to_string(dataSet)).c_str());
  const std::string file = win::RealPath(path);
  if (dataDir.empty() || file.empty()) return 0;
  if (file.compare(0, dataDir.size() + 1, dataDir + "/") != 0) return 0;
  if (!win::IsRegularFile(file.c_str())) return 0;
  *canonical = file;
  return 1;
}

std::string PlugInAllowedListPath() {
  const std::string config = win::UserConfigDir();
  return config.empty() ? std::string() : config + "/drelm/plugins.allowed";
}

std::string PlugInDependencyProblem(const std::string& canonical, const ElfDynamic& dynamic,
                                    bool (*resident)(const char* name)) {
  const std::string head = "ERROR (PlugInLoad): " + canonical;
  if (dynamic.filters) return head + " names filter libraries to load with it";
  for (const std::string& name : dynamic.needed) {
    if (!IsRuntimeLibrary(name)) {
      return head + " needs " + name + ", a library other than the C and C++ runtime and the engine's own";
    }
    // A library the process holds is taken by its name; any other is looked
    // for along the plug-in's own run path before the system's directories.
    if (!resident(name.c_str()) && !dynamic.runPaths.empty()) {
      return head + " needs " + name + ", which its own run path may supply in place of the system's";
    }
  }
  return std::string();
}

int ConsentToPlugIn(const std::string& canonical) {
  if (!CheckPlugInFile(canonical)) return 0;
  std::string digest;
  if (!FileSHA256(canonical.c_str(), &digest)) return 0;
  // A run from an input file answers for itself and leaves the player's list
  // alone, so that it plays alike wherever it runs.
  if (const int scripted = win::ScriptedPlugInConsent(); scripted >= 0) return scripted;
  const std::string line = AllowedLine(digest, canonical);
  if (IsRemembered(line)) return 1;
  if (!GetCurrentTD() || !GetCurrentInput()) return 0;
  PrintMessageNNL("Allow plug-in %s to run its own code? ", canonical.c_str());
  if (!AskYesNo()) return 0;
  Remember(line);
  return 1;
}
