// The include rule of the engine's folders: a file includes its own layer and
// the layers below it, the game object's record is open to every subsystem
// that defines its methods, and only platform/ and host/ include a system
// library's header. CheckIncludeOrder lists every include of a source tree
// that breaks the rule.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace layers {

// The layers from the ground up; commands takes its place above world when it
// is written.
inline const std::vector<std::string> kLayerOrder = {"platform", "framework", "script", "data", "display",
                                                     "world",    "commands",  "shell",  "host"};

// CGame's record: each subsystem defines the game object's methods of its own
// topic, so each may include the record, wherever it stands below world.
inline const char kGameRecord[] = "world/game.h";
inline const char kFirstGameLayer[] = "script";

// The C++ library and the C library it carries: what every layer may include.
inline const std::set<std::string> kStandardHeaders = {"algorithm",
                                                       "any",
                                                       "array",
                                                       "atomic",
                                                       "bit",
                                                       "bitset",
                                                       "cassert",
                                                       "cctype",
                                                       "cerrno",
                                                       "cfloat",
                                                       "charconv",
                                                       "chrono",
                                                       "cinttypes",
                                                       "climits",
                                                       "clocale",
                                                       "cmath",
                                                       "compare",
                                                       "concepts",
                                                       "condition_variable",
                                                       "csetjmp",
                                                       "csignal",
                                                       "cstdarg",
                                                       "cstddef",
                                                       "cstdint",
                                                       "cstdio",
                                                       "cstdlib",
                                                       "cstring",
                                                       "ctime",
                                                       "cuchar",
                                                       "cwchar",
                                                       "cwctype",
                                                       "deque",
                                                       "exception",
                                                       "execution",
                                                       "filesystem",
                                                       "format",
                                                       "forward_list",
                                                       "fstream",
                                                       "functional",
                                                       "initializer_list",
                                                       "iomanip",
                                                       "ios",
                                                       "iosfwd",
                                                       "iostream",
                                                       "istream",
                                                       "iterator",
                                                       "limits",
                                                       "list",
                                                       "locale",
                                                       "map",
                                                       "memory",
                                                       "memory_resource",
                                                       "mutex",
                                                       "new",
                                                       "numbers",
                                                       "numeric",
                                                       "optional",
                                                       "ostream",
                                                       "queue",
                                                       "random",
                                                       "ranges",
                                                       "ratio",
                                                       "regex",
                                                       "scoped_allocator",
                                                       "set",
                                                       "shared_mutex",
                                                       "span",
                                                       "sstream",
                                                       "stack",
                                                       "stdexcept",
                                                       "streambuf",
                                                       "string",
                                                       "string_view",
                                                       "system_error",
                                                       "thread",
                                                       "tuple",
                                                       "type_traits",
                                                       "typeindex",
                                                       "typeinfo",
                                                       "unordered_map",
                                                       "unordered_set",
                                                       "utility",
                                                       "valarray",
                                                       "variant",
                                                       "vector",
                                                       "version",
                                                       "assert.h",
                                                       "ctype.h",
                                                       "errno.h",
                                                       "float.h",
                                                       "inttypes.h",
                                                       "limits.h",
                                                       "locale.h",
                                                       "math.h",
                                                       "setjmp.h",
                                                       "signal.h",
                                                       "stdarg.h",
                                                       "stddef.h",
                                                       "stdint.h",
                                                       "stdio.h",
                                                       "stdlib.h",
                                                       "string.h",
                                                       "time.h",
                                                       "uchar.h",
                                                       "wchar.h",
                                                       "wctype.h"};

inline int LayerRank(const std::string& layer) {
  auto at = std::find(kLayerOrder.begin(), kLayerOrder.end(), layer);
  return at == kLayerOrder.end() ? -1 : static_cast<int>(at - kLayerOrder.begin());
}

// Whether a file of layer `from` may include `header` ("folder/name.h" for a
// quoted include, the bare name for an angled one).
inline bool IncludeAllowed(const std::string& from, const std::string& header, bool angled) {
  const int fromRank = LayerRank(from);
  if (angled) return kStandardHeaders.count(header) || from == "platform" || from == "host";
  if (header == kGameRecord && fromRank >= LayerRank(kFirstGameLayer)) return true;
  const size_t slash = header.find('/');
  if (slash == std::string::npos) return false;  // a quoted header outside every folder
  const int toRank = LayerRank(header.substr(0, slash));
  return toRank >= 0 && toRank <= fromRank;
}

// One include against the rule: the file (relative to the tree) and its line.
struct IncludeViolation {
  std::string file;
  int line;
  std::string text;
};

// Every include of the .h and .cpp files of the layer folders under root (and
// of the folders inside them) that breaks the rule, in file order.
inline std::vector<IncludeViolation> CheckIncludeOrder(const std::filesystem::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::filesystem::path> files;
  for (const std::string& layer : kLayerOrder) {
    const std::filesystem::path dir = root / layer;
    if (!std::filesystem::is_directory(dir)) continue;
    // A layer's folders by topic (world/maps/, world/party/...) are the layer's own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<IncludeViolation> found;
  for (const auto& path : files) {
    const std::string layer = std::filesystem::relative(path, root).begin()->string();
    std::ifstream in(path);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (!std::regex_search(text, match, kInclude)) continue;
      if (!IncludeAllowed(layer, match[2].str(), match[1].str() == "<"))
        found.push_back({std::filesystem::relative(path, root).string(), line, text});
    }
  }
  return found;
}

}  // namespace layers
