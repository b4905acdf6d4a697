// A directory of a test's own under the system's temporary directory
// ($TMPDIR, else /tmp), removed with all it holds when the object goes: at the
// end of the test, also when an assertion ends it early.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
 public:
  // Makes a fresh empty "drelm-<tag>-XXXXXX"; Path() is empty when that failed.
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  TempDir& operator=(TempDir&&) = delete;

  const std::string& Path() const { return path_; }
  // Stands for its path wherever a path is asked for.
  operator const std::string&() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testsupport
