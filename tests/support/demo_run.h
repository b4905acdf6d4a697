// The demo scenario played through the host: copied into a test's own
// directory and run with one of its key scripts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace testsupport {

// The demo scenario's folder in the source tree.
std::filesystem::path DemoDir();

// Copies the demo's DATA1 into dir.
void CopyDemo(const std::string& dir);

// Copies the demo into dir, then runs the host there on the key script
// keyFile (a file of the demo's folder, such as "cells.keys"), with the
// command line and environment RunHost takes.
HostRun RunDemoKeys(const TempDir& dir, const std::string& keyFile, const std::vector<std::string>& args = {},
                    const std::map<std::string, std::string>& env = {});

// Whether the run ended with exit code 0 and no sanitizer report; the
// failure shows what the host printed.
::testing::AssertionResult RanCleanly(const HostRun& run);

}  // namespace testsupport
