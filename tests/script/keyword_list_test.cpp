// Conversation keyword lists and Def values: the match with its wildcard,
// adding and replacing keywords, a full list, the conversation loop,
// DoKeyWord, and reading and changing Def lines.
#include <gtest/gtest.h>

#include "framework/text/strings.h"
#include "script_fixture.h"

namespace {

class KeyWordTest : public ScriptTest {};

TEST(MatchKeyWord, WildcardAndAsciiCase) {
  struct MatchCase {
    const char* input;
    const char* keyword;
    int match;
  };
  // The pairs of "[" and "{" differ only in the bit that separates upper from lower case, so
  // folding that bit without looking for a letter would match them. The accented pair is one
  // letter in two cases as UTF-8 and must stay different, since only ASCII is folded. An empty
  // keyword matches empty input and nothing longer.
  const MatchCase kCases[] = {
      {"Jobs", "JOB*", 1}, {"job", "JOB*", 1},
      {"jo", "JOB*", 0},   {"JOBLESS", "JOB*", 1},
      {"name", "NAME", 1}, {"names", "NAME", 0},
      {"nam", "NAME", 0},  {"anything", "*", 1},
      {"", "*", 1},        {"", "", 1},
      {"a", "", 0},        {"[", "{", 0},
      {"{", "[", 0},       {"\xc3\xa9", "\xc3\x89", 0},
      {"a*", "A*", 1},     {"ab", "a*b", 1},
      {"", "NAME", 0},
  };
  for (const MatchCase& c : kCases)
    EXPECT_EQ(MatchKeyWord(c.input, c.keyword), c.match) << c.input << " / " << c.keyword;
  // No input at all fails even against the lone wildcard, although the empty string matches it.
  EXPECT_EQ(MatchKeyWord(nullptr, "*"), 0);
}

TEST_F(KeyWordTest, AddingReplacesCaseBlindAndAFullListRefuses) {
  PrintIntoMemory();
  CScriptEngine e;
  EXPECT_EQ(e.FindKeyWord("x"), 0);  // no list yet
  ASSERT_EQ(e.AddKeyWord("Name", 10), 1);
  // The first AddKeyWord made a list of the default size without a call of InitKeyWords.
  EXPECT_EQ(e.KWSlots, 64);
  EXPECT_EQ(e.AddKeyWord("NAME", 20), 1);  // replaces the tag
  // The second slot is still empty, so the new tag went into the entry of "Name" instead of a
  // second entry that would never be found behind it.
  EXPECT_EQ(e.KWList[1], nullptr);
  EXPECT_EQ(e.FindKeyWord("name"), 20);
  EXPECT_EQ(e.FindKeyWord(nullptr), 0);
  // The entry keeps its own copy of the text.
  char* text = AllocString("bread");
  EXPECT_EQ(e.AddKeyWord(text, 30), 1);
  // The caller's buffer is gone before the lookup, which a kept pointer would not survive.
  delete[] text;
  EXPECT_EQ(e.FindKeyWord("BREAD"), 30);
  // The first match in slot order wins.
  EXPECT_EQ(e.AddKeyWord("*", 40), 1);
  EXPECT_EQ(e.FindKeyWord("bread"), 30);
  EXPECT_EQ(e.FindKeyWord("cheese"), 40);

  // A new list drops the old keywords; with two slots it is full after "a" and "b".
  ASSERT_EQ(e.InitKeyWords(2), 1);
  EXPECT_EQ(e.FindKeyWord("bread"), 0);
  EXPECT_EQ(e.AddKeyWord("a", 1), 1);
  EXPECT_EQ(e.AddKeyWord("b", 2), 1);
  ClearPrintedLines();
  EXPECT_EQ(e.AddKeyWord("c", 3), 0);
  // Replacing needs no free slot, so it works on a full list. The single error line expected next
  // belongs to "c".
  EXPECT_EQ(e.AddKeyWord("B", 5), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"ERROR (AddKeyWord): List full, could not add keyword"});
  // Here 0 asks for the default size, while the script command InitKWList refuses it as out of
  // range.
  ASSERT_EQ(e.InitKeyWords(0), 1);
  EXPECT_EQ(e.KWSlots, 64);
}

TEST_F(KeyWordTest, TheSixtyFifthKeywordAndTheAddKeyWordsErrors) {
  PrintIntoMemory();
  std::string pairs;
  // Each keyword carries its own number as its tag, so K64 jumps to the line tagged 64, and k65 is
  // the first that finds no slot.
  for (int i = 1; i <= 65; ++i) pairs += " k" + std::to_string(i) + " " + std::to_string(i);
  EXPECT_EQ(RunScript("SCRIPT: 9\n10 AddKeyWords" + pairs + "\n20 DoKeyWord K64\n64 M sixty-four\n"),
            (std::vector<std::string>{"ERROR (AddKeyWord): List full, could not add keyword",
                                      "SCRIPT ERROR (AddKeyWords): Could not add keyword \"k65\"",
                                      "SCRIPT ERROR: Line 0", "sixty-four"}));
  // The pairs before the fault stay in the list: "b" lacks its tag, yet "A" still finds 30. That
  // "a" can be added at all shows that the 64 keywords of the run before are gone.
  EXPECT_EQ(RunScript("SCRIPT: 9\n10 AddKeyWords a 30 b\n20 DoKeyWord A\n30 M a\n"),
            (std::vector<std::string>{"SCRIPT ERROR (AddKeyWords): Argument underrun", "SCRIPT ERROR: Line 0", "a"}));
  // These errors do not stop the script, so one run collects them all. The line tagged 50 succeeds
  // silently at position 4; at position 5 x, y and z fill its three slots and w is refused.
  EXPECT_EQ(RunScript("SCRIPT: 9\n10 AddKeyWords a 30 \"\" 40\n20 AddKeyWords\n30 InitKWList 0\n40 InitKWList\n"
                      "50 InitKWList 3\n60 AddKeyWords x 1 y 2 z 3 w 4\n"),
            (std::vector<std::string>{"SCRIPT ERROR (AddKeyWords): Empty argument (argument 3)", "SCRIPT ERROR: Line 0",
                                      "SCRIPT ERROR (AddKeyWords): Argument underrun", "SCRIPT ERROR: Line 1",
                                      "SCRIPT ERROR (InitKWList): Keyword list size 0 out of range",
                                      "SCRIPT ERROR: Line 2", "SCRIPT ERROR (InitKWList): Argument underrun",
                                      "SCRIPT ERROR: Line 3", "ERROR (AddKeyWord): List full, could not add keyword",
                                      "SCRIPT ERROR (AddKeyWords): Could not add keyword \"w\"",
                                      "SCRIPT ERROR: Line 5"}));
  EXPECT_EQ(engine.KWSlots, 3);
}

TEST_F(KeyWordTest, DoKeyWordJumpsOrEndsTheScript) {
  PrintIntoMemory();
  // The text ends in the middle of the DoKeyWord line, so each case below appends its own word and
  // the lines to follow.
  const std::string text = "SCRIPT: 9\n10 AddKeyWords go* 40 lost 99\n20 DoKeyWord ";
  EXPECT_EQ(RunScript(text + "GOING\n30 M next\n40 M went\n"), std::vector<std::string>{"went"});
  // An unknown word and a tag without a line both end the script, so "next" is not printed. A
  // missing argument, the last case, is reported too, but there the script goes on.
  EXPECT_EQ(RunScript(text + "stay\n30 M next\n"),
            (std::vector<std::string>{"SCRIPT ERROR (DoKeyWord): Invalid tag for \"stay\"", "SCRIPT ERROR: Line 1"}));
  EXPECT_EQ(engine.Result, CScriptEngine::ERROR);
  EXPECT_EQ(RunScript(text + "lost\n30 M next\n"),
            (std::vector<std::string>{"SCRIPT ERROR (DoKeyWord): Invalid tag 99", "SCRIPT ERROR: Line 1"}));
  EXPECT_TRUE(engine.IsDone());
  EXPECT_EQ(RunScript("SCRIPT: 9\n10 DoKeyWord\n20 M next\n"),
            (std::vector<std::string>{"SCRIPT ERROR (DoKeyWord): Argument underrun", "SCRIPT ERROR: Line 0", "next"}));
}

// An empty answer leaves the conversation and falls through to the farewell, where BREAK keeps the
// script from running on into the answers at 40 and 50. Each answer returns to the prompt with
// GOTO 20. No line is tagged 99, so "lost" leads nowhere.
const char kConversation[] =
    "SCRIPT: 20\n"
    "10 AddKeyWords JOB* 40 NAME 50 lost 99\n"
    "20 DoConvInput \"I do not know that.\"\n"
    "30 M Farewell.\n"
    "35 BREAK\n"
    "40 M \"I bake bread.\"\n"
    "45 GOTO 20\n"
    "50 M \"I am Marta.\"\n"
    "55 GOTO 20\n";

TEST_F(KeyWordTest, AConversation) {
  struct ConvCase {
    const char* keys;
    std::vector<std::string> printed;
    bool ended;  // by !EXIT
  };
  // (The display trims the blank of a prompt that stands alone.)
  const ConvCase kCases[] = {
      {"name{ENTER}{ENTER}", {"> name", "I am Marta.", ">", "Farewell."}, false},
      {"Jobs{ENTER}{ENTER}", {"> Jobs", "I bake bread.", ">", "Farewell."}, false},
      {"jo{ENTER}{ENTER}", {"> jo", "I do not know that.", ">", "Farewell."}, false},
      {"_x{ENTER}{ENTER}", {"> _x", ">", "Farewell."}, false},
      {"!exit{ENTER}!EXIT{ENTER}", {"> !exit", "I do not know that.", "> !EXIT"}, true},
      {"lost{ENTER}{ENTER}", {"> lost", "SCRIPT ERROR (ConvInput): Invalid tag 99", ">", "Farewell."}, false},
      {"{ENTER}", {">", "Farewell."}, false},
  };
  for (const ConvCase& c : kCases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    EXPECT_EQ(RunScript(kConversation), c.printed);
    EXPECT_TRUE(engine.IsDone());
    EXPECT_EQ(engine.Result, CScriptEngine::NORM);
  }
  // The reply serves later DoConvInput lines without one until the reset.
  Keys("what{ENTER}{ENTER}what{ENTER}{ENTER}");
  EXPECT_EQ(RunScript("SCRIPT: 9\n10 DoConvInput Eh?\n20 DoConvInput\n"),
            (std::vector<std::string>{"> what", "Eh?", ">", "> what", "Eh?", ">"}));
  // A conversation limits its lines per answer, not in total.
  std::string answers;
  // Sixty answers at three script lines each make 180 lines, far above the limit of 5 that the
  // script sets.
  for (int i = 0; i < 60; ++i) answers += "name{ENTER}";
  Keys(answers + "{ENTER}");
  RunScript("SCRIPT: 9\n5 SetSafety 5\n10 AddKeyWords NAME 50\n20 DoConvInput\n30 BREAK\n50 NOOP\n55 GOTO 20\n");
  EXPECT_EQ(engine.Result, CScriptEngine::NORM);
  // Counted from 0, position 3 is the line tagged 30.
  EXPECT_EQ(engine.CurPos, 3);  // ended by BREAK, not by the safety limit
}

TEST_F(KeyWordTest, DefValuesAndReferences) {
  PrintIntoMemory();
  Start("SCRIPT: 9\n10 Def \"first value\" second\n20 M $10 $0 $ $99 $40 abc $10x $+10\n40 NOOP\n");
  const CScriptCommand* line = engine.GetCommandByID(20);
  ASSERT_NE(line, nullptr);
  const char* const kValues[] = {"first value", "$0", "$", "$99", "$40", "abc", "first value", "$+10"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(engine.GetArgValue(line, i), kValues[i]) << i;
  EXPECT_STREQ(engine.GetDefArg(10, 1), "second");
  EXPECT_EQ(engine.GetDefArg(10, 2), nullptr);
  EXPECT_EQ(engine.GetDefArg(0, 0), nullptr);
  EXPECT_EQ(engine.GetDefArg(40, 0), nullptr);
  EXPECT_EQ(engine.SetDefArg(40, 0, const_cast<char*>("x"), 1), 0);
  EXPECT_EQ(engine.SetDefArg(10, 2, const_cast<char*>("x"), 1), 0);
  EXPECT_EQ(engine.SetDefArg(0, 0, const_cast<char*>("x"), 1), 0);

  EXPECT_EQ(engine.SetDefArg(10, 0, const_cast<char*>("changed"), 1), 1);
  // This buffer comes from AllocString and is passed with 0, and the test does not free it
  // afterwards; the literals are passed with 1.
  EXPECT_EQ(engine.SetDefArg(10, 1, AllocString("handed over"), 0), 1);
  // The command was fetched before the change and still shows the new text, so a reference is
  // looked up when it is read.
  EXPECT_STREQ(engine.GetArgValue(line, 0), "changed");
  // It lasts while the loaded script does, also on a new run of it.
  engine.Reset();
  engine.SetScript(script);
  Run();
  EXPECT_STREQ(engine.GetDefArg(10, 0), "changed");
  EXPECT_STREQ(engine.GetDefArg(10, 1), "handed over");
  // Loading the script anew brings the original text back: the change belonged to the loaded copy,
  // not to the file.
  CLoadedScript* fresh = LoadScriptFileByID(1, 1);
  ASSERT_NE(fresh, nullptr);
  CScriptEngine other;
  other.SetScript(fresh);
  EXPECT_STREQ(other.GetDefArg(10, 0), "first value");
  // The engine lets go of the script before it is freed.
  other.Reset();
  FreeScript(fresh);
  CScriptEngine bare;
  EXPECT_EQ(bare.GetDefArg(10, 0), nullptr);
  EXPECT_EQ(bare.SetDefArg(10, 0, const_cast<char*>("x"), 1), 0);
}

}  // namespace
