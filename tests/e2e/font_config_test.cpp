// The same screens whatever fonts the machine offers: the demo's start screen, an error line and the
// character menu's help, snapped under the system's font configuration and under one made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/host_runner.h"

namespace {

using testsupport::HostRun;
using testsupport::ReadFile;
using testsupport::RunHost;
using testsupport::TempDir;
using testsupport::WriteFile;

const char kSerif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// A configuration with one face, DejaVu Serif, that fontconfig is told is
// monospaced and also goes by the engine's own face names; it comes first
// for "monospace", where the system's configuration offers DejaVu Sans Mono.
std::string WriteFontConfig(const std::string& dir) {
  std::filesystem::create_directories(dir + "/fonts");
  std::filesystem::create_directories(dir + "/cache");
  std::filesystem::create_symlink(kSerif, dir + "/fonts/DejaVuSerif.ttf");
  WriteFile(dir + "/fonts.conf",
            "<?xml version=\"1.0\"?>\n"
            "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig>\n"
            "  <dir>" +
                dir +
                "/fonts</dir>\n"
                "  <cachedir>" +
                dir +
                "/cache</cachedir>\n"
                "  <match target=\"scan\">\n"
                "    <test name=\"family\"><string>DejaVu Serif</string></test>\n"
                "    <edit name=\"family\" mode=\"append\"><string>Fixedsys</string><string>Courier</string></edit>\n"
                "    <edit name=\"spacing\" mode=\"assign\"><const>mono</const></edit>\n"
                "  </match>\n"
                "  <alias binding=\"strong\"><family>monospace</family><prefer><family>DejaVu "
                "Serif</family></prefer></alias>\n"
                "</fontconfig>\n");
  return dir + "/fonts.conf";
}

// What fontconfig itself offers for a pattern under a configuration.
std::string Offered(const std::string& config, const std::string& pattern) {
  std::string command = "FONTCONFIG_FILE='" + config + "' fc-match -f '%{family}|%{spacing}' '" + pattern + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof(buffer), pipe)) out += buffer;
  pclose(pipe);
  return out;
}

// The snapshots of one run of the demo: name -> bytes of .txt and .png.
std::map<std::string, std::string> SnapTheDemo(const std::map<std::string, std::string>& env) {
  TempDir dir("fontconfig-demo");
  std::filesystem::copy(std::filesystem::path(DRELM_SOURCE_DIR) / "demo" / "DATA1",
                        std::filesystem::path(dir.Path()) / "DATA1", std::filesystem::copy_options::recursive);
  HostRun run = RunHost(dir,
                        "snap start\nkey 3\nsnap error\nkey SPACE\n"
                        "key 2\nkey F1\nsnap help\nkey SPACE\nkey ESCAPE\n",
                        {}, env);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, std::string> snaps;
  for (const char* name : {"start", "error", "help"}) {
    for (const char* kind : {".txt", ".png"})
      snaps[std::string(name) + kind] = ReadFile(run.outDir + "/" + name + kind);
  }
  return snaps;
}

TEST(FontConfig, TheScreensAreTheSameWhicheverMonospacedFaceComesFirst) {
  ASSERT_TRUE(std::filesystem::exists(kSerif)) << "fonts-dejavu-core is missing";
  TempDir fonts("fontconfig");
  const std::string config = WriteFontConfig(fonts.Path());
  // The premise: the configuration offers another face first, and one that
  // claims the engine's face names.
  EXPECT_EQ(Offered(config, "monospace"), "DejaVu Serif,Fixedsys,Courier|100");
  EXPECT_EQ(Offered(config, "Fixedsys"), "DejaVu Serif,Fixedsys,Courier|100");

  const auto system = SnapTheDemo({});
  const auto made = SnapTheDemo({{"FONTCONFIG_FILE", config}});
  EXPECT_NE(system.at("start.txt").find("1: Start new game (default character)"), std::string::npos);
  EXPECT_NE(system.at("error.txt").find("Current save does not exist"), std::string::npos);
  EXPECT_NE(system.at("help.txt").find("Please refer to the documentation"), std::string::npos);
  for (const auto& [name, bytes] : system) {
    SCOPED_TRACE(name);
    EXPECT_GT(bytes.size(), 20u);
    EXPECT_TRUE(bytes == made.at(name));
  }
}

}  // namespace
