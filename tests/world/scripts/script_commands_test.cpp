// The two game-command executors' dispatch and the conventions the command
// families share: counts, numbers, options, positions, jumps and exits.
#include <set>

#include "world/script_commands/script_command_args.h"
#include "world/script_game_fixture.h"

namespace {

// Drives the game-command layer directly, without running whole scripts. Handlers are swapped into
// the game's ScriptCommands table or lines are built by hand, then the dispatcher or a shared
// argument helper is called. What is checked is the return value, the engine's Result and the
// printed messages. Printed() hands over the lines gathered since its last call, so a check placed
// after another sees new output alone. gReached is shared by the recording handler and the
// dispatch test, which clears it before each call.
std::vector<uint16_t> gReached;

// Returns 1 without touching the engine, so an ERROR found in Result after a dispatch was set by
// the dispatcher and not by this handler.
int Record(CGame*, CScriptEngine*, CScriptCommand* line) {
  gReached.push_back(line->Code);
  return 1;
}

// The two predicates restate the expected split independently of the table. The ranges interleave:
// 109 and 110 belong to the first executor although 108 and 111 belong to the second, and 99
// belongs to neither.
bool OwnedByFirst(int code) { return (code >= 23 && code <= 98) || code == 109 || code == 110; }
bool OwnedBySecond(int code) { return (code >= 100 && code <= 108) || (code >= 111 && code <= 185); }

class ScriptCommands : public ScriptGameTest {};

TEST_F(ScriptCommands, EveryCodeReachesItsOwnSlotAndTheRestAreNoCommands) {
  // The slots of unowned codes are filled too. An empty gReached for code 99, say, therefore
  // proves that the code was refused by range and not because its slot was null.
  game->ScriptCommands.fill(&Record);
  CScriptEngine engine;
  for (int code = 0; code <= 190; ++code) {
    gReached.clear();
    // An unowned code leaves ERROR behind. Without this reset the next unowned code would pass its
    // Result check even if the dispatcher had set nothing.
    engine.Result = CScriptEngine::NORM;
    auto line = CodeLine(static_cast<uint16_t>(code));
    const int result = game->RunScriptCommand(&engine, line.get());
    if (OwnedByFirst(code) || OwnedBySecond(code)) {
      EXPECT_EQ(result, 1) << code;
      EXPECT_EQ(gReached, std::vector<uint16_t>{static_cast<uint16_t>(code)}) << code;
      EXPECT_TRUE(Printed().empty()) << code;
    } else {
      EXPECT_EQ(result, 0) << code;
      EXPECT_TRUE(gReached.empty()) << code;
      EXPECT_EQ(engine.Result, CScriptEngine::ERROR) << code;
      EXPECT_EQ(Printed(), (std::vector<std::string>{"SCRIPT ERROR: Invalid command (" + std::to_string(code) + ")",
                                                     "SCRIPT ERROR: Line 0"}))
          << code;
    }
  }
  // The second executor owns neither the first's codes between its own nor
  // the word "Test".
  for (uint16_t code : {23, 98, 109, 110, 186}) {
    gReached.clear();
    auto line = CodeLine(code);
    // Called directly, because RunScriptCommand would accept 23, 98, 109 and 110. The slots still
    // hold Record, so the refusal must come from this executor's own ranges.
    EXPECT_EQ(game->RunScriptCommand2(&engine, line.get()), 0) << code;
    EXPECT_TRUE(gReached.empty());
    EXPECT_EQ(Printed(), (std::vector<std::string>{"SCRIPT ERROR: Invalid command (" + std::to_string(code) + ")",
                                                   "SCRIPT ERROR: Line 0"}));
  }
  // No line: nothing to do.
  EXPECT_EQ(game->RunScriptCommand(&engine, nullptr), 1);
  EXPECT_TRUE(Printed().empty());
}

TEST_F(ScriptCommands, AHandlersResultIsReturnedUnchanged) {
  // Both codes lie in the second executor's ranges but are entered through RunScriptCommand, so
  // the results are checked over the whole way back to the caller.
  game->ScriptCommands[105] = [](CGame*, CScriptEngine* e, CScriptCommand*) { return ScriptCommandFail(e); };
  game->ScriptCommands[120] = [](CGame*, CScriptEngine* e, CScriptCommand*) { return ScriptCommandIncomplete(e); };
  CScriptEngine engine;
  auto failing = CodeLine(105);
  EXPECT_EQ(game->RunScriptCommand(&engine, failing.get()), 0);
  EXPECT_EQ(engine.Result, CScriptEngine::ERROR);
  // A handler's failure prints its line alone. "Invalid command" is kept for codes that have no
  // owner.
  EXPECT_EQ(Printed(), std::vector<std::string>{"SCRIPT ERROR: Line 0"});
  auto incomplete = CodeLine(120);
  // An incomplete command counts as a success by its return value. The caller has to look at
  // Result to tell it from a finished one.
  EXPECT_EQ(game->RunScriptCommand(&engine, incomplete.get()), 1);
  EXPECT_EQ(engine.Result, CScriptEngine::INC);
}

TEST_F(ScriptCommands, EveryWordHasAHandlerOfItsOwn) {
  const ScriptCommandTable table = DefaultScriptCommands();
  std::set<ScriptCommandHandler> seen;
  for (int code = 0; code <= kLastScriptCommandCode; ++code) {
    if (OwnedByFirst(code) || OwnedBySecond(code)) {
      ASSERT_NE(table[code], nullptr) << code;
      // insert() reports false for a handler already in the set, so two codes wired to one
      // function fail here, at the second of them.
      EXPECT_TRUE(seen.insert(table[code]).second) << code << " shares its handler";
    } else {
      EXPECT_EQ(table[code], nullptr) << code;
    }
  }
  // Every command word of those codes is one of them.
  for (size_t i = 0; i < kScriptWordCount; ++i) {
    const int code = kScriptWords[i].code;
    // Words outside the game-command range are skipped. Inside it, a word given an unowned code
    // such as 99 would fail.
    if (code >= kFirstGameCommandCode && code <= kLastScriptCommandCode) {
      EXPECT_TRUE(OwnedByFirst(code) || OwnedBySecond(code)) << kScriptWords[i].word;
    }
  }
}

TEST_F(ScriptCommands, UnderrunLinesNameTheCommandAndTheOption) {
  struct Case {
    int args, least;
    const char* word;
    const char* option;
    const char* printed;  // null: enough arguments
  };
  const Case kCases[] = {
      {3, 4, "CheckPos", nullptr, "SCRIPT ERROR (CheckPos): Argument underrun"},
      {4, 4, "CheckPos", nullptr, nullptr},
      {0, 1, "CMessage", nullptr, "SCRIPT ERROR (CMessage): Argument underrun"},
      {2, 3, "Teleport", "-OFFSET", "SCRIPT ERROR (Teleport -OFFSET): Argument underrun"},
      {0, 0, "Pass", nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    // The line's code is 30 in every row, yet the messages name Teleport or CMessage: the name
    // comes from the caller's argument, not from the line.
    auto line = CodeLine(30, std::vector<std::string>(static_cast<size_t>(c.args), "1"));
    EXPECT_EQ(CheckScriptArgs(line.get(), c.least, c.word, c.option), c.printed ? 0 : 1) << c.word;
    EXPECT_EQ(Printed(), c.printed ? std::vector<std::string>{c.printed} : std::vector<std::string>{}) << c.word;
  }
  // A missing line is an underrun even when no arguments are required, whereas the existing empty
  // line in the last row passes with the same minimum of 0.
  EXPECT_EQ(CheckScriptArgs(nullptr, 0, "Pos"), 0);
  EXPECT_EQ(Printed(), std::vector<std::string>{"SCRIPT ERROR (Pos): Argument underrun"});
}

TEST_F(ScriptCommands, NumbersAreDecimalPrefixesCutToTheirWidth) {
  struct Case {
    const char* text;
    int32_t value;
    uint16_t u16;
    uint8_t u8;
  };
  // Reading stops at the first character that is not part of the number, so "$10" gives 0. The
  // narrower reads keep the low bits: 70000 - 65536 = 4464, and 4464 - 17 * 256 = 112. For -5 they
  // wrap to 65536 - 5 = 65531 and 256 - 5 = 251.
  const Case kCases[] = {
      {"12abc", 12, 12, 12},    {"abc", 0, 0, 0}, {"$10", 0, 0, 0},      {"70000", 70000, 4464, 112},
      {"  -5", -5, 65531, 251}, {"+7", 7, 7, 7},  {"300", 300, 300, 44}, {"", 0, 0, 0},
  };
  for (const Case& c : kCases) {
    auto line = CodeLine(30, {c.text});
    EXPECT_EQ(ScriptArgInt(line.get(), 0), c.value) << c.text;
    EXPECT_EQ(ScriptArgU16(line.get(), 0), c.u16) << c.text;
    EXPECT_EQ(ScriptArgU8(line.get(), 0), c.u8) << c.text;
  }
  auto none = CodeLine(30);
  EXPECT_EQ(ScriptArgInt(none.get(), 0), 0);  // no argument there
  EXPECT_EQ(ScriptArgInt(nullptr, 0), 0);
}

TEST_F(ScriptCommands, OptionWordsMatchExactlyAndAnUnknownOneFails) {
  auto line = CodeLine(26, {"-PC", "-pc", "%s%n"});
  EXPECT_EQ(ScriptArgIs(line.get(), 0, "-PC"), 1);
  EXPECT_EQ(ScriptArgIs(line.get(), 1, "-PC"), 0);
  // An index past the last argument is simply no match, so callers can test for an optional word
  // without checking the count first.
  EXPECT_EQ(ScriptArgIs(line.get(), 5, "-PC"), 0);
  CScriptEngine engine;
  EXPECT_EQ(ScriptInvalidOption(&engine, "TileFX", line->GetArg(1)), 0);
  EXPECT_EQ(engine.Result, CScriptEngine::ERROR);
  // A script's word is printed as it stands, never read as a format.
  EXPECT_EQ(ScriptInvalidOption(&engine, "TileFX", line->GetArg(2)), 0);
  EXPECT_EQ(Printed(),
            (std::vector<std::string>{"SCRIPT ERROR (TileFX): Invalid option: -pc", "SCRIPT ERROR: Line 0",
                                      "SCRIPT ERROR (TileFX): Invalid option: %s%n", "SCRIPT ERROR: Line 0"}));
}

TEST_F(ScriptCommands, PositionsAreAWordOrTwoNumbers) {
  game->PartyX = 4;
  game->PartyY = 5;
  game->ScriptObjectX = 9;
  game->ScriptObjectY = -2;
  struct Case {
    std::vector<std::string> args;
    int result, x, y, index;
    const char* printed;
  };
  // The index ends on the next unread argument: one further after a word, two after a pair of
  // numbers. An underrun leaves the index and both coordinates as they were, even when one number
  // was present, as with {"3"}.
  const Case kCases[] = {
      {{"PC", "7"}, 1, 4, 5, 1, nullptr},
      {{"TARGET"}, 1, 9, -2, 1, nullptr},
      {{"3", "12", "-X"}, 1, 3, 12, 2, nullptr},
      {{"pc", "1"}, 1, 0, 1, 2, nullptr},  // not a word of its: a number
      {{"3"}, 0, -1, -1, 0, "SCRIPT ERROR (Pos): Argument underrun"},
      {{}, 0, -1, -1, 0, "SCRIPT ERROR (Pos): Argument underrun"},
  };
  for (const Case& c : kCases) {
    auto line = CodeLine(37, c.args);
    int index = 0;
    // The start values differ from what the successful rows expect, so an output that was not
    // written shows up.
    int32_t x = -1, y = -1;
    EXPECT_EQ(ReadScriptPosition(*game, line.get(), &index, &x, &y, "Pos"), c.result) << c.args.size();
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(Printed(), c.printed ? std::vector<std::string>{c.printed} : std::vector<std::string>{});
  }
}

TEST_F(ScriptCommands, PositionOptionsAreReadLeftToRight) {
  game->PartyX = 4;
  game->PartyY = 5;
  game->ScriptObjectX = 9;
  game->ScriptObjectY = -2;
  // An offset moves the position an earlier option set; a later -PC sets it afresh.
  auto line = CodeLine(28, {"-TARGET", "-XOS", "2", "-YOS", "-1", "-FOO", "-PC", "-YOS"});
  int32_t x = 0, y = 0;
  int index = 0;
  std::vector<ScriptPositionOption> results;
  // Here the index is left on the last argument used, unlike ReadScriptPosition, because the loop
  // steps it once more. Eight arguments thus give six results: "-XOS 2" goes from 1 to 2, "-YOS
  // -1" from 3 to 4. An unknown option must not move the index, or the -PC after -FOO would be
  // passed over.
  for (; index < line->ArgCount; ++index) {
    results.push_back(ReadScriptPositionOption(*game, line.get(), &index, &x, &y, "Teleport"));
    // By now -TARGET has set (9, -2) and the offsets have made it 9 + 2 = 11 and -2 - 1 = -3.
    if (index == 4) {
      EXPECT_EQ(x, 11);
      EXPECT_EQ(y, -3);
    }
  }
  using P = ScriptPositionOption;
  EXPECT_EQ(results, (std::vector<P>{P::kRead, P::kRead, P::kRead, P::kNotPosition, P::kRead, P::kUnderrun}));
  // The party's own position, free of the earlier offsets. The final -YOS has no number and
  // changes nothing.
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(Printed(), std::vector<std::string>{"SCRIPT ERROR (Teleport -YOS): Argument underrun"});

  // The second executor's words: "PC" as 16-bit values, "TARGET", nothing else.
  game->PartyX = 70000;
  // The party's 70000 is cut to 70000 - 65536 = 4464, while TARGET below keeps its -2 instead of
  // becoming 65534.
  EXPECT_EQ(ReadScriptPositionWord(*game, "PC", &x, &y, "StartCircleIterator"), 1);
  EXPECT_EQ(x, 4464);
  EXPECT_EQ(ReadScriptPositionWord(*game, "TARGET", &x, &y, "StartCircleIterator"), 1);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, -2);
  // The word is case-sensitive, and a null word is reported as an empty one. Neither refusal
  // prints a "Line" message, since no engine is passed in.
  EXPECT_EQ(ReadScriptPositionWord(*game, "Pc", &x, &y, "StartCircleIterator"), 0);
  EXPECT_EQ(ReadScriptPositionWord(*game, nullptr, &x, &y, "StartCircleIterator"), 0);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"SCRIPT ERROR (StartCircleIterator): Invalid position Pc",
                                                 "SCRIPT ERROR (StartCircleIterator): Invalid position "}));
}

TEST_F(ScriptCommands, JumpsByIDAndByTag) {
  // The ID 10 appears twice, at indexes 0 and 2, so that a plain ID and an "N" tag can be told
  // apart.
  WriteScript("jumps.dat", {"10 NOOP", "20 NOOP", "10 NOOP"});
  CLoadedScript* script = LoadScriptFP("DATA1\\jumps.dat", 1);
  ASSERT_NE(script, nullptr);
  CScriptEngine engine;
  engine.SetScript(script);
  engine.CurPos = 2;
  EXPECT_EQ(ScriptJumpID(&engine, 20, "CheckPos"), 1);
  EXPECT_EQ(engine.NextPos, 1);
  // "N10" lands on index 2 and not on the first 10 at index 0. With the script standing at index
  // 2, "N20" misses below although index 1 has that ID: an "N" tag does not turn back to earlier
  // lines.
  EXPECT_EQ(ScriptJumpTag(&engine, "N10", "CheckPCTerrainCollision"), 1);
  EXPECT_EQ(engine.NextPos, 2);
  EXPECT_TRUE(Printed().empty());

  struct Miss {
    bool byTag;
    uint16_t id;
    const char* tag;
    const char* printed;
  };
  const Miss kMisses[] = {
      {false, 99, nullptr, "SCRIPT ERROR (CheckPos): Invalid tag 99"},
      {false, 65535, nullptr, "SCRIPT ERROR (CheckPos): Invalid tag 65535"},
      {true, 0, "N20", "SCRIPT ERROR (CheckPCTerrainCollision): Invalid tag N20"},
      {true, 0, "77", "SCRIPT ERROR (CheckPCTerrainCollision): Invalid tag 77"},
  };
  for (const Miss& m : kMisses) {
    engine.Result = CScriptEngine::NORM;
    const int result =
        m.byTag ? ScriptJumpTag(&engine, m.tag, "CheckPCTerrainCollision") : ScriptJumpID(&engine, m.id, "CheckPos");
    EXPECT_EQ(result, 0) << m.printed;
    EXPECT_EQ(engine.Result, CScriptEngine::ERROR);
    EXPECT_EQ(Printed(), (std::vector<std::string>{m.printed, "SCRIPT ERROR: Line 2"}));
  }
  // ID 0 ends the script.
  EXPECT_EQ(ScriptJumpID(&engine, 0, "CheckPos"), 1);
  EXPECT_TRUE(engine.IsDone());
  // The engine was given this script, so it is reset before the script is freed and does not
  // outlive it with a stale pointer.
  engine.Reset();
  FreeScript(script);
}

TEST_F(ScriptCommands, TheExitsLeaveTheirStates) {
  CScriptEngine engine;
  EXPECT_EQ(ScriptCommandIncomplete(&engine), 1);
  EXPECT_EQ(engine.Result, CScriptEngine::INC);
  EXPECT_EQ(ScriptCommandFail(&engine), 0);
  EXPECT_EQ(engine.Result, CScriptEngine::ERROR);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"SCRIPT ERROR: Line 0"}));
}

}  // namespace
