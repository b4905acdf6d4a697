// The demo scenario played through the host.
#include "support/demo_run.h"

namespace testsupport {

std::filesystem::path DemoDir() { return std::filesystem::path(DRELM_SOURCE_DIR) / "demo"; }

void CopyDemo(const std::string& dir) {
  std::filesystem::copy(DemoDir() / "DATA1", std::filesystem::path(dir) / "DATA1",
                        std::filesystem::copy_options::recursive);
}

HostRun RunDemoKeys(const TempDir& dir, const std::string& keyFile, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env) {
  // RunHost looks in the directory's DATA1/scenario.dat to decide whether to add the sample
  // plug-in, so the copy must come first.
  CopyDemo(dir);
  // The script is read from the source tree; a missing one reads as empty text.
  return RunHost(dir, ReadFile((DemoDir() / keyFile).string()), args, env);
}

::testing::AssertionResult RanCleanly(const HostRun& run) {
  if (run.exitCode != 0) return ::testing::AssertionFailure() << "exit code " << run.exitCode << "\n" << run.output;
  // Checked apart from the exit code, since a sanitizer can report an error and still let the
  // program end with 0.
  if (run.output.find("Sanitizer") != std::string::npos)
    return ::testing::AssertionFailure() << "a sanitizer report\n" << run.output;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
