// Talk and trade in the demo, run from the key script kept in demo/: the
// harbour master mends the raft as far as his yard goes, Tam the fisher
// talks through his conversation script, Old Marta gives a loaf once, sells
// arrows and buys back a torch at half price.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/demo_run.h"
#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

// The last n rows of a snapshot.
std::vector<std::string> Tail(const std::vector<std::string>& rows, size_t n) {
  return {rows.end() - static_cast<long>(std::min(n, rows.size())), rows.end()};
}

TEST(DemoTrade, TheHarbourTamAndMartaAnswerTheTalkKey) {
  TempDir dir("demo-trade");
  HostRun run = testsupport::RunDemoKeys(dir, "trade.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  EXPECT_EQ(Tail(SnapLines(run, "harbour"), 5),
            (std::vector<std::string>{"CMD: TALK -- NORTH -- Harbour Master",
                                      "The yard can patch any hull, for a price.",
                                      "The harbour yard mends:", "1: Raft 6/10 (0E 2N)", "Cost: 2, pay?"}))
      << run.output;
  EXPECT_EQ(Tail(SnapLines(run, "repaired"), 3), (std::vector<std::string>{"Cost: 2, pay? YES", "Done", "CMD:"}));

  auto tam = SnapLines(run, "tam");
  EXPECT_TRUE(Has(tam, "CMD: TALK -- WEST -- Tam the Fisher"));
  EXPECT_TRUE(Has(tam, "Tam looks up from his net."));
  EXPECT_TRUE(Has(tam, "Herring, mostly. The sea is cold and the fish are fat."));
  EXPECT_TRUE(Has(tam, "The old raft by the shore? The harbour master patches it for a coin or two."));
  EXPECT_EQ(Tail(tam, 2), (std::vector<std::string>{"Fair winds to you.", "CMD:"}));

  EXPECT_EQ(Tail(SnapLines(run, "buy"), 6),
            (std::vector<std::string>{"Buy or sell? BUY", "Old Marta sells:", "1: 1 Bread for 2", "2: 1 Torch for 4",
                                      "3: 10 Arrows for 3", "?"}));
  EXPECT_EQ(Tail(SnapLines(run, "bought"), 3),
            (std::vector<std::string>{"? 3", "Here, a loaf for the road, on the house.", "CMD:"}));
  auto sold = SnapLines(run, "sold");
  EXPECT_EQ(Tail(sold, 9), (std::vector<std::string>{"Buy or sell? SELL", "Old Marta buys:", "1: 1 Bread for 1",
                                                     "2: 1 Torch for 3", "3: 10 Arrows for 2", "? 2",
                                                     "How many (you have 3)? 1", "You sell 1 Torch for 3", "CMD:"}));
  // The loaf is given once: the second talk passes the gift over.
  EXPECT_EQ(std::count(sold.begin(), sold.end(), "Here, a loaf for the road, on the house."), 1);
  EXPECT_FALSE(Has(sold, "ERROR"));
}

}  // namespace
