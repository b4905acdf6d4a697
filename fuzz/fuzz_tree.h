// The scratch tree of a fuzz target: one directory per process, made current, and the files one input becomes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_tree {

// A plain array, not a std::string: it must outlive the exit handler that
// removes the directory.
inline char gScratch[80];

inline void RemoveScratch() {
  std::error_code ignored;
  if (chdir("/") == 0) std::filesystem::remove_all(gScratch, ignored);
}

// Makes the scratch directory with its "DATA1" and "save" once, and enters
// it for one input, so that the loaders' data-set paths resolve inside it.
// The fuzzer's own reads and writes (the corpus, the artifacts) happen
// between inputs, in the directory it was started in, which comes back when
// the guard goes.
class InTree {
 public:
  explicit InTree(const char* tag) {
    home_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home_ < 0) abort();
    if (!gScratch[0]) {
      snprintf(gScratch, sizeof(gScratch), "/tmp/drelm-fuzz-%s-XXXXXX", tag);
      if (!mkdtemp(gScratch)) abort();
      std::filesystem::create_directories(std::string(gScratch) + "/DATA1");
      std::filesystem::create_directories(std::string(gScratch) + "/save");
      atexit(RemoveScratch);
    }
    if (chdir(gScratch) != 0) abort();
  }
  ~InTree() {
    if (fchdir(home_) != 0) abort();
    close(home_);
  }
  InTree(const InTree&) = delete;
  InTree& operator=(const InTree&) = delete;

 private:
  int home_ = -1;
};

// Empties DATA1 and save between inputs.
inline void Clear() {
  for (const char* dir : {"DATA1", "save"}) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
  }
}

inline void Write(const std::string& path, const std::string& bytes) {
  // A save's files lie a directory deeper ("save/Default1/...").
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ignored;
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) abort();
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
}

// The separator between the files of one input; every dictionary holds it.
constexpr const char kSeparator[] = "\n--8<--\n";

// The input cut at each separator: the files of one tree, in order.
inline std::vector<std::string> Files(const uint8_t* data, size_t size) {
  std::vector<std::string> files;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t step = strlen(kSeparator);
  size_t start = 0;
  for (;;) {
    size_t at = text.find(kSeparator, start);
    if (at == std::string::npos) break;
    files.push_back(text.substr(start, at - start));
    start = at + step;
  }
  files.push_back(text.substr(start));
  return files;
}

// Writes the input's files under the given names (extra files are dropped,
// missing ones are not written).
inline void WriteTree(const uint8_t* data, size_t size, const std::vector<std::string>& names) {
  Clear();
  std::vector<std::string> files = Files(data, size);
  for (size_t i = 0; i < files.size() && i < names.size(); ++i) Write(names[i], files[i]);
}

}  // namespace fuzz_tree
