// The story flags from scripts: SetFlag, SetSFlag, CheckFlag, CCheckFlag,
// CheckFlagSwitch, SetBFlag, CheckBFlag and Flag on the character's flags
// and the script flag.
#include "framework/lists/b_list.h"
#include "world/script_cell_fixture.h"

namespace {

// Runs the flag commands as short scripts and checks three things: where the script went, what it
// printed, and what the flag holds afterwards. SetUp gives the active character a list of 16
// flags, so numbers 1 to 16 exist and 0 and 17 fail. Check drives tables of lines on flag 5
// through Branch, and Fails runs a line that must stop its script and hands back the printed text.
// The script flag is game->SFlag, a single value outside the list, so the tests set and read it
// directly.
class FlagCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    Enter();
    game->ActivePC->FlagList = new CBList;
    // Init has to succeed before a test touches a flag. The size 16 is what the failing cases with
    // flags 17, 40 and 99 depend on.
    ASSERT_EQ(game->ActivePC->FlagList->Init(16), 1);
  }
  // An ASSERT in a helper leaves just the helper, so a failed write is reported while the calling
  // test goes on.
  void SetFlag(int n, uint8_t value) const { ASSERT_EQ(game->ActivePC->FlagList->Set(n, value), 1); }
  // ASSERT needs a void function, hence the EXPECT here. The value starts at 0 so that there is
  // something defined to return when the read fails.
  int GetFlag(int n) const {
    uint8_t value = 0;
    EXPECT_EQ(game->ActivePC->FlagList->Get(n, &value), 1);
    return value;
  }
  // One line on flag 5 holding `before`: where it went, what was printed,
  // and flag 5 afterwards.
  struct Case {
    int before;
    std::string line;
    std::string to;
    int after;  // -1: not looked at
  };
  // Flag 5 is written anew for each row, so rows don't depend on one another and can be reordered.
  // Flags other than 5, and the script flag, are not reset between rows.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SetFlag(5, static_cast<uint8_t>(c.before));
      EXPECT_EQ(Branch(c.line), c.to) << c.line << " on " << c.before;
      if (c.after >= 0) {
        EXPECT_EQ(GetFlag(5), c.after) << c.line << " on " << c.before;
      }
    }
  }
  // The printed lines of a failing one-line script.
  std::vector<std::string> Fails(const std::string& line) {
    // The second script line is a probe: if the failing command let the script go on, "next" would
    // turn up among the printed lines and the comparison with the expected error would fail.
    EXPECT_EQ(Run({"10 " + line, "20 M next"}), 0) << line;
    return Printed();
  }
};

TEST_F(FlagCommands, SetFlagAndSetSFlag) {
  // Without a value the flag becomes 1. A signed value is added and held within 0 to 255: 2 - 3
  // gives 0 and 9 + 300 gives 255. An unsigned value is cut to its low 8 bits instead, so 300
  // becomes 300 - 256 = 44.
  Check({
      {9, "SetFlag 5", "next", 1},
      {9, "SetFlag 5 -3", "next", 6},
      {2, "SetFlag 5 -3", "next", 0},
      {9, "SetFlag 5 +300", "next", 255},
      {9, "SetFlag 5 300", "next", 44},
      {9, "SetFlag 5 -1", "next", 8},  // a sign makes it relative
      {9, "SetFlag 5 255", "next", 255},
  });
  // The script flag is cut the same way as a flag set to an unsigned value.
  EXPECT_EQ(Branch("SetSFlag 300"), "next");
  EXPECT_EQ(game->SFlag, 44);
  EXPECT_EQ(Fails("SetFlag 0"), Failed("SCRIPT ERROR (SetFlag): Could not set new value for flag 0", 0));
  // The relative form has to read the flag before it can write it, so a missing flag is reported
  // by the read and not, as in the line above, by the write.
  EXPECT_EQ(Fails("SetFlag 0 +1"), Failed("SCRIPT ERROR (SetFlag): Could not get value of flag 0", 0));
  EXPECT_EQ(Fails("SetFlag 17 2"), Failed("SCRIPT ERROR (SetFlag): Could not set new value for flag 17", 0));
  EXPECT_EQ(Fails("SetFlag"), Failed("SCRIPT ERROR (SetFlag): Argument underrun", 0));
  EXPECT_EQ(Fails("SetSFlag"), Failed("SCRIPT ERROR (SetSFlag): Argument underrun", 0));
  // Flag 16 is the last one in the list; the refused write to 17 must not have landed in it.
  EXPECT_EQ(GetFlag(16), 0);
}

TEST_F(FlagCommands, CheckFlagAndRanges) {
  // A range matches inclusively, with or without "==". The ordering conditions use the bound that
  // puts the value outside or on the edge: "> 2-4" and ">= 2-4" compare with 4, "< 2-4" and "<=
  // 2-4" with 2. So 3 fails both ">= 2-4" and "<= 2-4", though it lies within the range. CheckFlag
  // cuts its value to 8 bits, 259 - 256 = 3. Tag 0 ends the script in place of a jump.
  Check({
      {3, "CheckFlag 5 3 N100", "100", 3},         {3, "CheckFlag 5 259 N100", "100", 3},  // low 8 bits
      {4, "CheckFlag 5 3 N100", "next", 4},        {1, "CCheckFlag 5 2-4 N100", "next", -1},
      {2, "CCheckFlag 5 2-4 N100", "100", -1},     {4, "CCheckFlag 5 2-4 N100", "100", -1},
      {5, "CCheckFlag 5 2-4 N100", "next", -1},    {4, "CCheckFlag 5 > 2-4 N100", "next", -1},
      {5, "CCheckFlag 5 > 2-4 N100", "100", -1},   {3, "CCheckFlag 5 >= 2-4 N100", "next", -1},
      {4, "CCheckFlag 5 >= 2-4 N100", "100", -1},  {2, "CCheckFlag 5 <= 2-4 N100", "100", -1},
      {3, "CCheckFlag 5 <= 2-4 N100", "next", -1}, {1, "CCheckFlag 5 < 2-4 N100", "100", -1},
      {3, "CCheckFlag 5 != 2-4 N100", "next", -1}, {5, "CCheckFlag 5 != 2-4 N100", "100", -1},
      {3, "CCheckFlag 5 4-2 N100", "next", -1},                                             // read as 4-4
      {4, "CCheckFlag 5 4-2 N100", "100", -1},     {0, "CCheckFlag 5 -3 N100", "100", -1},  // a missing low is 0
      {3, "CCheckFlag 5 == -3 N100", "100", -1},   {4, "CCheckFlag 5 -3 N100", "next", -1},
      {4, "CCheckFlag 5 == 4 0", "end", -1},
  });
  // SFLAG in the place of the flag number makes the command read the script flag, so flag 5 has no
  // part in these two.
  game->SFlag = 1;
  EXPECT_EQ(Branch("CCheckFlag SFLAG == 1 N100"), "100");
  game->SFlag = 2;
  EXPECT_EQ(Branch("CCheckFlag SFLAG == 1 N100"), "next");
  EXPECT_EQ(Fails("CCheckFlag 5 => 1 N100"), Failed("SCRIPT ERROR (CCheckFlag): Unknown condition: =>", 0));
  EXPECT_EQ(Fails("CCheckFlag 0 1 N100"), Failed("SCRIPT ERROR (CCheckFlag): Could not get value", 0));
  EXPECT_EQ(Fails("CheckFlag 40 1 N100"), Failed("SCRIPT ERROR (CheckFlag): Could not get value of flag 40", 0));
  // Flag 5 is made equal to the compared 1, so both commands have a jump to make and come upon the
  // tag the script hasn't got.
  SetFlag(5, 1);
  EXPECT_EQ(Fails("CheckFlag 5 1 N99"), Failed("SCRIPT ERROR (CheckFlag): Invalid tag N99", 0));
  EXPECT_EQ(Fails("CCheckFlag 5 1 N99"), Failed("SCRIPT ERROR (CCheckFlag): Invalid tag N99", 0));
  EXPECT_EQ(Fails("CheckFlag 5 1"), Failed("SCRIPT ERROR (CheckFlag): Argument underrun", 0));
  EXPECT_EQ(Fails("CCheckFlag 5 1"), Failed("SCRIPT ERROR (CCheckFlag): Argument underrun", 0));
}

TEST_F(FlagCommands, CheckFlagSwitch) {
  // Pairs of value and tag are tried from the left until one matches. The values are cut to 8
  // bits, 258 - 256 = 2. A last value without a tag does no harm as long as it doesn't match: with
  // flag 5 at 3 the script simply goes on.
  Check({
      {1, "CheckFlagSwitch 5 1 N100 2 N200", "100", -1},
      {2, "CheckFlagSwitch 5 1 N100 2 N200", "200", -1},
      {3, "CheckFlagSwitch 5 1 N100 2 N200", "next", -1},
      {3, "CheckFlagSwitch 5 1 N100 2", "next", -1},
      {2, "CheckFlagSwitch 5 1 N100 258 N200", "200", -1},
  });
  game->SFlag = 2;
  EXPECT_EQ(Branch("CheckFlagSwitch SFLAG 1 N100 2 N200"), "200");
  // With flag 5 at 2 the unpaired value matches, and the same line that passed at 3 now fails for
  // want of its tag.
  SetFlag(5, 2);
  EXPECT_EQ(Fails("CheckFlagSwitch 5 1 N100 2"), Failed("SCRIPT ERROR (CheckFlagSwitch): Argument underrun", 0));
  EXPECT_EQ(Fails("CheckFlagSwitch 5 2 N99"), Failed("SCRIPT ERROR (CheckFlagSwitch): Invalid tag N99", 0));
  EXPECT_EQ(Fails("CheckFlagSwitch 99 2 N100"), Failed("SCRIPT ERROR (CheckFlagSwitch): Could not get value", 0));
}

TEST_F(FlagCommands, BitFlags) {
  // Bits count from 1 at the low end, so bit 3 is worth 4 and bit 8 is worth 128. SetBFlag sets
  // the bit unless a value of 0 follows, and "!" turns it over, 0 to 4 and back. CheckBFlag
  // compares the bit with the number as given: 2 matches neither a set nor a clear bit, so both of
  // those rows fall through.
  Check({
      {0, "SetBFlag 5 3", "next", 4},
      {0, "SetBFlag 5 8 1", "next", 128},
      {255, "SetBFlag 5 1 0", "next", 254},
      {255, "SetBFlag 5 1 256", "next", 254},  // low 8 bits: 0
      {0, "SetBFlag 5 3 !", "next", 4},
      {4, "SetBFlag 5 3 !", "next", 0},
      {4, "CheckBFlag 5 3 1 N100", "100", 4},
      {4, "CheckBFlag 5 3 0 N100", "next", 4},
      {0, "CheckBFlag 5 3 0 N100", "100", 0},
      {4, "CheckBFlag 5 3 2 N100", "next", 4},
      {0, "CheckBFlag 5 3 2 N100", "next", 0},
  });
  // The bit is checked before the flag is read.
  EXPECT_EQ(Fails("SetBFlag 40 9"), Failed("SCRIPT ERROR (SetBFlag): Bit 9 out of range", 0));
  EXPECT_EQ(Fails("SetBFlag 5 0"), Failed("SCRIPT ERROR (SetBFlag): Bit 0 out of range", 0));
  EXPECT_EQ(Fails("CheckBFlag 40 9 1 N100"), Failed("SCRIPT ERROR (CheckBFlag): Bit 9 out of range", 0));
  // Bit 1 is valid, so this time the missing flag is what gets reported.
  EXPECT_EQ(Fails("SetBFlag 40 1"), Failed("SCRIPT ERROR (SetBFlag): Could not get value of flag 40", 0));
  EXPECT_EQ(Fails("CheckBFlag 40 1 1 N100"), Failed("SCRIPT ERROR (CheckBFlag): Could not get value of flag 40", 0));
  EXPECT_EQ(Fails("CheckBFlag 5 1 1"), Failed("SCRIPT ERROR (CheckBFlag): Argument underrun", 0));
  EXPECT_EQ(Fails("SetBFlag 5"), Failed("SCRIPT ERROR (SetBFlag): Argument underrun", 0));
}

// Flag takes its options from left to right, and each works on what the earlier ones left: a value
// just set, a check result, or a bit field chosen with -BRANGE.
TEST_F(FlagCommands, FlagOptions) {
  // Successive -CHECK options are joined by "or", and -NOT turns the joined result over: 3 is
  // neither 1 nor 2, so with -NOT it jumps. -SET wraps at 8 bits, 250 + 10 = 260 giving 4 and 3 -
  // 10 giving 249. Under -BRANGE values and bit numbers count within the field: 0x3A has 3 in bits
  // 5 to 8, so +1 gives 0x4A. For bits 2 to 3, 7 is cut to 3 and shifted up by one to 6, and 0x38
  // with 6 is 0x3E.
  Check({
      {3, "Flag 5", "next", 3},
      {3, "Flag 12 -CHECK >= 3 -TAG N100", "next", 3},  // flag 12 is 0
      {1, "Flag 5 -CHECK == 1 -CHECK == 2 -TAG N100", "100", 1},
      {2, "Flag 5 -CHECK == 1 -CHECK == 2 -TAG N100", "100", 2},
      {3, "Flag 5 -CHECK == 1 -CHECK == 2 -TAG N100", "next", 3},
      {3, "Flag 5 -CHECK == 1 -CHECK == 2 -NOT -TAG N100", "100", 3},
      {2, "Flag 5 -CHECK == 1 -CHECK == 2 -NOT -TAG N100", "next", 2},
      {5, "Flag 5 -CHECK > 2-4 -TAG N100", "100", 5},
      {250, "Flag 5 -SET +10", "next", 4},  // wrapped, unlike SetFlag
      {3, "Flag 5 -SET -10", "next", 249},
      {3, "Flag 5 -SET 300", "next", 44},
      {3, "Flag 5 -SET +1 -CHECK == 4 -TAG N100", "100", 4},
      {4, "Flag 5 -CHECKBIT 3 1 -TAG N100", "100", 4},
      {4, "Flag 5 -CHECKBIT 3 0 -TAG N100", "next", 4},
      {0, "Flag 5 -SETBIT 8 1", "next", 128},
      {255, "Flag 5 -SETBIT 1 0", "next", 254},
      // A jump stands while the options go on.
      {1, "Flag 5 -CHECK == 1 -TAG N100 -SET 7", "100", 7},
      // The upper four bits as a counter, the lower four kept.
      {0x3A, "Flag 5 -BRANGE 5 8 -SET +1", "next", 0x4A},
      {0xFA, "Flag 5 -BRANGE 5 8 -SET +1", "next", 0x0A},  // the field wraps within itself
      {0x3A, "Flag 5 -BRANGE 5 8 -CHECK == 3 -TAG N100", "100", 0x3A},
      {0x3A, "Flag 5 -BRANGE 1 4 -SET 5", "next", 0x35},
      {0x3A, "Flag 5 -BRANGE 2 3 -SET 7", "next", 0x3E},  // cut to the field's bits
      // -SETBIT within a field puts the field back in place.
      {0x3A, "Flag 5 -BRANGE 5 8 -SETBIT 1 0", "next", 0x2A},
      {0x3A, "Flag 5 -BRANGE 5 8 -CHECKBIT 2 1 -TAG N100", "100", 0x3A},
  });
  game->SFlag = 0;
  EXPECT_EQ(Branch("Flag SFLAG -SETBIT 1 1"), "next");
  EXPECT_EQ(game->SFlag, 1);
  // The check sees the sum just written, 1 + 4 = 5.
  EXPECT_EQ(Branch("Flag SFLAG -SET +4 -CHECK == 5 -TAG N200"), "200");
  EXPECT_EQ(game->SFlag, 5);
  SetFlag(5, 0x3A);
  ASSERT_EQ(Run({"10 Flag 5 -DISPLAY -BRANGE 5 8 -DISPLAY", "20 M next"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"583next"});
}

TEST_F(FlagCommands, FlagFailures) {
  // The value 1 makes the check in the "-TAG N99" row hold, so that row gets as far as its missing
  // tag.
  SetFlag(5, 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Flag 40 -CHECK == 1", "SCRIPT ERROR (Flag): Could not get value"},
      {"Flag 5 -CHECK => 1", "SCRIPT ERROR (Flag -CHECK): Unknown condition: =>"},
      {"Flag 5 -CHECK ==", "SCRIPT ERROR (Flag -CHECK): Argument underrun"},
      {"Flag 5 -TAG", "SCRIPT ERROR (Flag -TAG): Argument underrun"},
      {"Flag 5 -SET", "SCRIPT ERROR (Flag -SET): Argument underrun"},
      {"Flag 5 -CHECKBIT 1", "SCRIPT ERROR (Flag -CHECKBIT): Argument underrun"},
      {"Flag 5 -SETBIT 1", "SCRIPT ERROR (Flag -SETBIT): Argument underrun"},
      {"Flag 5 -BRANGE 1", "SCRIPT ERROR (Flag -BRANGE): Argument underrun"},
      {"Flag 5 -CHECKBIT 9 1", "SCRIPT ERROR (Flag -CHECKBIT): Invalid bit 9 (must be 1-8)"},
      {"Flag 5 -CHECKBIT 1 2", "SCRIPT ERROR (Flag -CHECKBIT): Invalid value 2 (must be 0-1)"},
      {"Flag 5 -SETBIT 0 1", "SCRIPT ERROR (Flag -SETBIT): Invalid bit 0 (must be 1-8)"},
      {"Flag 5 -SETBIT 1 -1", "SCRIPT ERROR (Flag -SETBIT): Invalid value -1 (must be 0-1)"},
      {"Flag 5 -BRANGE 0 4", "SCRIPT ERROR (Flag -BRANGE): Invalid lower bit 0 (must be 1-8)"},
      {"Flag 5 -BRANGE 1 9", "SCRIPT ERROR (Flag -BRANGE): Invalid upper bit 9 (must be 1-8)"},
      {"Flag 5 -BRANGE 5 4", "SCRIPT ERROR (Flag -BRANGE): Invalid lower bit 5 (may not be greater than upper bit 4)"},
      {"Flag 5 -CHECK == 1 -TAG N99", "SCRIPT ERROR (Flag -TAG): Invalid tag N99"},
      {"Flag 5 -JUMP", "SCRIPT ERROR (Flag): Invalid option: -JUMP"},
      {"Flag", "SCRIPT ERROR (Flag): Argument underrun"},
  };
  // The message names the option that failed, or just the command when the flag or the option word
  // itself is at fault. A -1 for -SETBIT is a bad value here, not a relative one.
  for (const auto& [line, message] : cases) EXPECT_EQ(Fails(line), Failed(message, 0)) << line;
  // What came before the failing option stays written.
  EXPECT_EQ(Fails("Flag 5 -SET 9 -BRANGE 5 4"),
            Failed("SCRIPT ERROR (Flag -BRANGE): Invalid lower bit 5 (may not be greater than upper bit 4)", 0));
  EXPECT_EQ(GetFlag(5), 9);
}

TEST_F(FlagCommands, FlagsAreTheActiveCharacters) {
  SetFlag(5, 7);
  auto* other = new CPCObject;
  other->FlagList = new CBList;
  // Eight flags against the first character's sixteen: flag 9 exists for one and not for the
  // other, so the failure below shows whose list was used.
  ASSERT_EQ(other->FlagList->Init(8), 1);
  CPCObject* first = game->ActivePC;
  game->ActivePC = other;
  EXPECT_EQ(Branch("CheckFlag 5 0 N100"), "100");
  EXPECT_EQ(Branch("SetFlag 5 3"), "next");
  EXPECT_EQ(Fails("SetFlag 9 3"), Failed("SCRIPT ERROR (SetFlag): Could not set new value for flag 9", 0));
  // The first character goes back in before the other is deleted; otherwise the game would be left
  // pointing at freed memory.
  game->ActivePC = first;
  EXPECT_EQ(GetFlag(5), 7);
  uint8_t value = 0;
  // GetFlag reads through ActivePC, which is the first character again, so the other's list is
  // read directly.
  EXPECT_EQ(other->FlagList->Get(5, &value), 1);
  EXPECT_EQ(value, 3);
  delete other;
}

}  // namespace
