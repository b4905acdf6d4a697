// The demo's map-object scripts through the host: the field's cache, boulder
// and rat nest, and in the town Tomas, the storeroom lever, the temple's
// offering chest and nightfall, from the key script kept in demo/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/demo_run.h"
#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::ReadFile;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

// The rows a command printed: those after the last row that begins with
// the command's word, up to the prompt that follows.
std::vector<std::string> Reply(const HostRun& run, const std::string& name, const std::string& command) {
  const std::vector<std::string> rows = SnapLines(run, name);
  for (size_t i = rows.size(); i-- > 0;)
    if (rows[i].rfind(command, 0) == 0)
      return std::vector<std::string>(rows.begin() + static_cast<long>(i), rows.end());
  return {};
}

TEST(DemoObjects, TheObjectsScriptPlaysEachMapObjectScript) {
  TempDir dir("demo-objects");
  HostRun run = testsupport::RunDemoKeys(dir, "objects.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  struct Step {
    const char* snap;
    const char* command;  // the row the reply follows
    std::vector<std::string> said;
  };
  const Step steps[] = {
      {"cache", "CMD: EAST", {"A loose stone by the road hides a cache of coins!"}},
      {"boulder", "CMD: SOUTH", {"You put your shoulder to the boulder and push it off the cave mouth."}},
      {"nest", "CMD: SOUTH", {"A giant rat scrambles out of the nest!"}},
      {"nest2", "CMD: SOUTH", {"Something stirs in the nest, but a rat blocks the way out."}},
      {"tomas",
       "CMD: TALK -- EAST -- Tomas",
       {"Tomas: A rat king holds my storeroom. The old lever south of here might do it."}},
      {"lever", "CMD: SOUTH", {"You pull the old lever: the storeroom floor drops away under the rat king!"}},
      {"reward",
       "CMD: TALK -- EAST -- Tomas",
       {"Tomas: The rat king is gone! Let me fill your torch, and I will walk with you."}},
      {"chest",
       "CMD: NORTH",
       {"You lift the lid of the offering chest...", "The temple guard cries out and draws steel."}},
  };
  for (const Step& s : steps) {
    const std::vector<std::string> reply = Reply(run, s.snap, s.command);
    ASSERT_FALSE(reply.empty()) << s.snap;
    for (const std::string& text : s.said) EXPECT_TRUE(Has(reply, text)) << s.snap << ": " << text;
    EXPECT_EQ(reply.back(), "CMD:") << s.snap;
    EXPECT_FALSE(Has(reply, "ERROR")) << s.snap;
  }
  // The second visit to the nest made no second rat.
  EXPECT_FALSE(Has(Reply(run, "nest2", "CMD: SOUTH"), "A giant rat scrambles out of the nest!"));
  // Nightfall comes on the town's twelfth turn, once.
  const std::vector<std::string> night = SnapLines(run, "night");
  EXPECT_TRUE(Has(night, "Night falls over the town; the townsfolk head home."));
  EXPECT_FALSE(Has(night, "ERROR"));
  EXPECT_FALSE(Has(night, "SCRIPT ERROR"));
}

}  // namespace
