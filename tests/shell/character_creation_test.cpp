// Character creation: the point total, the template, the menu with its
// instruction screens and the prompt interface with its corrections.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/cheat_menu.h"
#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/sound_set.h"
#include "framework/text/text_input.h"
#include "platform/win_sound.h"
#include "shell_fixture.h"
#include "world/character/character_forms.h"

namespace {

const char kClasses[] =
    "LIST: 1\nC: 1 Fighter 0 0\nBCSTATS: 10 0 0 0 0 0\n"
    "RACES\nLIST: 1\nC: 1 Human 0 0\nBCSTATS: 5 0 0 1 4 0\n"
    "GENDER\nLIST: 2\nC: 1 Male 0 0\nC: 2 Female 0 0\n";

class CharacterCreation : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    game = EnterGame(kUIModeStartMenu);
    game->ScenarioNum = 1;
    dir.Write("classes.dat", kClasses);
    game->ClassDefs = LoadClassList(1, nullptr);
    game->RaceDefs = LoadClassList(1, "RACES");
    game->GenderDefs = LoadClassList(1, "GENDER");
    ASSERT_NE(game->GenderDefs, nullptr);
    game->CCPoints = 12;
  }
  void TearDown() override {
    FreeClassDefList(game->ClassDefs);
    FreeClassDefList(game->RaceDefs);
    FreeClassDefList(game->GenderDefs);
    game->ClassDefs = game->RaceDefs = game->GenderDefs = nullptr;
    ShellTest::TearDown();
  }
  CGame* game = nullptr;
};

TEST_F(CharacterCreation, ThePointTotalMustBeSix) {
  game->CCPoints = 5;
  CPCObject* pc = nullptr;
  EXPECT_EQ(game->CreateCharacter(&pc), 0);
  EXPECT_EQ(pc, nullptr);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR (CreateCharacter): Invalid point total defined: 5"));
  EXPECT_EQ(game->CreateCharacter(nullptr), 0);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR (CreateCharacter): Missing param(s)"));
}

TEST_F(CharacterCreation, ThePromptInterfaceRestartsWhenThePointsRunOut) {
  // No template: the warning, then creation goes on. The instructions come
  // and go back to the menu; a class number of no class is asked again;
  // 3 3 3 3 use up 12 points, so 1 for WIS starts the attributes again.
  Keys(
      "key 2\nsnap help\nkey SPACE\nkey P\n"
      "type Ana\nkey RETURN\ntype 7\nkey RETURN\ntype 1\nkey RETURN\ntype 1\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 3\nkey RETURN\ntype 3\nkey RETURN\ntype 3\nkey RETURN\ntype 3\nkey RETURN\ntype 1\nkey RETURN\n"
      "snap again\n"
      "type 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 2\nkey RETURN\n");
  CPCObject* pc = nullptr;
  ASSERT_EQ(game->CreateCharacter(&pc), 1);
  ASSERT_NE(pc, nullptr);
  auto help = Snap("help");
  EXPECT_TRUE(Has(help, "PLAYER GENERATION QUICK INSTRUCTIONS"));
  EXPECT_TRUE(Has(help, "- Any attribute mistakes will restart all"));
  auto again = Snap("again");
  EXPECT_TRUE(Has(again, "Points spent exceeds maximum; please try again."));
  EXPECT_TRUE(Shows(ui->MainTD, "WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults"));
  EXPECT_TRUE(Shows(ui->MainTD, "1-Fighter"));
  EXPECT_EQ(pc->BaseMoveTerrain, 5);
  EXPECT_STREQ(pc->Creature->Def->Name, "Ana");
  EXPECT_EQ(pc->ClassID, 1);  // 7 named no class: asked again
  EXPECT_EQ(pc->GenderID, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->Attributes[i], 2) << i;
  EXPECT_EQ(pc->Creature->Def->HP, 15);
  EXPECT_EQ(pc->BaseDDB, 2);  // STR 2 x 1.0; race dice 1 sides 4
  delete pc;
}

// The rows of a screen without their margins.
std::vector<std::string> Trimmed(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    const size_t first = row.find_first_not_of(' ');
    out.push_back(first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1));
  }
  return out;
}

// True when the block stands in the rows, one row after the other.
bool HasBlock(const std::vector<std::string>& rows, const std::vector<std::string>& block) {
  return std::search(rows.begin(), rows.end(), block.begin(), block.end()) != rows.end();
}

TEST_F(CharacterCreation, TheMenuAndBothInstructionScreensWhole) {
  game->CCMinAttrib = 3;
  game->CCMaxAttrib = 9;
  Keys("snap menu\nkey 1\nsnap enhanced\nkey SPACE\nkey 2\nsnap traditional\nkey SPACE\nkey Q\n");
  CPCObject* pc = nullptr;
  EXPECT_EQ(game->CreateCharacter(&pc), 2);
  EXPECT_EQ(pc, nullptr);
  EXPECT_TRUE(HasBlock(Trimmed(Snap("menu")),
                       {"Character Creation", "", "E: Enhanced interface", "T: Traditional interface",
                        "P: Prompt interface", "1: Quick instructions, enhanced", "2: Quick instructions, traditional",
                        "(Any other key to cancel)", "", "CHOICE:"}));
  // The second title row fills the 50 columns of this display, so the line
  // end after it stands on a row of its own: the screen is taken in two blocks.
  const std::vector<std::string> title = {"PLAYER GENERATION QUICK INSTRUCTIONS",
                                          "(Use the manual to reference during & for details)"};
  const std::vector<std::string> head = {"",
                                         "ATTRIBUTE POINTS: 12  MIN: 3  MAX: 9",
                                         "",
                                         "COMMANDS:",
                                         "",
                                         "BACKSPACE: Delete previous character"};
  std::vector<std::string> enhanced = head, traditional = head;
  for (const char* row : {"ESCAPE: Cancel", "RETURN: Go to next entry", "UP/DOWN: Navigate between entries",
                          "CTRL UP/DOWN: Scroll screen by line", "PAGE UP/DOWN: Scroll screen by page", "", "NOTES:",
                          "- All values must be complete to verify", "- Empty values are valid for navigation purposes",
                          "- No text, space, and 0 are some empty values", "- The line will reset for an invalid value",
                          "- Some text is automatically corrected", "- Points update only when changing entries", ""})
    enhanced.push_back(row);
  for (const char* row : {"ESCAPE: Erase line", "RETURN: Complete entry or if no entry then cancel",
                          "CTRL UP/DOWN: Scroll screen by line", "PAGE UP/DOWN: Scroll screen by page", "", "NOTES:",
                          "- Any attribute mistakes will restart all", "- Any mistakes elsewhere will restart the line",
                          ""})
    traditional.push_back(row);
  for (const char* snap : {"enhanced", "traditional"}) EXPECT_TRUE(HasBlock(Trimmed(Snap(snap)), title)) << snap;
  EXPECT_TRUE(HasBlock(Trimmed(Snap("enhanced")), enhanced));
  EXPECT_TRUE(HasBlock(Trimmed(Snap("traditional")), traditional));
}

TEST_F(CharacterCreation, AnEmptyAnswerOrAnotherMenuKeyCancels) {
  const char* scripts[] = {
      "key X\n",
      "key P\nkey RETURN\n",
      "key P\ntype Ana\nkey RETURN\ntype 0\nkey RETURN\n",
      "key P\ntype Ana\nkey RETURN\ntype 1\nkey RETURN\ntype 1\nkey RETURN\ntype 1\nkey RETURN\nkey RETURN\n",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    Keys(script);
    CPCObject* pc = nullptr;
    EXPECT_EQ(game->CreateCharacter(&pc), 2);
    EXPECT_EQ(pc, nullptr);
    EXPECT_EQ(GetCurrentTD(), ui->MainTD);
  }
}

// A short sound 9 (the bad-input sound) on the headless device; the plays are logged.
std::string Beep() {
  const uint32_t bytes = 80;
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  u32(36 + bytes);
  w += "WAVEfmt ";
  u32(16);
  w += std::string("\x01\x00\x01\x00", 4);
  u32(8000);
  u32(8000);
  w += std::string("\x01\x00\x08\x00", 4);
  w += "data";
  u32(bytes);
  w.append(bytes, '\x80');
  return w;
}

class CreationForms : public CharacterCreation {
 protected:
  void SetUp() override {
    CharacterCreation::SetUp();
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(1);
    dir.Write("9.wav", Beep());
    dir.Write("SSET.dat", "SS: 10\nS: 9 9\n");
    sounds = LoadCreateSoundSet("DATA1", "SSET.dat");
    ASSERT_NE(sounds, nullptr);
    game->SoundSet = sounds;
    game->SoundOn = 1;
    win::WaveOutClearLog();
  }
  void TearDown() override {
    game->SoundSet = nullptr;
    DeleteSoundSet(sounds);
    CharacterCreation::TearDown();
  }
  // Every line of a display's buffer, below its cursor too.
  static std::vector<std::string> FullText(const CTextDisplay* td) {
    std::vector<std::string> lines;
    for (int i = 0; i < td->bufferLines; ++i) {
      std::string line(&td->text[static_cast<size_t>(i) * td->columns], static_cast<size_t>(td->columns));
      lines.push_back(line);
    }
    return lines;
  }
  static int Beeps() {
    int n = 0;
    for (const std::string& entry : win::WaveOutLog()) n += entry.find("9.wav") != std::string::npos;
    win::WaveOutClearLog();
    return n;
  }
  CVPIList* sounds = nullptr;
};

TEST_F(CreationForms, TheEnhancedFormCorrectsEachValueAsItIsLeft) {
  game->CCPoints = 20;
  game->CCMinAttrib = 3;
  game->CCMaxAttrib = 10;
  // STR 12 becomes 10 (beep), the Return after it goes on; AGI 2 becomes 3
  // (beep); STA 0 stays empty without one. Up from CHA to STA, 2 there is
  // raised to 3; up to STR, which stays STR on another up, 10 becomes 4 and
  // gives 6 points back. CHA 4, WIS 3, INT 007; X begins no gender, F does;
  // Y with no name does nothing.
  Keys(
      "key E\nkey SPACE\n"
      "type 12\nkey RETURN\nsnap str\nkey RETURN\n"
      "type 2\nkey RETURN\nkey RETURN\n"
      "type 0\nkey RETURN\nsnap sta\n"
      "key UP\ntype 2\nkey RETURN\nkey UP\nkey UP\nkey UP\nkey UP\n"
      "key BACK\nkey BACK\ntype 4\nkey RETURN\nsnap refund\n"
      "key DOWN\nkey DOWN\ntype 4\nkey RETURN\ntype 3\nkey RETURN\ntype 003\nkey RETURN\nsnap seven\n"
      "key X\nkey F\ntype 1\nkey RETURN\ntype 1\nkey RETURN\nkey RETURN\nkey Y\nsnap noname\n"
      "key UP\ntype Ana\nkey RETURN\nkey Y\n");
  CPCObject* pc = nullptr;
  ASSERT_EQ(game->CreateCharacter(&pc), 1);
  ASSERT_NE(pc, nullptr);
  auto str = Snap("str");
  EXPECT_TRUE(Has(str, "STRENGTH.......10 "));
  EXPECT_TRUE(Has(str, "POINTS LEFT TO DISTRIBUTE : 10 "));
  auto sta = Snap("sta");
  EXPECT_TRUE(Has(sta, "AGILITY........3 "));
  EXPECT_TRUE(Has(sta, "STAMINA........ "));
  EXPECT_TRUE(Has(sta, "POINTS LEFT TO DISTRIBUTE : 07 "));
  auto refund = Snap("refund");
  EXPECT_TRUE(Has(refund, "STRENGTH.......4 "));
  EXPECT_TRUE(Has(refund, "POINTS LEFT TO DISTRIBUTE : 10 "));
  auto seven = Snap("seven");
  EXPECT_TRUE(Has(seven, "INTELLIGENCE...3 "));
  EXPECT_TRUE(Has(seven, "POINTS LEFT TO DISTRIBUTE : 00 "));
  EXPECT_FALSE(Has(seven, "003"));
  EXPECT_TRUE(Has(Snap("noname"), "M/F-F"));
  // The whole form as it was left: the lists below it, each field's value.
  const auto form = FullText(ui->FSTD);
  EXPECT_TRUE(Has(form, "RACES:"));
  EXPECT_TRUE(Has(form, "CLASSES:"));
  EXPECT_TRUE(Has(form, "1-Human"));
  EXPECT_TRUE(Has(form, "1-Fighter"));
  EXPECT_TRUE(Has(form, "NAME-Ana"));
  EXPECT_TRUE(Has(form, "RACE-1 "));
  EXPECT_EQ(Beeps(), 3);                         // 12, 2 and the second 2; not 0
  const int16_t stored[6] = {4, 3, 3, 3, 3, 4};  // STR AGI STA INT WIS CHA
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->Attributes[i], stored[i]) << i;
  EXPECT_EQ(pc->GenderID, 2);
  EXPECT_EQ(pc->RaceID, 1);
  EXPECT_EQ(pc->ClassID, 1);
  EXPECT_NE(pc->Class, nullptr);
  EXPECT_STREQ(pc->Creature->Def->Name, "Ana");
  EXPECT_EQ(GetCurrentTD(), ui->MainTD);
  delete pc;
}

TEST_F(CreationForms, TheEnhancedFormsNClearsAllAndEscapeCancels) {
  game->CCPoints = 20;
  // An unknown race is cleared with a beep; N empties every entry and
  // restores the points; 0 at M/F clears the gender.
  const char* endings[] = {"key ESCAPE\n",
                           "key DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey 0\nkey ESCAPE\n"};
  for (const char* ending : endings) {
    SCOPED_TRACE(ending);
    Keys(std::string("key E\nkey SPACE\ntype 5\nkey RETURN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\n"
                     "key M\ntype 9\nkey RETURN\nsnap race\nkey DOWN\nkey DOWN\nkey DOWN\nkey N\nsnap cleared\n") +
         ending);
    CPCObject* pc = nullptr;
    EXPECT_EQ(game->CreateCharacter(&pc), 2);
    EXPECT_EQ(pc, nullptr);
    auto race = Snap("race");
    EXPECT_TRUE(Has(race, "M/F-M"));
    EXPECT_TRUE(Has(race, "POINTS LEFT TO DISTRIBUTE : 15 "));
    EXPECT_FALSE(Has(race, "RACE-9"));
    auto cleared = Snap("cleared");
    EXPECT_TRUE(Has(cleared, "POINTS LEFT TO DISTRIBUTE : 20 "));
    EXPECT_FALSE(Has(cleared, "STRENGTH.......5"));
    EXPECT_FALSE(Has(cleared, "M/F-M"));
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(GetCurrentTD(), ui->MainTD);
    EXPECT_TRUE(Has(FullText(ui->FSTD), "M/F- "));
  }
}

TEST_F(CreationForms, TheTraditionalFormStartsAgainOnABadAttributeAndOnN) {
  // 3, then 10 exceeds the 9 left: beep and the whole form again with 12.
  // X begins no gender; race 5 is none and is asked again; N starts over.
  Keys(
      "key T\ntype 3\nkey RETURN\ntype 10\nkey RETURN\nsnap again\n"
      "type 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 2\nkey RETURN\nkey X\nkey M\ntype 5\nkey RETURN\nsnap race\ntype 1\nkey RETURN\ntype 1\nkey RETURN\n"
      "type Bo\nkey RETURN\nkey Q\nkey N\n"
      "type 1\nkey RETURN\ntype 2\nkey RETURN\ntype 3\nkey RETURN\ntype 1\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 3\nkey RETURN\nkey f\ntype 1\nkey RETURN\ntype 1\nkey RETURN\ntype Cy\nkey RETURN\nkey Y\nsnap done\n");
  CPCObject* pc = nullptr;
  ASSERT_EQ(game->CreateCharacter(&pc), 1);
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(Beeps(), 1);
  auto again = Snap("again");
  EXPECT_TRUE(Has(again, "POINTS LEFT TO DISTRIBUTE : 12 "));
  EXPECT_TRUE(Has(again, "PLAYER GENERATION :"));
  auto race = Snap("race");
  EXPECT_TRUE(Has(race, "M/F-M"));
  EXPECT_FALSE(Has(race, "RACE-5"));
  // Screen order STR AGI STA CHA WIS INT: 1 2 3 1 2 3.
  const int16_t stored[6] = {1, 2, 3, 3, 2, 1};  // STR AGI STA INT WIS CHA
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->Attributes[i], stored[i]) << i;
  EXPECT_EQ(pc->GenderID, 2);  // f: either case
  EXPECT_STREQ(pc->Creature->Def->Name, "Cy");
  delete pc;
  // Return at M/F cancels.
  Keys("key T\ntype 6\nkey RETURN\ntype 6\nkey RETURN\nkey RETURN\n");
  EXPECT_EQ(game->CreateCharacter(&pc), 2);
  EXPECT_EQ(pc, nullptr);
}

// Keys come as capital letters: a gender whose name begins with a small
// letter is chosen by its key all the same, in both forms.
TEST_F(CreationForms, AGenderNamedInSmallLettersIsChosenByItsKey) {
  FreeClassDefList(game->GenderDefs);
  std::string classes = kClasses;
  classes.replace(classes.find("Female"), 6, "female");
  dir.Write("classes.dat", classes);
  game->GenderDefs = LoadClassList(1, "GENDER");
  ASSERT_NE(game->GenderDefs, nullptr);
  std::string attributes;
  for (int i = 0; i < 6; ++i) attributes += "type 2\nkey RETURN\n";
  const std::string rest = "type 1\nkey RETURN\ntype 1\nkey RETURN\ntype Cy\nkey RETURN\nkey Y\n";
  for (const char* form : {"T", "E"}) {
    const std::string start = std::string("key ") + form + "\n" + (form[0] == 'E' ? "key SPACE\n" : "");
    Keys(start + attributes + "key F\n" + rest);
    CPCObject* pc = nullptr;
    ASSERT_EQ(game->CreateCharacter(&pc), 1) << form;
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->GenderID, 2) << form;
    delete pc;
  }
}

// The cheat menu's 6 runs the traditional form on the active character; a
// form left at the gender question puts back the attributes it took.
TEST_F(CreationForms, TheCheatMenusFormLeftUnfinishedPutsTheCharacterBack) {
  Keys(
      "key T\ntype 1\nkey RETURN\ntype 2\nkey RETURN\ntype 3\nkey RETURN\ntype 1\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 3\nkey RETURN\nkey f\ntype 1\nkey RETURN\ntype 1\nkey RETURN\ntype Cy\nkey RETURN\nkey Y\n"
      "key 6\ntype 6\nkey RETURN\ntype 6\nkey RETURN\nkey RETURN\n");
  CPCObject* pc = nullptr;
  ASSERT_EQ(game->CreateCharacter(&pc), 1);
  ASSERT_NE(pc, nullptr);
  game->CheatAllowed = 1;
  game->ActivePC = pc;
  EXPECT_EQ(CheatMenu(game), 1);
  const int16_t stored[6] = {1, 2, 3, 3, 2, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->Attributes[i], stored[i]) << i;
  EXPECT_EQ(pc->GenderID, 2);
  EXPECT_STREQ(pc->Creature->Def->Name, "Cy");
  game->ActivePC = nullptr;
  delete pc;
}

TEST_F(CharacterCreation, TheLineEntryStopsAtItsMaximumButForItsKeys) {
  CTextInput* input = GetCurrentInput();
  ASSERT_NE(input, nullptr);
  const struct {
    const char* keys;
    const char* text;
    uint32_t ending;
  } cases[] = {
      // At five characters a sixth digit and a typed & are ignored; Backspace
      // is taken, and the arrow key ends the entry.
      {"type 123456\nkey BACK\ntype 7&\nkey UP\n", "12347", 38},
      {"type 1&(\nkey DOWN\n", "1&(", 40},  // below the maximum & and ( are text
      {"type 12\nkey ESCAPE\n", "12", 27},
      {"type 12345\nkey RETURN\n", "12345", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    char buffer[8] = "";
    uint32_t key = 99;
    ASSERT_EQ(GetCCString(buffer, sizeof buffer, &key, input, 5, 0), 1);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(key, c.ending);
  }
  char buffer[8] = "45";  // shown and kept when asked
  uint32_t key = 0;
  Keys("type 6\nkey RETURN\n");
  ASSERT_EQ(GetCCString(buffer, sizeof buffer, &key, input, 5, 1), 1);
  EXPECT_STREQ(buffer, "456");
  EXPECT_EQ(GetCCString(nullptr, 8, &key, input, 5, 0), 0);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR (GetCCString): Missing parameter(s)"));
}

}  // namespace
