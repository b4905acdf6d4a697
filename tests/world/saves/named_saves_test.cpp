// The saves the player asks for: quitting with a save, the named saves in
// both forms, the refusals, danger near the party; and the repairs of a game
// an older save damaged.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/saves/save_dirs.h"
#include "display/tile.h"
#include "framework/files/combined_file.h"
#include "framework/files/commit_hook.h"
#include "framework/lists/b_list.h"
#include "framework/media/os_window.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "support/engine_globals.h"
#include "support/host_runner.h"
#include "support/text_match.h"
#include "world/map_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Has;

// Hands every message to the keyboard input, as the game shell does.
class KeyHandler final : public CMessageHandler {
 public:
  // Not owned. While it is null, HandleMessage answers 0 for each message; the fixture sets it
  // before the handler is registered.
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    // Windows repeats WM_PAINT for as long as part of the window is marked invalid, so the paint
    // is validated here although nothing is drawn. The message still goes on to the input
    // afterwards.
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

// Tests that drive the game's prompts from a script. A test queues its answers with Keys, calls
// the game method that asks, and then judges it by the return value, the printed lines and the
// files under save. The handler passes the scripted messages to the text input, which was built on
// the display td.
class NamedSaves : public MapTest {
 protected:
  // A main window with a text display whose keyboard input answers the prompts.
  void SetUp() override {
    // Engine globals are reset before anything is set up, because the steps below fill several of
    // them: the main window, the message handler, the current input and the current display.
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    ASSERT_EQ(ACreateMainWindow(0, 0, 640, 480), 1);
    // gMainWindow is valid only once the window above exists, so the display is attached after
    // that.
    td.SetWindow(gMainWindow, 0, 0);
    td.SetSize(60, 20);
    ASSERT_EQ(td.InitBuffer(100), 1);
    ASSERT_EQ(td.SetDefaultFont(1, nullptr), 1);
    td.SetAutoPause(0);  // long texts run on without a key
    input = std::make_unique<CTextInput>(&td);
    // The input must exist before the handler is registered, or messages arriving in between would
    // find a null pointer and be answered with 0.
    handler.input = input.get();
    ASetMessageHandler(&handler);
    SetCurrentInput(input.get());
    SwitchTD(&td);
  }
  void TearDown() override {
    // The base class goes first, while the display and the input are still registered. The three
    // globals are cleared after it because they point at members of this fixture, which are
    // destroyed soon after TearDown and would leave them dangling.
    MapTest::TearDown();
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    SwitchTD(nullptr);
  }
  // Starts a new game on map 1 with the party at (2, 5). The save argument becomes the map's SAVE
  // line: 1 permits saving there, 0 makes the game refuse it. The ASSERTs end this helper alone,
  // not the test that called it.
  void Enter(int save = 1) {
    Grid(1, 30, 10);
    MapData(1, "SAVE: " + std::to_string(save) + "\nEND\n");
    ASSERT_EQ(game->PrepNewGame(), 1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    // The position is set after ChangeMap, which was given -1, -1 and settles a position of its
    // own.
    game->PartyX = 2;
    game->PartyY = 5;
    // Drops what entering the map printed, so that Printed sees just the lines of the step under
    // test.
    ClearPrintedLines();
  }
  // Must come before the call that asks, since that call reads its answers before it returns.
  // "type" enters text, "key" presses a single key.
  static void Keys(const std::string& script) { ASSERT_TRUE(win::headless::LoadScript(script)); }
  // Looks at everything printed since the last ClearPrintedLines, so a check that a line is absent
  // means something only after a clear.
  static bool Printed(const std::string& text) { return Has(PrintedLines(), text); }

  CTextDisplay td;
  std::unique_ptr<CTextInput> input;
  KeyHandler handler;
};

// Saves under three typed names. A name already ending in ".cf" is taken as it is; ".CF" does not
// count as the extension, so that name gets a second one and becomes dungeon.CF.cf.
TEST_F(NamedSaves, CombinedSavesTakeTheCfExtensionComparedWithCase) {
  Enter();
  game->CFSave = 1;
  struct Case {
    const char* typed;
    const char* file;
  };
  const Case cases[] = {{"dungeon", "save/dungeon.cf"},
                        {"dungeon.cf", "save/dungeon.cf"},
                        {"dungeon.CF", "save/dungeon.CF.cf"}};
  for (const Case& c : cases) {
    // The first two names lead to the same file. Left in place, it would make the second save ask
    // about overwriting, and the script holds no answer to that.
    fs::remove_all("save/dungeon.cf");
    Keys(std::string("type ") + c.typed + "\nkey ENTER\n");
    EXPECT_EQ(game->SaveNamedGame(), 1) << c.typed;
    ASSERT_TRUE(fs::is_regular_file(c.file)) << c.typed;
    // The name is remembered as typed, without the folder or the added extension.
    EXPECT_STREQ(game->NamedSavePath, c.typed);
    // The file unpacks to the current save.
    ASSERT_EQ(CFUncombineDirFiles(c.file, "unpacked"), 1);
    // A named save also brings the current save up to date, so the unpacked save.dat and the one
    // in Default1 have the same bytes.
    EXPECT_EQ(testsupport::ReadFile("unpacked/save.dat"), testsupport::ReadFile("save/Default1/save.dat"));
    fs::remove_all("unpacked");
    // Forgets the remembered name, which the next prompt would otherwise offer alongside the text
    // typed for the next case.
    game->SetNamedSavePath(nullptr);
  }
  EXPECT_FALSE(fs::exists("save/dungeon"));
  // The load chooser offers the first save made.
  EXPECT_STREQ(game->NamedSavePath2, "dungeon");
}

// The second and third saves go to a name that exists. SaveNamedGame gives 1 when it has saved and
// 2 when the player backed out, and the files must agree with that answer.
TEST_F(NamedSaves, ADirectorySaveReplacedOnYesKeptOnNo) {
  Enter();
  game->CFSave = 0;
  Keys("type dungeon\nkey ENTER\n");
  ASSERT_EQ(game->SaveNamedGame(), 1);
  ASSERT_TRUE(fs::is_regular_file("save/dungeon/save.dat"));
  EXPECT_STREQ(game->NamedSavePath, "dungeon");
  // A stale file in the old copy: a no keeps it all, a yes replaces the whole directory.
  testsupport::WriteFile("save/dungeon/stale.dat", "old");
  // Marks the new state: save.dat gets an EXITMAP line only when a return point is set, so its
  // presence tells the new copy from the old.
  game->ExitMap1 = {4, 5, 6};
  ClearPrintedLines();
  Keys("key ENTER\nkey N\n");  // the offered name
  EXPECT_EQ(game->SaveNamedGame(), 2);
  EXPECT_TRUE(Printed("Save exists, overwrite?"));
  EXPECT_TRUE(fs::exists("save/dungeon/stale.dat"));
  EXPECT_EQ(testsupport::ReadFile("save/dungeon/save.dat").find("EXITMAP:"), std::string::npos);
  Keys("key ENTER\nkey Y\n");
  EXPECT_EQ(game->SaveNamedGame(), 1);
  // The stale file would survive if the new files were merely copied over the old directory; its
  // absence shows that the directory as a whole was exchanged.
  EXPECT_FALSE(fs::exists("save/dungeon/stale.dat"));
  EXPECT_NE(testsupport::ReadFile("save/dungeon/save.dat").find("EXITMAP: 4 5 6"), std::string::npos);
  // Names with a tilde belong to copies on their way into place, and a finished save leaves none
  // of them beside it.
  for (const auto& e : fs::directory_iterator("save")) {
    EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path();
  }
  // An empty name cancels.
  Keys("key ENTER\n");
  EXPECT_EQ(game->SaveNamedGame(), 2);
}

// Counts the steps that put a save in place; ends the process at killAt, and
// makes the one-step swap of two directories fail when noSwap is set (the
// way of a system that cannot swap).
struct SaveSteps {
  // Static because the hook is a plain function pointer with no object to carry state. killAt 0
  // means no kill: count is raised before the comparison, so the first step is already 1.
  static inline int count = 0, killAt = 0;
  static inline bool noSwap = false;
  static int Hook(const char* step, const char*) {
    // A refused swap is counted as well, so step n is the same step in the counting run and in the
    // killed run, provided both use the same noSwap. _exit skips destructors and buffered output,
    // as a crash would.
    if (++count == killAt) _exit(0);
    // 0 makes the step fail, 1 lets it go ahead.
    return !(noSwap && std::string(step) == "exchange");
  }
  SaveSteps(int kill, bool refuseSwap) {
    count = 0, killAt = kill, noSwap = refuseSwap;
    ASetCommitHook(&Hook);
  }
  ~SaveSteps() { ASetCommitHook(nullptr); }
};

// Every file of a save (a directory or one combined file) with its bytes.
std::map<std::string, std::string> SaveFiles(const std::string& path) {
  std::map<std::string, std::string> files;
  // A combined file has no inner names, so it is stored under the empty key. A path that does not
  // exist matches neither test and gives an empty map, which equals no real save.
  if (fs::is_regular_file(path)) files[""] = testsupport::ReadFile(path);
  if (fs::is_directory(path))
    for (const auto& e : fs::recursive_directory_iterator(path))
      if (e.is_regular_file()) files[fs::relative(e.path(), path).string()] = testsupport::ReadFile(e.path().string());
  return files;
}

// For a directory save with the swap, one without it, and a combined file, a full run first counts
// the steps. The same save is then repeated from the same files, killed at step 1, then 2, and so
// on up to that count, with recovery after each kill.
TEST_F(NamedSaves, AKillAtAnyStepLeavesTheOldOrTheNewNamedSave) {
  Enter();
  struct Case {
    uint8_t cf;
    bool noSwap;
    const char* path;
  };
  const Case cases[] = {{0, false, "save/dungeon"}, {0, true, "save/dungeon"}, {1, false, "save/dungeon.cf"}};
  for (const Case& c : cases) {
    game->CFSave = c.cf;
    // The old save is made without a return point, so that its save.dat differs from the one
    // written after the game moves on.
    game->ExitMap1 = {};
    game->SetNamedSavePath(nullptr);
    fs::remove_all(c.path);
    Keys("type dungeon\nkey ENTER\n");
    ASSERT_EQ(game->SaveNamedGame(), 1);
    const auto old = SaveFiles(c.path);
    fs::copy("save", "save-before", fs::copy_options::recursive);
    // Puts back the folder as it was after the first save, including the current save in Default1,
    // so no kill inherits the leftovers of the one before.
    auto restore = [] {
      fs::remove_all("save");
      fs::copy("save-before", "save", fs::copy_options::recursive);
    };
    // The game moves on, and the save is made again over the old one.
    game->ExitMap1 = {4, 5, 6};
    int steps = 0;
    {
      // Kill step 0 lets the save finish and merely counts. It has to run with the case's own
      // noSwap, because a refused swap takes another path and may have a different number of
      // steps.
      SaveSteps all(0, c.noSwap);
      Keys("key ENTER\nkey Y\n");
      ASSERT_EQ(game->SaveNamedGame(), 1);
      steps = SaveSteps::count;
    }
    const auto fresh = SaveFiles(c.path);
    // If both saves had the same files, the check after each kill could not fail for a mixed or
    // unchanged result.
    ASSERT_NE(fresh, old);
    for (int n = 1; n <= steps; ++n) {
      restore();
      // Pending output is written before the fork; otherwise the child would inherit a copy of the
      // buffer and could print it again.
      std::fflush(nullptr);
      // The save runs in a child, so the kill ends that process alone. The parent's game stays as
      // it was, and each later child starts from the same game in memory.
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        SaveSteps kill(n, c.noSwap);
        Keys("key ENTER\nkey Y\n");
        game->SaveNamedGame();
        // Reached only if the save ended before step n. The child must not return from here, or it
        // would carry on with the remaining tests as a second test program.
        _exit(3);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // Status 0 comes from the hook's _exit, so it proves that step n was reached; 3 would mean
      // it was not.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.path << " " << n;
      // Recovery runs before the files are compared, because a kill may leave the save half
      // switched, with its parts under temporary names.
      ASSERT_EQ(RecoverSaves(), 1) << c.path << " " << n;
      const auto got = SaveFiles(c.path);
      EXPECT_TRUE(got == old || got == fresh) << c.path << " killed at step " << n << " of " << steps;
      for (const auto& e : fs::recursive_directory_iterator("save")) {
        EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path() << " step " << n;
      }
    }
    restore();
    // fs::copy with just the recursive option fails on files that already exist, so the next case
    // needs save-before gone.
    fs::remove_all("save-before");
  }
}

// AskSaveGame gives 1 whether it refuses, hears a no or saves, so the printed lines and the files
// tell these outcomes apart. The wording of its refusal depends on the verbosity, and at 0 it says
// nothing; SaveNamedGame prints its refusal at each of the three levels.
TEST_F(NamedSaves, RefusalsOfQuitAndNamedSaveByVerbosity) {
  Enter(0);
  struct Case {
    uint8_t verbosity;
    const char* quit;  // AskSaveGame's line, or none
  };
  const Case cases[] = {{0, nullptr}, {1, "SAVE: ONLY OUTDOORS!"}, {2, "SAVE: NOT HERE!"}};
  for (const Case& c : cases) {
    game->Verbosity = c.verbosity;
    ClearPrintedLines();
    EXPECT_EQ(game->AskSaveGame(), 1);
    if (c.quit) {
      EXPECT_TRUE(Printed(c.quit)) << int(c.verbosity);
    } else {
      EXPECT_FALSE(Printed("SAVE:")) << int(c.verbosity);
    }
    // The refusal comes before the question, which is why no keys are queued in this loop.
    EXPECT_FALSE(Printed("Do you wish to save the game?"));
    ClearPrintedLines();
    EXPECT_EQ(game->SaveNamedGame(), 2);
    EXPECT_TRUE(Printed("NOT HERE!")) << int(c.verbosity);
    EXPECT_FALSE(Printed("Please enter save name:"));
  }
  // None of the refusals may have written the current save on the way.
  EXPECT_FALSE(fs::exists("save/Default1/save.dat"));
  // A split party is refused by both, whatever the map.
  game->SetSaveAllowed(1);
  // Saving is allowed on the map by now, so the split party is the sole reason left to refuse.
  game->PartySplit = 1;
  ClearPrintedLines();
  EXPECT_EQ(game->AskSaveGame(), 1);
  EXPECT_TRUE(Printed("SAVE: NOT WHEN PARTY SPLIT!"));
  EXPECT_EQ(game->SaveNamedGame(), 2);
  EXPECT_TRUE(Printed("NOT WHEN PARTY SPLIT!"));
  game->PartySplit = 0;
  // Allowed again: Q asks, and a no saves nothing.
  ClearPrintedLines();
  Keys("key N\n");
  EXPECT_EQ(game->AskSaveGame(), 1);
  EXPECT_TRUE(Printed("Do you wish to save the game?"));
  EXPECT_FALSE(fs::exists("save/Default1/save.dat"));
  Keys("key Y\n");
  EXPECT_EQ(game->AskSaveGame(), 1);
  EXPECT_TRUE(fs::exists("save/Default1/save.dat"));
}

// Distance is counted from the party's x of 2: a rat at 12 is ten cells off and is danger, one at
// 13 is eleven off and is not. At 12 with a wall at x = 7 between them, the rat is out of sight
// and does not count.
TEST_F(NamedSaves, DangerWithinTenCellsInSight) {
  Enter();
  game->AttackStateOn = 1;
  // The tile set has no wall of its own for this test, so the vehicle tile is made to block and is
  // laid as one.
  tiles->Get(kVehicleTile)->blocking = kTileBlocked;
  struct Case {
    int16_t x;
    bool wall;
    bool danger;
  };
  // The party stands at (2, 5).
  const Case cases[] = {{12, false, true}, {13, false, false}, {12, true, false}};
  for (const Case& c : cases) {
    // Cells are stored row by row: with a width of 30, the cell (7, 5) is at 5 * 30 + 7 = 157. The
    // ground value clears the spot in the cases without a wall.
    game->MapCells[5 * game->MapWidth + 7] = c.wall ? kVehicleTile : kGround;
    CGCreature* rat = game->CreateApplyCreature(1, c.x, 5, 0);
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(game->CheckDangerNearby(0), c.danger ? 1 : 0) << c.x << (c.wall ? " behind a wall" : "");
    ClearPrintedLines();
    // The no is for the cases without danger, where the question is asked; with danger the refusal
    // comes first.
    Keys("key N\n");
    EXPECT_EQ(game->AskSaveGame(), 1);
    EXPECT_EQ(Printed("SAVE: NOT WHEN DANGER NEARBY!"), c.danger);
    ClearPrintedLines();
    Keys("key ENTER\n");
    // The result is 2 in all three cases: danger refuses, and without it the bare ENTER gives an
    // empty name, which cancels. The printed line is what separates them.
    EXPECT_EQ(game->SaveNamedGame(), 2);
    EXPECT_EQ(Printed("NOT WHEN DANGER NEARBY!"), c.danger);
    // Taken off the map it is no danger.
    rat->State = 1;
    EXPECT_EQ(game->CheckDangerNearby(0), 0);
    // A rat left behind would still be on the map when the next case places its own.
    ASSERT_EQ(game->RemoveCreature(rat), 1);
  }
  // Without the map's attack state danger does not refuse.
  game->AttackStateOn = 0;
  // Two cells from the party and in plain sight, since the wall left by the last case at x = 7
  // lies beyond it. With the attack state on, this rat would be danger.
  ASSERT_NE(game->CreateApplyCreature(1, 4, 5, 0), nullptr);
  ClearPrintedLines();
  Keys("key N\n");
  game->AskSaveGame();
  EXPECT_TRUE(Printed("Do you wish to save the game?"));
}

// A bad file must be found out before the current save is touched. The unpacking error and the
// prompt's own error are both printed, and the result is 0.
TEST_F(NamedSaves, ACorruptCombinedSaveKeepsTheCurrentSave) {
  Enter();
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  const std::string before = testsupport::ReadFile("save/Default1/save.dat");
  testsupport::WriteFile("save/broken.cf", "not a combined file at all");
  std::string path, name;
  Keys("type broken\nkey ENTER\n");
  EXPECT_EQ(PromptSetupLoad(&path, 1, &name), 0);
  EXPECT_TRUE(Printed("ERROR (CFUncombineDirFiles): Missing header in save\\broken.cf"));
  EXPECT_TRUE(Printed("ERROR (PromptSetupLoad): Failed to uncombine"));
  EXPECT_EQ(testsupport::ReadFile("save/Default1/save.dat"), before);
  // The directory that holds a save on its way in must not outlast the failure.
  EXPECT_FALSE(fs::exists("save/Default1~load"));
}

TEST_F(NamedSaves, PromptSetupLoadUnpacksWholeAndKnowsDirectories) {
  Enter();
  game->CFSave = 1;
  Keys("type good\nkey ENTER\n");
  ASSERT_EQ(game->SaveNamedGame(), 1);
  const std::string saved = testsupport::ReadFile("save/Default1/save.dat");
  // The current save moves on; loading the named one brings back its files.
  testsupport::WriteFile("save/Default1/save.dat", "changed");
  // A file the named save does not have. It must vanish on loading, which shows that the current
  // save is replaced and not merged.
  testsupport::WriteFile("save/Default1/extra.dat", "x");
  struct Case {
    const char* typed;
    // 2 is a combined save unpacked over the current one, 1 a directory save that is recognised
    // but not yet copied, and 0 a refusal.
    int result;
  };
  std::string path, name;
  Keys("type good\nkey ENTER\n");
  EXPECT_EQ(PromptSetupLoad(&path, 1, &name), 2);
  EXPECT_EQ(testsupport::ReadFile("save/Default1/save.dat"), saved);
  EXPECT_FALSE(fs::exists("save/Default1/extra.dat"));
  // A directory is a directory save whatever its name ends in; a missing
  // save and a reserved name are refused.
  fs::create_directories("save/old.cf");
  // Names a save passes through on its way into place are not saves.
  for (const char* passing : {"save/mine~old", "save/Mine~NEW", "save/x~load", "save/y~commit"})
    fs::create_directories(passing);
  // The four names with a tilde exist as directories, so they are refused for their names and not
  // for being absent. "Mine~NEW" shows that case is ignored for these endings, unlike for ".cf".
  const Case cases[] = {{"old.cf", 1},  {"missing", 0}, {"Default2", 0}, {"buffer1", 0},
                        {"mine~old", 0}, {"Mine~NEW", 0}, {"x~load", 0},   {"y~commit", 0}};
  for (const Case& c : cases) {
    ClearPrintedLines();
    // Keeps the name from one case out of the next prompt.
    name.clear();
    Keys(std::string("type ") + c.typed + "\nkey ENTER\n");
    EXPECT_EQ(PromptSetupLoad(&path, 1, &name), c.result) << c.typed;
    if (!c.result) {
      EXPECT_TRUE(Printed("Invalid save, canceled")) << c.typed;
    }
  }
  // Neither the refusals nor the accepted directory changed the current save.
  EXPECT_EQ(testsupport::ReadFile("save/Default1/save.dat"), saved);
}

class Repairs : public NamedSaves {
 protected:
  // Builds a character that the caller owns until it is given to the game. With no flags the list
  // pointer is left unset, which the repair reports as "no flags" and which differs from a list of
  // zeros.
  CPCObject* Member(const char* name, std::vector<uint8_t> flags) {
    auto* pc = new CPCObject;
    pc->Creature = new CGCreature;
    pc->Creature->Def = new CGCreatureDef;
    SetOwnedString(&pc->Creature->Def->Name, name);
    if (!flags.empty()) {
      pc->FlagList = new CBList;
      pc->FlagList->Init(static_cast<int32_t>(flags.size()));
      // Flag numbers start at 1 while the values start at index 0, so ones at indexes 2 and 6 are
      // printed as flags 3 and 7.
      for (size_t i = 0; i < flags.size(); ++i) pc->FlagList->values[i] = flags[i];
    }
    // Wrong on purpose: these characters carry nothing, so a recalculation has to bring the weight
    // to 0.
    pc->Weight = 77;
    return pc;
  }
  // Needs at least one member, because the first becomes the active character. That object is then
  // reachable both through the list and through ActivePC, which matters when it is freed.
  void Party(std::vector<CPCObject*> members) {
    game->PartyList = new CVPList;
    game->PartyList->Init(static_cast<int32_t>(members.size()));
    // The list counts its places from 1, hence the i + 1.
    for (size_t i = 0; i < members.size(); ++i) game->PartyList->Set(static_cast<int32_t>(i + 1), members[i]);
    game->ActivePC = members[0];
  }
};

TEST_F(Repairs, RemovingReturnPointsByHowManyThereAre) {
  Enter();
  struct Case {
    int points;
    const char* keys;  // after the three pauses
    int done;
    const char* line;
    int left;
  };
  // The points are pushed as maps 5, 6 and 7, and the newest goes first. With three points and two
  // yeses, maps 7 and 6 are removed and one point is left; a no to the second offer leaves two.
  const Case cases[] = {
      {0, "", 0, "You have no exit maps defined; this fix does not apply to this save", 0},
      {1, "", 0, "You have only 1 exit map defined; this fix does not apply to this save", 1},
      {3, "key N\n", 0, "Map 7 at position 2 3", 3},
      // Yes: the second level empties after one removal, or a second
      // removal is offered and taken or refused; never more than two.
      {2, "key Y\n", 1, "Map 6 at position 2 3", 1},
      {3, "key Y\nkey Y\n", 2, "There is still an additional exit value:", 1},
      {3, "key Y\nkey N\n", 1, "Would you like to also remove it? ", 2},
  };
  for (const Case& c : cases) {
    game->ExitMap1 = game->ExitMap2 = game->ExitMap3 = {};
    for (int i = 0; i < c.points; ++i) game->PushReturnMap(static_cast<uint16_t>(5 + i), 2, 3);
    ClearPrintedLines();
    // Four pauses before the question.
    if (c.points >= 2) Keys(std::string("key RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\n") + c.keys);
    // The result is 1 even when the repair does not apply or is declined; 0 is for an option
    // number that does not exist, as the last check shows.
    EXPECT_EQ(game->BugFixOption(1), 1);
    EXPECT_TRUE(Printed(c.line)) << c.points << " " << c.keys;
    int done = 0;
    // Each removal prints its own DONE, so the count gives the number of removals.
    for (const std::string& line : PrintedLines()) done += line.find("DONE") != std::string::npos ? 1 : 0;
    EXPECT_EQ(done, c.done) << c.points << " " << c.keys;
    // A return point with map 0 is an empty slot.
    const int left = (game->ExitMap1.Map != 0) + (game->ExitMap2.Map != 0) + (game->ExitMap3.Map != 0);
    EXPECT_EQ(left, c.left) << c.points << " " << c.keys;
  }
  EXPECT_EQ(game->BugFixOption(5), 0);
}

// The printed lines as blocks between empty lines, each block's lines
// joined and every run of blanks made one (the display wraps the long texts).
std::vector<std::string> Blocks(const std::vector<std::string>& lines) {
  std::vector<std::string> blocks;
  std::string block;
  // Ends a block. Leading blanks are dropped, since a blank is kept only after a character that is
  // not one, and the loop trims the end. A block with nothing left is not stored, so several empty
  // lines in a row separate like a single one.
  auto flush = [&] {
    std::string squeezed;
    for (char ch : block)
      if (ch != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += ch;
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    if (!squeezed.empty()) blocks.push_back(squeezed);
    block.clear();
  };
  for (const std::string& line : lines) {
    if (line.empty()) {
      flush();
    } else {
      // The added blank stands for the line break, so words wrapped onto two lines do not run
      // together.
      block += line + " ";
    }
  }
  // The last block has no empty line after it to end it.
  flush();
  return blocks;
}

// The screens of the repairs with their whole texts, by blocks.
TEST_F(Repairs, TheWholeScreensOfTheRepairs) {
  Enter();
  game->ExitMap1 = game->ExitMap2 = game->ExitMap3 = {};
  // Map 6 is pushed last, so it is the one the screen offers to remove.
  game->PushReturnMap(5, 2, 3);
  game->PushReturnMap(6, 4, 1);
  ClearPrintedLines();
  Keys("key RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey N\n");
  ASSERT_EQ(game->BugFixOption(1), 1);
  EXPECT_EQ(Blocks(PrintedLines()),
            (std::vector<std::string>{
                "!!! BUG FIX OPTION: REMOVE INVALID EXIT POINT !!!",
                "Please use this option very carefully and only when needed!",
                "This should be used when exiting a certain location goes to the wrong destination even in the latest "
                "version because you are using a save game from an older version before the bug that caused the "
                "problem was fixed. This will change the current state of your game by removing an exit value that "
                "should have already been removed. This should ONLY be done if your save game has already been "
                "corrupted by the bug that didn't do this in some cases when it should have. To be clear, this "
                "problem will NOT happen when the game was saved with the current version but is only a problem and "
                "only helps with saves done via an older version. This must be done from a point BEFORE you attempt "
                "to exit; it cannot help after you have already exited to the wrong location. If you have already "
                "exited, you must have and reload to a save point PRIOR to exiting (and of course it must be one "
                "that is after the incorrect exit location was already included in the save or no fix would be "
                "necessary). Make certain that you are on the map you need to exit, not one nested within it. If "
                "another additional exit value is detected, it is likely you also will need to remove it. However, "
                "if this does not work properly then reload and try again without doing so. All that said, there is "
                "one other situation where this can be used, that being if you find a similar exit-related bug that "
                "has not yet been resolved and this option allows you to proceed with your game in progress.",
                "If the save you loaded from is the current/default save (rather than a named save), please consider "
                "backing it up before proceeding in case you accidentally use this bug fix at the wrong point. "
                "Further, please consider saving the next game under a new named save for the same reason.",
                "The following exit value will be removed: Map 6 at position 4 1",
                "Are you sure you wish to proceed? NO CMD:",
            }));

  ClearPrintedLines();
  Keys("key RIGHT\nkey Y\n");
  ASSERT_EQ(game->BugFixOption(2), 1);  // no character: the recalculation fails
  EXPECT_EQ(Blocks(PrintedLines()),
            (std::vector<std::string>{
                "!!! BUG FIX OPTION: RECALCULATE ATTRIBUTE-RELATED VALUES !!!",
                "This should be used when a bug in the attribute increase mechanism lowered your AC, AB, DDB, or "
                "saving throw values instead of increasing them when using an older version of the game before the "
                "bug that caused the problem was fixed. This will change the current state of your game by "
                "recalculating these values properly. This is only necessary if your save game has already been "
                "corrupted by the bug. To be clear, this problem will NOT happen when the increase was done with the "
                "current version but is only a problem and only helps with saves done via an older version after "
                "that older version set the values incorrectly.",
                "Do you wish to proceed? YES ERROR (ResetAttribVals): Could not get PC object FAILED CMD:",
            }));

  ClearPrintedLines();
  // Without a party the repair ends before any pause or question, so it needs no keys.
  EXPECT_EQ(game->BugFixOption(3), 1);
  EXPECT_EQ(Blocks(PrintedLines()),
            (std::vector<std::string>{
                "!!! BUG FIX OPTION: RESTORE LOST FLAGS FROM PARTY MEMBER !!!",
                "There is no party. You may need to reload from a save prior to disbanding a party then try this "
                "option again (or reload from a save prior to losing the flags in the first place). CMD:",
            }));

  CPCObject* ann = Member("Ann", {});
  game->ActivePC = ann;
  ClearPrintedLines();
  Keys("key RIGHT\nkey Y\n");
  ASSERT_EQ(game->BugFixOption(4), 1);
  EXPECT_EQ(Blocks(PrintedLines()),
            (std::vector<std::string>{
                "!!! BUG FIX OPTION: RECALCULATE ENCUMBRANCE !!!",
                "The can be used to fix incorrect encumbrance (weight) if you suspect that it somehow became "
                "incorrect. Note that if it is not correct, this process will not cause any problems.",
                "Do you wish to proceed? YES Current weight: 77 New weight: 0 DONE CMD:",
            }));
  // The game frees its active character, so the pointer is cleared before the delete to avoid
  // freeing Ann twice.
  game->ActivePC = nullptr;
  delete ann;
}

TEST_F(Repairs, AttributesFlagsAndWeight) {
  Enter();
  // 2 without a character to recalculate.
  Keys("key RIGHT\nkey Y\n");
  EXPECT_EQ(game->BugFixOption(2), 1);
  EXPECT_TRUE(Printed("FAILED"));
  // 3 without a party, then with one.
  ClearPrintedLines();
  EXPECT_EQ(game->BugFixOption(3), 1);
  EXPECT_TRUE(Printed("There is no party."));
  CPCObject* ann = Member("Ann", {});
  CPCObject* bob = Member("Bob", {0, 0, 1, 0, 0, 0, 1});
  Party({ann, bob, Member("Cid", {})});
  ClearPrintedLines();
  // Two pauses lead to the choice. Place 1 is Ann, the active character, and is rejected; after
  // another pause place 2, Bob, is accepted. One more pause and two yeses carry out the swap.
  Keys("key RIGHT\nkey RIGHT\ntype 1\nkey ENTER\nkey RIGHT\ntype 2\nkey ENTER\nkey RIGHT\nkey Y\nkey Y\n");
  EXPECT_EQ(game->BugFixOption(3), 1);
  EXPECT_TRUE(Printed("1: Ann (no flags)"));
  EXPECT_TRUE(Printed("2: Bob (has flags)"));
  EXPECT_TRUE(Printed("Invalid character"));  // the active one
  EXPECT_TRUE(Printed("Flags (Bob): 3 1  7 1  "));
  EXPECT_TRUE(Printed("Total set: 2"));
  EXPECT_TRUE(Printed("This will swap the flags between Ann and Bob"));
  ASSERT_NE(ann->FlagList, nullptr);
  EXPECT_EQ(ann->FlagList->count, 7);
  // The lists themselves change hands: Ann had none, so Bob is left with a null pointer and not
  // with an empty list.
  EXPECT_EQ(bob->FlagList, nullptr);
  // 4 for every member of the party, then for a character alone.
  ClearPrintedLines();
  Keys("key RIGHT\nkey Y\n");
  EXPECT_EQ(game->BugFixOption(4), 1);
  EXPECT_TRUE(Printed("Cid:"));
  EXPECT_TRUE(Printed("Current weight: 77"));
  EXPECT_TRUE(Printed("New weight: 0"));
  EXPECT_EQ(bob->Weight, 0);
  // The party is taken apart by hand so that Bob can go on alone. The active pointer to Ann is
  // cleared before she is deleted, the places are emptied before the list goes, and Bob's place is
  // emptied without deleting him.
  game->ActivePC = nullptr;
  delete static_cast<CPCObject*>(game->PartyList->Get(1));
  game->PartyList->Set(1, nullptr);
  delete static_cast<CPCObject*>(game->PartyList->Get(3));
  game->PartyList->Set(3, nullptr);
  game->PartyList->Set(2, nullptr);
  delete game->PartyList;
  game->PartyList = nullptr;
  // The repair above set the weight to 0, so it is made wrong again, with a value that cannot be
  // mistaken for the earlier 77.
  bob->Weight = 5;
  game->ActivePC = bob;
  ClearPrintedLines();
  Keys("key RIGHT\nkey Y\n");
  EXPECT_EQ(game->BugFixOption(4), 1);
  // The name heading belongs to the party form; a character alone gets just the two weights.
  EXPECT_FALSE(Printed("Bob:"));
  EXPECT_TRUE(Printed("Current weight: 5"));
  EXPECT_EQ(bob->Weight, 0);
  game->ActivePC = nullptr;
  delete bob;
}

}  // namespace
