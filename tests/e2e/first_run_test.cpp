// Every key script of the demo plays alike on a machine where the player
// never answered the plug-in question, where the plug-in was allowed, and
// where an earlier answer allowed other bytes than the plug-in has now: a run
// from an input file decides for itself and leaves the player's list alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/files/sha256.h"
#include "support/host_runner.h"

namespace {

using testsupport::HostRun;
using testsupport::ReadFile;
using testsupport::RunHost;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace fs = std::filesystem;

std::vector<std::string> DemoKeyScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(DRELM_SOURCE_DIR) / "demo")) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".keys" || ext == ".txt")) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

enum class Consent { Never, Allowed, OtherBytes };

// The snapshots' texts of one run of the script in `work` (made afresh from
// the demo each time, so every run sees the same paths).
std::map<std::string, std::string> Play(const std::string& work, const std::string& script, Consent consent,
                                        std::string* log) {
  const fs::path demo = fs::path(DRELM_SOURCE_DIR) / "demo";
  fs::remove_all(work);
  fs::create_directories(work);
  for (const char* name : {"DATA1", "DFStrip.cfg", "sign.bmp"}) {
    fs::copy(demo / name, fs::path(work) / name, fs::copy_options::recursive);
  }
  fs::create_directories(fs::path(work) / "stripped");
  fs::create_directories(fs::path(work) / "save");
  const fs::path plugin = fs::path(work) / "DATA1" / "plugins" / "sample.so";
  fs::create_directories(plugin.parent_path());
  fs::copy_file(std::string(DRELM_PLUGIN_DIR) + "/sample.so", plugin, fs::copy_options::overwrite_existing);
  const std::string config = work + "/player-config";
  std::string digest(64, '0');
  if (consent == Consent::Allowed) {
    EXPECT_TRUE(FileSHA256(plugin.c_str(), &digest));
  }
  if (consent != Consent::Never) {
    fs::create_directories(config + "/drelm");
    WriteFile(config + "/drelm/plugins.allowed", digest + " " + fs::canonical(plugin).string() + "\n");
  }
  const std::string list = consent == Consent::Never ? "" : ReadFile(config + "/drelm/plugins.allowed");
  HostRun run = RunHost(work, ReadFile((demo / script).string()), {},
                        {{"XDG_CONFIG_HOME", config}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(run.exitCode, 0) << script << "\n" << run.output;
  // The player's list is neither made nor changed.
  if (consent == Consent::Never) {
    EXPECT_FALSE(testsupport::FileExists(config + "/drelm/plugins.allowed")) << script;
  } else {
    EXPECT_EQ(ReadFile(config + "/drelm/plugins.allowed"), list) << script;
  }
  *log = run.output;
  std::map<std::string, std::string> snaps;
  if (fs::is_directory(run.outDir)) {
    for (const auto& entry : fs::directory_iterator(run.outDir)) {
      if (entry.path().extension() == ".txt") snaps[entry.path().filename().string()] = ReadFile(entry.path().string());
    }
  }
  return snaps;
}

class FirstRun : public ::testing::TestWithParam<std::string> {};

TEST_P(FirstRun, GivesTheSameScreensWhateverThePlayerAnsweredBefore) {
  const std::string& script = GetParam();
  TempDir dir("first-run");
  const std::string work = dir.Path() + "/demo";
  // The script allows the demo's own plug-in itself.
  EXPECT_NE(("\n" + ReadFile(std::string(DRELM_SOURCE_DIR) + "/demo/" + script)).find("\nallow plugins\n"),
            std::string::npos);
  std::string log;
  const auto never = Play(work, script, Consent::Never, &log);
  ASSERT_FALSE(never.empty()) << script << " took no snapshot\n" << log;
  for (const auto& [name, text] : never) {
    EXPECT_EQ(text.find("Allow plug-in"), std::string::npos) << script << " " << name;
    // The demo's scripts let its own plug-in run.
    EXPECT_EQ(text.find("Failed to load plugin"), std::string::npos) << script << " " << name;
  }
  for (Consent consent : {Consent::Allowed, Consent::OtherBytes}) {
    const auto again = Play(work, script, consent, &log);
    ASSERT_EQ(again.size(), never.size()) << script << "\n" << log;
    for (const auto& [name, text] : never) {
      auto found = again.find(name);
      ASSERT_NE(found, again.end()) << script << ": no " << name;
      EXPECT_EQ(found->second, text) << script << ": " << name << " differs";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, FirstRun, ::testing::ValuesIn(DemoKeyScripts()),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                           std::string name;
                           for (char c : row.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
