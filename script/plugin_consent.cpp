// The player's consent to a plug-in: the file a scenario names, its bytes
// remembered once allowed, and the question.
#include "script/plugin_consent.h"

#include <cstdio>
#include <cstring>

#include "framework/data_path.h"
#include "framework/messages.h"
#include "framework/sha256.h"
#include "platform/win_files.h"

namespace {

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
  fprintf(file, "%s\n", line.c_str());
  fclose(file);
}

}  // namespace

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

int ConsentToPlugIn(const std::string& canonical) {
  std::string digest;
  if (!FileSHA256(canonical.c_str(), &digest)) return 0;
  const std::string line = AllowedLine(digest, canonical);
  if (IsRemembered(line)) return 1;
  if (!GetCurrentTD() || !GetCurrentInput()) return 0;
  PrintMessageNNL("Allow plug-in %s to run its own code? ", canonical.c_str());
  if (!AskYesNo()) return 0;
  Remember(line);
  return 1;
}
