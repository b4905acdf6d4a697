// The temporary scenario directory of the data and game tests.
#include "support/scenario_dir.h"

#include <filesystem>

#include "support/host_runner.h"

namespace testsupport {

ScenarioDir::ScenarioDir(int dataSet) : root_("scenario"), dataSet_(dataSet) {
  previous_ = std::filesystem::current_path().string();
  std::filesystem::create_directories(Root() + "/DATA" + std::to_string(dataSet));
  std::filesystem::current_path(Root());
}

// The directory itself goes with root_, after the way out of it.
ScenarioDir::~ScenarioDir() {
  std::error_code error;
  std::filesystem::current_path(previous_, error);
}

void ScenarioDir::Write(const std::string& name, const std::string& content) const {
  WriteRaw("DATA" + std::to_string(dataSet_) + "/" + name, content);
}

void ScenarioDir::WriteRaw(const std::string& relativePath, const std::string& content) const {
  std::filesystem::path path = std::filesystem::path(Root()) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  WriteFile(path.string(), content);
}

}  // namespace testsupport
