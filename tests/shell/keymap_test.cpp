// The key map: reading keymap.dat, the key translation, the split into the
// override and unused lists, and the keys it binds in both map views.
#include "shell/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lists/vp_list.h"
#include "framework/text/text_input.h"
#include "shell/game_services.h"
#include "shell_fixture.h"

namespace {

// Follows a key definition from the text of keymap.dat to the command it triggers. LoadKeymapFile
// turns the lines into a list of KMDef records, and InitKMLists translates their keys and sorts
// them into two lists: overrides, asked before a view's own keys, and unused keys, asked after
// them. FindKMDef picks the record that fits the key and the held modifiers, and OHKeys and FPKeys
// carry out its command. The tests take these stages in that order, ending with a run of the
// command names through both views.
TEST(TranslateKMKey, EveryKeyOfTheTableAndAnInvalidOne) {
  struct Row {
    uint8_t key, code, used;
  } rows[] = {{'A', 'A', 1}, {'Z', 'Z', 1}, {'0', '0', 0},  {'9', '9', 0},  {8, 8, 0},     {9, 9, 1},     {13, 13, 1},
              {32, 32, 1},   {'-', 189, 1}, {'=', 187, 1},  {'\'', 222, 0}, {',', 188, 0}, {'.', 190, 0}, {'/', 191, 0},
              {';', 186, 0}, {'[', 219, 0}, {'\\', 220, 0}, {']', 221, 0},  {'`', 192, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "key " << int(row.key));
    // Both start at values the table does not expect, so an output that is never written is
    // noticed.
    uint8_t code = 0, used = 9;
    ASSERT_EQ(TranslateKMKey(row.key, &code, &used), 1);
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(used, row.used);
  }
  ClearPrintedLines();
  // Lowercase letters are not in the table; 97 is the code of 'a'. An invalid key is refused
  // without touching the outputs, which are null here.
  EXPECT_EQ(TranslateKMKey('a', nullptr, nullptr), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (TranslateKMKey): Invalid key 97"));
}

// Turns the loaded list into strings, so that a whole file can be compared at once and a mismatch
// prints readably.
class KeymapFileTest : public ShellTest {
 protected:
  // The definitions read from the text as "key modifiers command" each.
  std::vector<std::string> Read(const std::string& text) {
    dir.Write("keymap.dat", text);
    ClearPrintedLines();
    CVPList* list = LoadKeymapFile(1);
    std::vector<std::string> defs;
    if (!list) return {"null"};
    // List positions count from 1 to GetSize, and a slot that no line filled holds null, shown as
    // "-".
    for (int32_t i = 1; i <= list->GetSize(); ++i) {
      auto* def = static_cast<KMDef*>(list->Get(i));
      defs.push_back(def ? std::to_string(def->Key) + " " + std::to_string(def->Modifiers) + " " +
                               std::to_string(def->Command)
                         : "-");
    }
    // The strings are copies, so the list and its definitions can go before they are returned.
    DeleteKeymap(list);
    return defs;
  }
};

TEST_F(KeymapFileTest, LinesAndTheirErrors) {
  using V = std::vector<std::string>;
  // The numbers are raw key, modifier bits and command. "A ATTACK C" gives 65 4 5, and "S C" gives
  // 2 + 4 = 6. Keys are not translated yet: the backslash stays 92 here and becomes 220 in the
  // split. The LIST size is a hard limit: too few lines leave empty slots, one too many rejects
  // the whole file.
  struct Case {
    const char* text;
    V defs;
    const char* error;  // the first error line, "" for none
  } cases[] = {
      {"LIST: 3\nA ATTACK C\n1 LOOK\nSB SGOCREATURE S C\n", {"65 4 5", "49 0 19", "32 6 50"}, ""},
      // Lowercase keys and unknown tokens are skipped; an unknown name is 0,
      // a word of two characters among the modifiers is ignored.
      {"LIST: 3\na LOOK\n!! LOOK\nTAB Look\nRET YELL XY\n", {"9 0 0", "13 0 39", "-"}, ""},
      {"# comment\nLIST: 2\n/*\nA LOOK\n*/\n\\ STATS\n` STATSLIST\n", {"92 0 40", "96 0 41"}, ""},
      {"LIST: 2\nA ATTACK X\n", {"null"}, "ERROR (LoadKeymap): Invalid token: X"},
      {"LIST: 1\nA LOOK\nB LOOK\n", {"null"}, "ERROR (LoadKeymap): Could not add object to list"},
      {"A LOOK\n", {"null"}, "ERROR (LoadKeymap): Could not add object to list"},
      {"LIST: 2\nA\n", {"null"}, "ERROR (LoadKeymap): Could not read command token"},
      {"LIST: 65536\nA LOOK\n", {"null"}, "ERROR (LoadKeymap): Could not create list object"},
      {"LIST: -1\nA LOOK\n", {"null"}, "ERROR (LoadKeymap): Could not create list object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text), c.defs);
    const std::vector<std::string> lines = PrintedLines();
    if (c.error[0]) {
      // A rejected file prints the cause first and the general failure last. Two lines at least
      // are required so that one line cannot pass for both.
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[0], c.error);
      EXPECT_EQ(lines.back(), "ERROR (LoadKeymap): Failed");
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

// A and = are keys the views use, so they go to the override list; / and ; go to the unused list.
// File order is kept within each list, and the keys now hold translated codes, such as 187 for =.
TEST_F(KeymapFileTest, TheSplitTranslatesKeysIntoTheOverrideAndUnusedLists) {
  dir.Write("keymap.dat", "LIST: 4\nA LOOK C\n/ SGOSELECT\n= STATS\n; YELL\n");
  CVPList* unused = nullptr;
  CVPList* over = nullptr;
  ASSERT_EQ(InitKMLists(1, &unused, &over), 1);
  ASSERT_NE(unused, nullptr);
  ASSERT_NE(over, nullptr);
  ASSERT_EQ(over->GetSize(), 2);
  ASSERT_EQ(unused->GetSize(), 2);
  EXPECT_EQ(static_cast<KMDef*>(over->Get(1))->Key, 'A');
  EXPECT_EQ(static_cast<KMDef*>(over->Get(2))->Key, 187);
  EXPECT_EQ(static_cast<KMDef*>(unused->Get(1))->Key, 191);
  EXPECT_EQ(static_cast<KMDef*>(unused->Get(2))->Key, 186);
  DeleteKeymap(unused);
  DeleteKeymap(over);
  // No file, or a broken one, leaves both lists as they were.
  dir.Write("keymap.dat", "LIST: 1\nA LOOK Q\n");
  // The modifier Q makes the loader reject the file, yet the call returns 1, because a shell can
  // run without a key map.
  ASSERT_EQ(InitKMLists(1, &unused, &over), 1);
  // Null beforehand, so the checks below would notice either pointer being set.
  unused = over = nullptr;
  ASSERT_EQ(InitKMLists(1, &unused, &over), 1);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(over, nullptr);
  // Splitting a null list is an error, unlike a file that could not be loaded.
  EXPECT_EQ(CreateKMLists(nullptr, &unused, &over), 0);
}

// The first fitting record in list order wins. A record with no modifiers fits whatever is held,
// so plain hides the later ctrl for the same key, while both needs Shift and Ctrl together.
TEST_F(KeymapFileTest, AnUnmodifiedDefinitionAnswersEveryModifierAndShadowsLaterOnes) {
  Start();
  CVPList list;
  list.Init(3);
  KMDef plain{'B', 0, kKMLook}, ctrl{'B', kKMCtrl, kKMYell}, both{'C', kKMCtrl | kKMShift, kKMRest};
  list.Set(1, &plain);
  list.Set(2, &ctrl);
  list.Set(3, &both);
  CTextInput& input = *ui->KeyInput;
  // Bit 0 stands for Shift and bit 1 for Ctrl, so the values 0 to 3 cover the four combinations
  // and 3 is the one that fits both.
  for (int held = 0; held < 4; ++held) {
    input.shiftDown = held & 1;
    input.ctrlDown = (held & 2) != 0;
    SCOPED_TRACE(held);
    EXPECT_EQ(FindKMDef(&list, 'B', &input), &plain);
    EXPECT_EQ(FindKMDef(&list, 'C', &input), held == 3 ? &both : nullptr);
  }
  // With plain gone, the search has to step over the empty slot, and ctrl is found only while Ctrl
  // is held.
  list.Set(1, nullptr);
  input.ctrlDown = 1;
  EXPECT_EQ(FindKMDef(&list, 'B', &input), &ctrl);
  input.ctrlDown = 0;
  EXPECT_EQ(FindKMDef(&list, 'B', &input), nullptr);
  // The records live on the stack and are destroyed before the list, which was declared first.
  // Emptying the slots keeps its destructor from seeing pointers to them.
  for (int i = 1; i <= 3; ++i) list.Set(i, nullptr);
}

// Calls a view's key handler directly, without going through HandleMessage or changing UIMode, so
// both views can be tried in one running game.
class KeymapKeysTest : public ShellTest {
 protected:
  // Reads keymap.dat into the shell's lists and presses one key in a view.
  std::vector<std::string> Press(uint8_t view, WPARAM key, bool ctrl = false) {
    ClearPrintedLines();
    ui->KeyInput->ctrlDown = ctrl;
    if (view == kUIModeOverhead)
      ui->OHKeys(win::WM_KEYDOWN, key);
    else
      ui->FPKeys(win::WM_KEYDOWN, key);
    // Released again so that a later press without the argument does not count as a Ctrl key.
    ui->KeyInput->ctrlDown = 0;
    return PrintedLines();
  }
};

// Ctrl+A finds its override, but a plain A does not fit that record and falls through to the
// view's own attack. The key 1 has no meaning in the views, so the unused list answers it. BOGUS
// was stored as command 0, which ends as an illegal command.
TEST_F(KeymapKeysTest, OverridesBeforeTheViewsKeysUnusedKeysAfterThem) {
  Start();
  EnterGame();
  dir.Write("keymap.dat", "LIST: 5\nA LOOK C\na PASS\n1 PASS\nT TALK\n7 BOGUS\n");
  ASSERT_EQ(InitKMLists(1, &ui->KMUnusedList, &ui->KMOverrideList), 1);
  for (uint8_t view : {kUIModeOverhead, kUIModeFirstPerson}) {
    SCOPED_TRACE(int(view));
    Keys("key RETURN\n");
    EXPECT_TRUE(Has(Press(view, 'A', true), "LOOK -- NOTHING!"));
    EXPECT_TRUE(Has(Press(view, 'A'), "ATTACK--"));  // the lowercase line was skipped
    EXPECT_TRUE(Has(Press(view, '1'), "PASS"));
    EXPECT_TRUE(Has(Press(view, '7'), "-ILLEGAL COMMAND!"));
  }
  // T is bound to TALK, a command the first-person view does not offer, so the binding leads to
  // the same refusal as an unknown one.
  EXPECT_TRUE(Has(Press(kUIModeFirstPerson, 'T'), "-ILLEGAL COMMAND!"));
}

// Every name is bound to 0, a key that neither view uses, so the answer must come from the key map
// and not from a built-in key.
TEST_F(KeymapKeysTest, EveryNameReachesItsCommandInBothViews) {
  Start();
  EnterGame();  // no map, no character: each command answers its refusal
  struct Case {
    const char* name;
    const char* overhead;     // the first line printed, "!" illegal
    const char* firstPerson;  // "" the same as overhead
  } cases[] = {
      {"LEFT", "WEST--INVALID MOVE!", "LEFT"},
      {"RIGHT", "EAST--INVALID MOVE!", "RIGHT"},
      {"UP", "NORTH--INVALID MOVE!", "ADVANCE--INVALID MOVE!"},
      {"DOWN", "SOUTH--INVALID MOVE!", "RETREAT--INVALID MOVE!"},
      {"ATTACK", "ATTACK--NOTHING!CMD:", "ATTACK--MISS"},
      {"BOARD", "BOARD WHAT?", ""},
      {"CAST", "CAST-None", ""},
      {"DESCEND", "DESCEND-WHAT?", ""},
      {"DROP", "DROP", ""},
      {"ENTER", "ENTER WHAT?", ""},
      {"FIRE", "FIRE WHAT?", "!"},
      {"GET", "GET WHAT?", ""},
      {"HYPERWARP", "!", "!"},
      {"IGNITE", "NONE OWNED!", ""},
      {"INVENTORY", "CMD:", ""},
      {"JUMP", "JUMP...WHEE...", ""},
      {"KLIMB", "KLIMB-WHAT?", ""},
      {"LAUNCH", "LAUNCH--WHAT?", ""},
      {"LOOK", "LOOK -- NOTHING!", ""},
      {"MAGIC", "MAGIC SPELL READY #:", ""},
      {"MOVENPC", "MOVE NPC -- NOTHING!", ""},
      {"NEGATE", "NEGATE TIME", ""},
      {"OFFER", "OFFER GOLD DIRECT-NOTHING!", "!"},
      {"PASS", "PASS", ""},
      {"PARTY", "!", "!"},  // the scenario allows no party
      {"QUITSAVE", "QUIT AND SAVE", ""},
      {"QUITNOSAVE", "QUIT", ""},
      {"READY", "READY WEAPON:", ""},
      {"REST", "REST", ""},
      {"STEAL", "STEAL [NYI]", "!"},
      {"TALK", "TALK -- NOTHING!", "!"},
      {"UNLOCK", "UNLOCK DIRECTION-NOTHING!", "UNLOCK"},
      {"USE", "USE-NOTHING!CMD:", ""},
      {"USEINV", "USE-INVENTO", "USE-INVENTORY:"},
      {"USEVEH", "USE--WHAT?", ""},
      {"VIEW", "", ""},  // no view map: silent
      {"WEAR", "WEAR ARMOR:", ""},
      {"EXIT", "X-IT WHAT?", ""},
      {"YELL", "YELL WHAT?", ""},
      {"STATS", "ERROR (StatsFS): Missing param(s)", ""},
      {"STATSLIST", "CMD:", ""},
      {"SGO", "SHOW OBJECT STATE - NOT MET", "!"},
      {"SGOSELECT", "SHOW OBJECT STATE", "!"},
      {"SGONMET", "SHOW OBJECT STATE - NOT MET", "!"},
      {"SGONATTACK", "SHOW OBJECT STATE - NOT ATTACKING", "!"},
      {"SGOHP", "SHOW OBJECT STATE - HP", "!"},
      {"SGODISABLED", "SHOW OBJECT STATE - DISABLED", "!"},
      {"SGODELAY", "SHOW OBJECT STATE - DELAYED", "!"},
      {"SGOALLY", "SHOW OBJECT STATE - ALLIES", "!"},
      {"SGOCREATURE", "SHOW OBJECT STATE - CREATURES", "!"},
  };
  for (const Case& c : cases) {
    dir.Write("keymap.dat", std::string("LIST: 1\n0 ") + c.name + "\n");
    ASSERT_EQ(InitKMLists(1, &ui->KMUnusedList, &ui->KMOverrideList), 1);
    for (uint8_t view : {kUIModeOverhead, kUIModeFirstPerson}) {
      SCOPED_TRACE(testing::Message() << c.name << " view " << int(view));
      // An empty firstPerson entry falls back to the overhead text. For VIEW both are empty, so
      // the expected text is empty too, meaning that nothing was printed.
      const char* want = view == kUIModeFirstPerson && c.firstPerson[0] ? c.firstPerson : c.overhead;
      if (std::string(want) == "!") want = "-ILLEGAL COMMAND!";
      // Queued afresh for each press, so that a command that asks for input finds an answer and
      // does not wait.
      Keys("key RETURN\n");
      const std::vector<std::string> lines = Press(view, '0');
      EXPECT_EQ(lines.empty() ? "" : lines[0], want);
    }
    // The next name loads a new list into this member. It is deleted and set to null first, so the
    // old list is neither leaked nor released a second time.
    DeleteKeymap(ui->KMUnusedList);
    ui->KMUnusedList = nullptr;
  }
}

}  // namespace
