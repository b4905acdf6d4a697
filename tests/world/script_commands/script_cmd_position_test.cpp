// CheckPos, CCheckPos and CheckMoveAction: where the party stands and how it
// got there.
#include "world/script_cell_fixture.h"

namespace {

// Runs one position or movement command at a time against a fixed party position or last-move
// value, and compares where the script goes next. SetUp puts the party on map 1 at column 6, row
// 4, so each expected branch follows from those three numbers. Successful branches go through
// Check, while malformed lines are run directly and must return 0 and print their error.
class PositionTests : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    Enter();
    game->PartyX = 6;
    game->PartyY = 4;
  }
  // `to` is the tag the line jumps to, "next" when the script falls through, or "end" when it
  // stops, as a jump to tag 0 does.
  struct Case {
    std::string line;
    std::string to;
  };
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Branch(c.line), c.to) << c.line;
  }
};

TEST_F(PositionTests, CheckPosNeedsMapColumnAndRowToHold) {
  // Map 0 and a negative column or row match anything. 65537 is 0x10001, whose low 16 bits are 1,
  // so it matches map 1.
  Check({
      {"CheckPos 0 -1 -1 100", "100"},
      {"CheckPos 1 6 4 100", "100"},
      {"CheckPos 65537 6 -1 100", "100"},  // the map as 16 bits
      {"CheckPos 1 6 -5 200", "200"},      // any row
      {"CheckPos 2 6 4 100", "next"},
      {"CheckPos 0 5 4 100", "next"},
      {"CheckPos 0 6 3 100", "next"},
      {"CheckPos 0 -1 -1 0", "end"},
      {"CheckPos 0 -1 -1 $5", "end"},  // a Def reference reads as 0 here
  });
  EXPECT_EQ(Run({"10 CheckPos 0 -1 -1"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckPos): Argument underrun", 0));
  // The position matches here, so the missing tag is what stops the line.
  EXPECT_EQ(Run({"10 CheckPos 0 -1 -1 99"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckPos): Invalid tag 99", 0));
}

TEST_F(PositionTests, CCheckPosClausesFromLeftToRight) {
  // Repeated options of one kind are alternatives, but -MAP and -POS must both hold. In the third
  // case map 3 fails at -TAG 100, then map 1 starts afresh and reaches 200. With no condition -TAG
  // jumps, so -NOT alone prevents it.
  Check({
      {"CCheckPos -MAP 3 -MAP 1 -TAG 100", "100"},  // alternatives
      {"CCheckPos -MAP 3 -MAP 4 -TAG 100", "next"},
      {"CCheckPos -MAP 3 -TAG 100 -MAP 1 -TAG 200", "200"},  // a failed -TAG unsets both states
      {"CCheckPos -MAP 1 -TAG 100 -MAP 4 -TAG 200", "100"},
      {"CCheckPos -POS 5-8 4 -TAG 100", "100"},
      {"CCheckPos -POS 5-8 10 -TAG 100", "next"},
      {"CCheckPos -POS 7-9 4 -TAG 100", "next"},
      {"CCheckPos -POS 8-5 4 -TAG 100", "next"},  // 8-5 is column 8 only
      {"CCheckPos -POS 6-5 4 -TAG 100", "100"},
      {"CCheckPos -POS -1-7 4 -TAG 100", "next"},  // a negative lower value never matches
      {"CCheckPos -POS 0 0 -POS 6 4 -TAG 100", "100"},
      {"CCheckPos -MAP 1 -POS 6 3 -TAG 100", "next"},
      {"CCheckPos -MAP 2 -POS 6 4 -TAG 100", "next"},
      {"CCheckPos -TAG 100", "100"},
      {"CCheckPos -NOT -TAG 100", "next"},
      {"CCheckPos -MAP 2 -NOT -TAG 100", "100"},
      {"CCheckPos -MAP 1 -TAG 0", "end"},
  });
  struct Fail {
    const char* line;
    std::string error;
  };
  // Option names are case-sensitive, so -map is rejected.
  const Fail fails[] = {
      {"10 CCheckPos", "SCRIPT ERROR (CCheckPos): Argument underrun"},
      {"10 CCheckPos -MAP", "SCRIPT ERROR (CCheckPos -MAP): Argument underrun"},
      {"10 CCheckPos -POS 5", "SCRIPT ERROR (CCheckPos -POS): Argument underrun"},
      {"10 CCheckPos -MAP 1 -TAG", "SCRIPT ERROR (CCheckPos -TAG): Argument underrun"},
      {"10 CCheckPos -MAP 1 -TAG 99", "SCRIPT ERROR (CCheckPos -TAG): Invalid tag 99"},
      {"10 CCheckPos -map 1", "SCRIPT ERROR (CCheckPos): Invalid option: -map"},
  };
  for (const Fail& f : fails) {
    EXPECT_EQ(Run({f.line}), 0) << f.line;
    EXPECT_EQ(Printed(), Failed(f.error, 0)) << f.line;
  }
}

TEST_F(PositionTests, CheckMoveActionByTheLastMove) {
  struct Move {
    uint8_t kind;
    std::vector<Case> cases;
  };
  // Kind 6 meets DOWN, so !DOWN falls through.
  const Move moves[] = {
      {5, {{"CheckMoveAction UP DOWN 50", "50"}, {"CheckMoveAction !NONE 60", "60"}, {"CheckMoveAction N 50", "next"}}},
      {6, {{"CheckMoveAction UP DOWN 50", "50"}, {"CheckMoveAction !DOWN 60", "next"}}},
      {0, {{"CheckMoveAction !NONE 60", "next"}, {"CheckMoveAction NONE 60", "60"}}},
      {2, {{"CheckMoveAction W S E 70", "70"}, {"CheckMoveAction E LEFT 70", "70"}}},  // LEFT is never reached
      {7, {{"CheckMoveAction ENTER 0", "end"}}},
  };
  for (const Move& m : moves) {
    game->LastMoveKind = m.kind;
    Check(m.cases);
  }
  // S does not match kind 1, so reading goes on to LEFT and fails; the message drops the "!".
  game->LastMoveKind = 1;
  EXPECT_EQ(Run({"10 CheckMoveAction S !LEFT 50"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckMoveAction): Invalid action: LEFT", 0));
  EXPECT_EQ(Run({"10 CheckMoveAction 50"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckMoveAction): Argument underrun", 0));
  EXPECT_EQ(Run({"10 CheckMoveAction N 99"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckMoveAction): Invalid tag 99", 0));
}

}  // namespace
