// Runs the host program headless on a scenario directory and reads its snapshots.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/text_match.h"

namespace testsupport {

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

struct HostRun {
  int exitCode = -1;
  std::string output;  // what the host printed on stdout and stderr
  std::string outDir;  // DRELM_OUT
};

// Runs the host in `workDir` with the input script `script` (DRELM_INPUT),
// the command line `args`, extra environment variables and the variables
// `unset` taken away. Snapshots land in workDir + "/out". A host that has not
// ended after a minute is stopped (exit code 128 + SIGALRM).
HostRun RunHost(const std::string& workDir, const std::string& script, const std::vector<std::string>& args = {},
                const std::map<std::string, std::string>& env = {}, const std::vector<std::string>& unset = {});

// The lines of a snapshot's text file.
std::vector<std::string> SnapLines(const HostRun& run, const std::string& name);

}  // namespace testsupport
