// Runs the host program headless on a scenario directory and reads its snapshots.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir(const std::string& tag);
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

struct HostRun {
  int exitCode = -1;
  std::string output;  // what the host printed on stdout and stderr
  std::string outDir;  // DRELM_OUT
};

// Runs the host in `workDir` with the input script `script` (DRELM_INPUT),
// the command line `args` and extra environment variables. Snapshots land in
// workDir + "/out".
HostRun RunHost(const std::string& workDir, const std::string& script, const std::vector<std::string>& args = {},
                const std::map<std::string, std::string>& env = {});

// The lines of a snapshot's text file.
std::vector<std::string> SnapLines(const HostRun& run, const std::string& name);

}  // namespace testsupport
