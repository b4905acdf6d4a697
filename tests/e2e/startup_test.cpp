// The host program end to end: start, close, exit status and the exit snapshot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>

#include "support/host_runner.h"

namespace {

using testsupport::RunHost;
using testsupport::TempDir;

// The script takes no snapshot itself, so both exit files come from the closing of the program.
// Its first line also shows that a line starting with # is skipped.
TEST(Startup, HeadlessRunClosesCleanlyAndSnapsTheExit) {
  TempDir dir("startup");
  auto run = RunHost(dir, "# just close the window\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.png"));
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.txt"));
  std::string png = testsupport::ReadFile(run.outDir + "/exit.png");
  // This has to be an ASSERT: substr(1, 3) throws on an empty string. A PNG file opens with an
  // 8-byte signature that carries the letters PNG in bytes 1 to 3.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// There is no close event here. Running out of events must end the program just as normally, with
// status 0 and the exit snapshot.
TEST(Startup, AnExhaustedScriptClosesTheWindow) {
  TempDir dir("startup");
  auto run = RunHost(dir, "wait 500\nsnap middle\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/middle.png"));
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.png"));
}

// How often a line stands in the output.
int Count(const std::string& output, const std::string& line) {
  int n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // stands twice in "aaa".
  for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) ++n;
  return n;
}

TEST(Startup, EachDriverErrorIsOneLineAndTheHostFails) {
  TempDir dir("startup");
  const std::string input = dir.Path() + "/input.txt";
  struct Case {
    const char* script;
    std::map<std::string, std::string> env;
    std::string line;
  };
  const Case cases[] = {
      {"# keys\nkey A\nkey NOSUCHKEY\n", {}, input + ":3: unknown key \"NOSUCHKEY\""},
      {"press X\n", {}, input + ":1: unknown event \"press\""},
      {"wait soon\n", {}, input + ":1: wait needs milliseconds"},
      {"allow cheats\n", {}, input + ":1: allow needs \"plugins\""},
      {"",
       {{"DRELM_INPUT", dir.Path() + "/missing.txt"}},
       dir.Path() + "/missing.txt: cannot read the input file (No such file or directory)"},
      {"", {{"DRELM_SCREEN", "640by480"}}, "DRELM_SCREEN \"640by480\" must be WIDTHxHEIGHT"},
      {"", {{"DRELM_SCREEN", "0x480"}}, "DRELM_SCREEN \"0x480\" must be WIDTHxHEIGHT"},
      {"", {{"DRELM_OUT", input + "/out"}}, "DRELM_OUT " + input + "/out cannot be written (Not a directory)"},
      {"", {{"DRELM_BACKEND", "vulkan"}}, "drelm: unknown DRELM_BACKEND \"vulkan\" (headless or sdl)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto run = RunHost(dir, c.script, {}, c.env);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // With the newline added, the message must end its line, and it must appear exactly once.
    EXPECT_EQ(Count(run.output, c.line + "\n"), 1) << run.output;
    // No other back end was tried instead.
    EXPECT_EQ(run.output.find("cannot open a window"), std::string::npos) << run.output;
    EXPECT_FALSE(testsupport::FileExists(run.outDir + "/exit.png"));
  }
}

TEST(Startup, TheHeadlessHostWithoutAnInputFileSaysItHasNothingToPlay) {
  TempDir dir("startup");
  // Two cases must give the same message: DRELM_INPUT removed from the environment, through the
  // last argument of RunHost, and DRELM_INPUT present but empty.
  for (const std::map<std::string, std::string>& env :
       {std::map<std::string, std::string>{}, std::map<std::string, std::string>{{"DRELM_INPUT", ""}}}) {
    auto run =
        RunHost(dir, "", {}, env, env.empty() ? std::vector<std::string>{"DRELM_INPUT"} : std::vector<std::string>{});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The whole output is compared, so any additional line fails the test.
    EXPECT_EQ(run.output,
              "drelm (headless): nothing to play: set DRELM_INPUT to a file of input events "
              "(README.md, \"Running without a screen\")\n");
    EXPECT_FALSE(testsupport::FileExists(run.outDir + "/exit.png"));
  }
}

TEST(Startup, WithoutADisplayTheWindowedHostSaysSoOnceAndFails) {
  // A machine whose console can show a window would open one here.
  for (const char* card : {"/dev/dri/card0", "/dev/dri/card1"}) {
    // Read and write access to a graphics card may let SDL open a window without a display server,
    // so the test is skipped there.
    if (access(card, R_OK | W_OK) == 0) GTEST_SKIP() << card << " can show a window";
  }
  TempDir dir("startup");
  // The three variables are removed so that a developer's own desktop session or chosen SDL driver
  // cannot affect the result.
  auto run = RunHost(dir, "", {}, {{"DRELM_BACKEND", "sdl"}}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.exitCode, 1) << run.output;  // not stopped by the runner's alarm
  // SDL's own fallback drivers are refused, or SDL finds none: either way one message.
  const std::string ending = "; set DRELM_BACKEND=headless to run without a display\n";
  // The reason in the middle of the message depends on how SDL failed, so only its fixed end and
  // start are counted, once each.
  EXPECT_EQ(Count(run.output, ending), 1) << run.output;
  EXPECT_EQ(Count(run.output, "drelm: cannot open a window ("), 1) << run.output;
}

}  // namespace
