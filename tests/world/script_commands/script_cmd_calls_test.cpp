// Script, RunCommands and RunTemplateCommands: scripts that call scripts,
// lines of their own and templates.
#include <algorithm>

#include "world/script_party_fixture.h"

namespace {

using testsupport::Has;

// Runs scripts that start other scripts or lines, and compares the whole printed output, so the
// order of messages is tested along with their text. Nested failures print from the inside out,
// the called part first and the RunScript line last.
class ScriptCalls : public ScriptPartyTest {
 protected:
  void SetUp() override {
    ScriptPartyTest::SetUp();
    Enter();
  }
};

TEST_F(ScriptCalls, ScriptRunsANestedScriptWithItsOwnFlag) {
  // The called script prints the flag it sees, which makes the value handed over visible.
  Script(2, {"10 CM \"flag \" -SFLAG -NL"});
  dir.Write("quest.dat", "SCRIPT: 1\n10 M \"quest\"\nEND\n");
  struct Case {
    std::string line;
    std::vector<std::string> printed;
  };
  // Without an option the called script sees 0, and C passes on the caller's 200. 300 does not fit
  // in 8 bits and arrives as 300 - 256 = 44. With -FN the argument is a file name rather than a
  // script number.
  const Case cases[] = {
      {"10 Script 2", {"flag 0"}},
      {"10 Script 2 -SFLAG C", {"flag 200"}},
      {"10 Script 2 -SFLAG 300", {"flag 44"}},
      {"10 Script quest.dat -FN", {"quest"}},
  };
  for (const Case& c : cases) {
    // Set again for each case, so that the check after the run tells a restored 200 from a
    // leftover of the case before.
    game->SFlag = 200;
    EXPECT_EQ(Run({c.line}), 1) << c.line;
    EXPECT_EQ(Lines(), c.printed) << c.line;
    EXPECT_EQ(game->SFlag, 200) << c.line;  // put back
  }
  // The called script's final state, for CheckState on the next line.
  Script(3, {"10 BREAK ABORT"});
  // -GETSTATE hands the called script's ABORT to the caller, so CheckState jumps to 40 and "went
  // on" is skipped.
  EXPECT_EQ(Run({"10 Script 3 -GETSTATE", "20 CheckState ABORT 40", "30 M \"went on\"", "40 M \"aborted\""}), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"aborted"});
  // Without -GETSTATE the caller's state is not touched by the nested ABORT, so CheckState falls
  // through.
  EXPECT_EQ(Run({"10 Script 3", "20 CheckState ABORT 40", "30 M \"went on\"", "40 BREAK"}), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"went on"});
}

TEST_F(ScriptCalls, ScriptFailures) {
  game->SFlag = 200;
  // The flag is set to 7 before the load is tried. When the load fails the caller's 200 is not put
  // back, unlike after a run that worked.
  EXPECT_EQ(Run({"10 Script nope -SFLAG 7"}), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ERROR (RunScriptFP): Could not load script DATA1\\scriptnope.dat",
                                               "SCRIPT ERROR (Script): Failed to run script nope",
                                               "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(game->SFlag, 7);  // the called script's value stays
  // A name is a plain name; a file name stays inside the data directory.
  dir.WriteRaw("outside.dat", "SCRIPT: 1\n10 M \"outside\"\nEND\n");
  // Both ways of naming a script are tried with a path leading out of the data directory. The file
  // does exist there, so a run that escaped would print "outside".
  for (const char* line : {"10 Script ..\\..\\outside", "10 Script ..\\..\\outside.dat -FN"}) {
    EXPECT_EQ(Run({line}), 0);
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "outside"), 0) << line;
    EXPECT_TRUE(Has(lines, "SCRIPT ERROR (Script): Failed to run script")) << line;
  }
  // The option error is the sole complaint: options are read before the script is loaded.
  EXPECT_EQ(Run({"10 Script 2 -FOO"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Script): Invalid option: -FOO", 0));
  EXPECT_EQ(Run({"10 Script 2 -SFLAG"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Script -SFLAG): Argument underrun", 0));
  EXPECT_EQ(Run({"10 Script"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Script): Argument underrun", 0));
}

TEST_F(ScriptCalls, RunCommandsRunsLinesOfItsScriptInPlace) {
  const std::vector<std::string> script = {"10 RunCommands 40 30", "20 BREAK", "30 M \"thirty\"", "40 M \"forty\""};
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"forty", "thirty"}));
  EXPECT_EQ(Run({"10 RunCommands 30 99", "30 M \"thirty\""}), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"thirty", "SCRIPT ERROR (Command): Invalid tag 99",
                                               "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
  // A leading minus makes the argument an option, so it is never looked up as a tag.
  EXPECT_EQ(Run({"10 RunCommands -30"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Command): Invalid option: -30", 0));
  // A called line's jump moves the calling script.
  EXPECT_EQ(Run({"10 RunCommands 40", "20 M \"skipped\"", "30 M \"there\"", "35 BREAK", "40 GOTO 30"}), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"there"}));
  // A failing called line, and one that calls itself.
  EXPECT_EQ(Run({"10 RunCommands 30", "30 Script"}), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SCRIPT ERROR (Script): Argument underrun", "SCRIPT ERROR: Line 0",
                                               "SCRIPT ERROR (Command): Called command failed", "SCRIPT ERROR: Line 0",
                                               "ERROR (RunScript): Could not run script"}));
  SetCurrentTD(nullptr);  // every line kept, however many
  // A line that calls itself is stopped by the nesting limit of 64 and the script fails. Only the
  // first message is compared, since more are printed as the nested calls return.
  EXPECT_EQ(Run({"10 RunCommands 10"}), 0);
  EXPECT_EQ(Lines().front(), "SCRIPT ERROR (Command): Too many nested command lines (64)");
  // The called lines count toward the safety limit.
  EXPECT_EQ(Run({"5 SetSafety 20", "10 RunCommands 10"}), 1);
  // A limit of 20 is reached before the 64 levels, so the safety stop comes first. It ends the
  // script without a failure, hence the 1 from Run.
  EXPECT_EQ(Lines().front(), "SCRIPT ERROR (Safety Mechanism): Reached safety value of 20");
  // The fixture's own td is made current again, undoing the null set above.
  SetCurrentTD(td.get());
}

TEST_F(ScriptCalls, ATemplateMenuRunsTheChoice) {
  const std::vector<std::string> menu = {
      "10 RunTemplateCommands -SETCOMMAND 100 -ARGS 2 Sword 10 Bow 20 -PROMPT \"Which? \" -COMMAND 200",
      "20 BREAK",
      "100 CM $COUNT \": \" $ARG1 -NL",
      "200 CM \"Bought \" $ARG1 \" for \" $ARG2 \" at \" $COUNT -NL",
  };
  Keys("type 2\nkey RETURN\n");
  EXPECT_EQ(Run(menu), 1);
  // Answer 2 picks the second group, so $ARG1 is Bow and $ARG2 is 20. $COUNT is not the choice: it
  // has moved past the two groups and stands at 3.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1: Sword", "2: Bow", "Which? 2", "Bought Bow for 20 at 3"}));
  // No choice, or one past the groups: nothing more runs.
  for (const char* keys : {"type 0\nkey RETURN\n", "type 3\nkey RETURN\n"}) {
    Keys(keys);
    EXPECT_EQ(Run(menu), 1);
    // The two menu lines and the prompt; a "Bought" line would make it four.
    EXPECT_EQ(Lines().size(), 3u) << keys;
  }
}

TEST_F(ScriptCalls, TemplateFailures) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> printed;
  };
  // Groups are run as they are read: with five arguments a1 and b2 are printed before c is found
  // to lack its partner. $ARG3 counts on from the current group, so for the first it reaches b,
  // and for the second it passes the end and fails. Options take effect in order, so -PROMPT is
  // refused without an -ARGS before it.
  const Case cases[] = {
      {{"10 RunTemplateCommands -SETCOMMAND 100 -ARGS 2 a 1 b 2 c", "20 BREAK", "100 CM $ARG1 $ARG2 -NL"},
       {"a1", "b2", "SCRIPT ERROR (RunTemplateCommands): Argument underrun", "SCRIPT ERROR: Line 0",
        "ERROR (RunScript): Could not run script"}},
      {{"10 RunTemplateCommands -SETCOMMAND 100 -ARGS 2 a 1 b 2", "20 BREAK", "100 CM $ARG3 -NL"},
       {"b", "SCRIPT ERRR (RunTemplateCommands): Arg 3 out of range", "SCRIPT ERROR: Line 0",
        "ERROR (RunScript): Could not run script"}},
      {{"10 RunTemplateCommands a"}, Failed("SCRIPT ERRR (RunTemplateCommands): Command undefined", 0)},
      {{"10 RunTemplateCommands -SETCOMMAND 99 a"}, Failed("SCRIPT ERROR (RunTemplateCommands): Invalid tag 99", 0)},
      {{"10 RunTemplateCommands -COMMAND"},
       Failed("SCRIPT ERROR (RunTemplateCommands -COMMAND): Argument underrun", 0)},
      {{"10 RunTemplateCommands -ARGS 2"}, Failed("SCRIPT ERROR (RunTemplateCommands -ARGS): Argument underrun", 0)},
      {{"10 RunTemplateCommands -ARGS 0 a"},
       Failed("SCRIPT ERROR (RunTemplateCommands -ARGS): Invalid number of args 0", 0)},
      {{"10 RunTemplateCommands -PROMPT x"},
       Failed("SCRIPT ERROR (RunTemplateCommands -PROMPT): Preceding -ARGS command not set", 0)},
      {{"10 RunTemplateCommands -GETARGCOMMAND"},
       Failed("SCRIPT ERROR (RunTemplateCommands -GETARGCOMMAND): Script target object not set", 0)},
      {{"10 RunTemplateCommands -X"}, Failed("SCRIPT ERROR (RunTemplateCommands): Invalid option: -X", 0)},
      {{"10 RunTemplateCommands"}, Failed("SCRIPT ERROR (RunTemplateCommands): Argument underrun", 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.lines), 0) << c.lines[0];
    EXPECT_EQ(Lines(), c.printed) << c.lines[0];
  }
  // A template that jumps ends the command.
  EXPECT_EQ(Run({"10 RunTemplateCommands -SETCOMMAND 100 a b", "20 BREAK", "30 M \"jumped\"", "40 BREAK",
                 "100 GOTO 30"}),
            1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"jumped"});
}

}  // namespace
