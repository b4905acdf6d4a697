// A scenario directory for a test: a fresh temporary directory made the
// current one, with "DATA<n>" files written into it; the previous current
// directory comes back when the fixture goes.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace testsupport {

class ScenarioDir {
 public:
  explicit ScenarioDir(int dataSet = 1);
  ~ScenarioDir();
  ScenarioDir(const ScenarioDir&) = delete;
  ScenarioDir& operator=(const ScenarioDir&) = delete;

  // Writes "DATA<n>/<name>" (a name may hold '/' for a subdirectory).
  void Write(const std::string& name, const std::string& content) const;
  // Writes a file relative to the temporary directory itself.
  void WriteRaw(const std::string& relativePath, const std::string& content) const;
  const std::string& Root() const { return root_.Path(); }
  int DataSet() const { return dataSet_; }

 private:
  TempDir root_;
  std::string previous_;
  int dataSet_;
};

}  // namespace testsupport
