// The demo's effects script through the host: the spike trap's message, the
// swamp and the sleeping flowers with their saves, the shrine spirit's words,
// and F aiming the target cursor and firing at empty grass.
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

// A snapshot's rows without the field's turn script, whose wind blows on
// some turns and not on others.
std::vector<std::string> Snap(const HostRun& run, const std::string& name) {
  std::vector<std::string> rows;
  for (const std::string& row : SnapLines(run, name))
    if (row != "A cold wind blows in from the sea.") rows.push_back(row);
  return rows;
}

// The rows after the last one that reads `row`.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& row) {
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i] == row) return std::vector<std::string>(lines.begin() + static_cast<long>(i) + 1, lines.end());
  return {};
}

TEST(DemoEffects, TheEffectsScriptStepsOnTheFieldsEffectsAndFires) {
  TempDir dir("demo-effects");
  HostRun run = testsupport::RunDemoKeys(dir, "effects.txt");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  const std::vector<std::string> trap = Snap(run, "trap");
  ASSERT_GE(trap.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(trap.end() - 3, trap.end()),
            (std::vector<std::string>{"CMD: NORTH", "Spikes pierce your feet: 5 damage!", "CMD:"}));

  // The swamp's fumes are kept off by the charm, by the fortitude save, or
  // poison the character: one of the three, whichever the dice give.
  const std::vector<std::string> swamp = After(Snap(run, "swamp"), "Spikes pierce your feet: 5 damage!");
  ASSERT_EQ(swamp.size(), 3u);
  EXPECT_EQ(swamp[0], "CMD: EAST");
  EXPECT_TRUE(swamp[1] == "Swamp Fumes resisted by Antidote Charm" || swamp[1] == "Swamp Fumes evaded!" ||
              swamp[1] == "The swamp's fumes make you sick!")
      << swamp[1];
  EXPECT_EQ(swamp[2], "CMD:");

  // The flowers: evaded by the will save, or sleep until a save wakes.
  const std::vector<std::string> flowers = After(Snap(run, "flowers"), swamp[1]);
  ASSERT_GE(flowers.size(), 3u);
  EXPECT_EQ(flowers[0], "CMD: EAST");
  if (flowers[1] == "You are asleep!") {
    EXPECT_TRUE(Has(flowers, "You wake up!"));
  } else {
    EXPECT_EQ(flowers[1], "Sleeping Flowers evaded!");
  }
  EXPECT_EQ(flowers.back(), "CMD:");

  // The spirit's cell runs its script.
  const std::vector<std::string> spirit = Snap(run, "spirit");
  ASSERT_GE(spirit.size(), 3u);
  // (the field's turn script may speak on the same turn)
  const std::vector<std::string> stepped = After(spirit, "CMD: EAST");
  ASSERT_FALSE(stepped.empty());
  EXPECT_EQ(stepped[0], "The spirit whispers: beware the red flowers, traveller.");
  EXPECT_EQ(stepped.back(), "CMD:");
  EXPECT_FALSE(Has(spirit, "ERROR"));

  // F on foot: no vehicle, no weapon to fire.
  const std::vector<std::string> fired = Snap(run, "fired");
  ASSERT_GE(fired.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(fired.end() - 2, fired.end()),
            (std::vector<std::string>{"CMD: FIRE WHAT?", "CMD:"}));
  EXPECT_FALSE(Has(Snap(run, "fired"), "ERROR"));
}

}  // namespace
