// The temporary scenario directory of the data and game tests.
#include "support/scenario_dir.h"

#include <filesystem>

#include "support/host_runner.h"

namespace testsupport {

ScenarioDir::ScenarioDir(int dataSet) : dataSet_(dataSet) {
  root_ = MakeTempDir("scenario");
  previous_ = std::filesystem::current_path().string();
  std::filesystem::create_directories(root_ + "/DATA" + std::to_string(dataSet));
  std::filesystem::current_path(root_);
}

ScenarioDir::~ScenarioDir() {
  std::error_code error;
  std::filesystem::current_path(previous_, error);
  std::filesystem::remove_all(root_, error);
}

void ScenarioDir::Write(const std::string& name, const std::string& content) const {
  WriteRaw("DATA" + std::to_string(dataSet_) + "/" + name, content);
}

void ScenarioDir::WriteRaw(const std::string& relativePath, const std::string& content) const {
  std::filesystem::path path = std::filesystem::path(root_) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  WriteFile(path.string(), content);
}

}  // namespace testsupport
