// Plug-ins in a game: the player's consent while the configuration is read,
// the calls a plug-in makes back into the game, and the scripts' PICMD.
#include <filesystem>

#include "data/characters/pc_object.h"
#include "data/maps/map_game_data.h"
#include "framework/files/sha256.h"
#include "framework/lists/b_list.h"
#include "script/plugin_api.h"
#include "script/plugin_manager.h"
#include "support/plugin_files.h"
#include "world/script_party_fixture.h"

extern "C" {
// C linkage carries no parameter types, so a declaration here that drifted from its definition
// would still link and then pass wrong arguments. Keep the three in step with the definitions by
// hand.
void APIMessage(const char* text, unsigned char newLine);
const char* APICommand(const char* word, int count, const char* const* args);
int APIScriptCommand(const char* word, int count, const char* const* args);
}

namespace {

namespace fs = std::filesystem;
using testsupport::Has;

// SetUp puts a sample plug-in into the scenario directory. NewGame then reads a configuration in a
// game of its own, apart from the fixture's `game`, while Command and APIScriptCommand act on
// whichever game was last stored with SetAPIGame.
class PlugInGame : public ScriptPartyTest {
 protected:
  void SetUp() override {
    ScriptPartyTest::SetUp();
    testsupport::CopySamplePlugIn("sample", "plugins/sample.so");
    // Comes after the copy because canonical throws on a file that does not exist. The consent
    // question and the allowed list quote this resolved absolute path, not the value written in
    // the scenario.
    path = fs::canonical("DATA1/plugins/sample.so").string();
  }
  // A new game object reading the configuration, as a new game does.
  std::unique_ptr<CGame> NewGame(const std::string& text) {
    dir.Write("scenario.dat", text);
    auto g = std::make_unique<CGame>();
    g->ScenarioNum = 1;
    ClearPrintedLines();
    // Returns 1 even when the plug-in is refused, so a refusal shows only in the printed lines and
    // in the empty slot. The clear just before leaves Lines() with what this reading printed.
    EXPECT_EQ(g->ReadConfigFile(), 1);
    return g;
  }
  static std::string Command(const char* word, std::vector<const char*> args = {}) {
    const char* answer = APICommand(word, static_cast<int>(args.size()), args.data());
    // A null answer gets a text of its own, since a std::string may not be built from null and an
    // empty answer has to stay distinguishable.
    return answer ? answer : "(none)";
  }
  std::string path;
  testsupport::PlugInConfigHome config;
};

// Three games read the same scenario in turn: the first is answered N, the second Y, and the third
// gets no key at all. Each block destroys its game before the next one starts.
TEST_F(PlugInGame, APlugInRunsOnlyOnceThePlayerAllowedItsBytes) {
  const std::string scenario = "PLUGIN: plugins\\sample.so\nPLUGINCMD: ping\n";
  const std::string question = "Allow plug-in " + path + " to run its own code? ";
  Keys("key N\n");
  {
    auto g = NewGame(scenario);
    EXPECT_EQ(Lines(), (std::vector<std::string>{question + "NO",
                                                 "ERROR (PlugInLoad): Failed to load plugin plugins\\sample.so"}));
    // The refused plug-in left no command function in the first slot.
    EXPECT_EQ(g->PlugIns->Commands[0], nullptr);
  }
  Keys("key Y\n");
  {
    auto g = NewGame(scenario);  // asked again
    EXPECT_EQ(Lines(), (std::vector<std::string>{question + "YES", "APIAppTest", "pong"}));
  }
  std::string digest;
  ASSERT_EQ(FileSHA256(path.c_str(), &digest), 1);
  // One line holds the digest and the path, so the remembered consent names these bytes at this
  // place.
  EXPECT_EQ(config.AllowedList(), digest + " " + path + "\n");
  {
    auto g = NewGame(scenario);  // remembered: not asked
    EXPECT_EQ(Lines(), (std::vector<std::string>{"APIAppTest", "pong"}));
    EXPECT_NE(g->PlugIns->Commands[0], nullptr);
  }
  EXPECT_EQ(GetAPIGame(), nullptr);  // the game that served it is gone
}

// Three ways out are tried: a parent step, an absolute path (even to the file that is properly
// inside), and a link inside the directory whose target lies outside it.
TEST_F(PlugInGame, APlugInOutsideItsDataDirectoryIsRefusedUnasked) {
  dir.WriteRaw("x.so", "x");
  fs::copy_file("DATA1/plugins/sample.so", "elsewhere.so");
  // The target must be absolute, as a relative one would be looked up from the link's own
  // directory, DATA1/plugins.
  fs::create_symlink(fs::absolute("elsewhere.so"), "DATA1/plugins/link.so");
  const std::string absolute = fs::canonical("DATA1/plugins/sample.so").string();
  for (const std::string& value : {std::string("..\\x.so"), absolute, std::string("plugins\\link.so")}) {
    auto g = NewGame("PLUGIN: " + value + "\nPLUGINCMD: ping\n");
    EXPECT_EQ(Lines(), std::vector<std::string>{"ERROR (PlugInLoad): Failed to load plugin " + value}) << value;
  }
}

TEST_F(PlugInGame, APlugInThatWouldLoadALibraryOfItsOwnIsRefusedUnasked) {
  testsupport::CopySamplePlugIn("needs_dependency", "plugins/needs_dependency.so");
  // The needed library lies beside the plug-in, so the refusal cannot come from a missing file.
  testsupport::CopySamplePlugIn("libplugindep", "plugins/libplugindep.so");
  const std::string needs = fs::canonical("DATA1/plugins/needs_dependency.so").string();
  // A waiting Y would answer the question if it were asked, and the question would then show among
  // the lines below.
  Keys("key Y\n");
  auto g = NewGame("PLUGIN: plugins\\needs_dependency.so\nPLUGINCMD: ping\n");
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "ERROR (PlugInLoad): " + needs +
                             " needs libplugindep.so, a library other than the C and C++ runtime and the engine's own",
                         "ERROR (PlugInLoad): Failed to load plugin plugins\\needs_dependency.so"}));
  EXPECT_EQ(g->PlugIns->Commands[0], nullptr);
  EXPECT_EQ(config.AllowedList(), "");
}

// Goes through three stages: no stored game, a game before its world exists, and an entered game
// with a party.
TEST_F(PlugInGame, TheCallsBackWorkOnTheStoredGame) {
  // Without a game the printing still works and the rest answers nothing.
  SetAPIGame(nullptr);
  ClearPrintedLines();
  // A newLine of 0 leaves the row open, so both calls end up in the single row "open line".
  APIMessage("open ", 0);
  APIMessage("line", 1);
  EXPECT_EQ(Command("GetDataDir"), "(none)");
  const char* one[] = {"5"};
  EXPECT_EQ(APIScriptCommand("Verify", 1, one), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"open line"});

  // Before the world exists.
  SetAPIGame(game.get());
  EXPECT_EQ(Command("GetDataDir"), "DATA1");
  EXPECT_EQ(Command("GetWorkDir"), "save\\Default1");
  EXPECT_EQ(Command("GetFlag", {"1"}), "(none)");
  EXPECT_EQ(Command("GetItemCount", {"1"}), "(none)");
  EXPECT_EQ(Command("GetDarkness"), "(none)");
  ClearPrintedLines();
  EXPECT_EQ(Command("RandomInt", {"1"}), "(none)");
  EXPECT_EQ(Command("Message"), "(none)");
  EXPECT_EQ(Command("Nothing"), "(none)");
  // The percent signs must come out unchanged, which shows that the text is not taken as a format
  // string.
  EXPECT_EQ(Command("Message", {"100% %s"}), "(none)");
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"ERROR (APICommand): Argument underrun", "ERROR (APICommand): Argument underrun",
                                      "ERROR (APICommand): Invalid command (Nothing)", "100% %s"}));
  // A range from 4 to 4 makes the random answer certain.
  EXPECT_EQ(Command("RandomInt", {"4", "4"}), "4");

  Enter();
  Party(1, {"Ann"});
  game->MapGameData->Dark = 3;
  // The list is sized to 4, so flag 2 answers the 9 set below and flag 5, past the end, answers
  // nothing.
  game->ActivePC->FlagList->Init(4);
  game->ActivePC->FlagList->Set(2, 9);
  EXPECT_EQ(Command("GetDarkness"), "3");
  EXPECT_EQ(Command("GetFlag", {"2"}), "9");
  EXPECT_EQ(Command("GetFlag", {"5"}), "(none)");

  // A line of the script language, and what it left.
  struct Case {
    const char* word;
    std::vector<const char*> args;
    std::string keys;
    int ran;
    // The answers GetScriptTag and GetScriptState give afterwards. Verify 5 leaves tag 5 on Y and
    // 0 on N.
    std::string tag, state;
  };
  const Case cases[] = {
      {"Verify", {"5"}, "key Y\n", 1, "5", "NORM"}, {"Verify", {"5"}, "key N\n", 1, "0", "NORM"},
      {"BREAK", {"INC"}, "", 1, "0", "ENC"},        {"BREAK", {"TRM"}, "", 1, "0", "(none)"},
      {"Nothing", {}, "", 0, "0", "ERROR"},
  };
  for (const Case& c : cases) {
    if (!c.keys.empty()) Keys(c.keys);
    ClearPrintedLines();
    EXPECT_EQ(APIScriptCommand(c.word, static_cast<int>(c.args.size()), c.args.data()), c.ran) << c.word;
    EXPECT_EQ(Command("GetScriptTag"), c.tag) << c.word << c.keys;
    EXPECT_EQ(Command("GetScriptState"), c.state) << c.word << c.keys;
  }
  // Each turn of the loop clears the lines, so these belong to the last case alone, the unknown
  // word.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SCRIPT ERROR: Invalid command (0)", "SCRIPT ERROR: Line 0"}));
}

int gDepth = 0;
// Also matches "ping", yet that command prints only "pong": the sample plug-in in the slot before
// this one has already answered.
const char* Percent(const char* text) { return text[0] == 'p' ? "100% %s %d" : nullptr; }
// Has no stop of its own; the recursion ends only when PICMD refuses to go deeper.
const char* Again(const char*) {
  ++gDepth;
  const char* args[] = {"again"};
  APIScriptCommand("PICMD", 1, args);
  return nullptr;
}

TEST_F(PlugInGame, PICMDHandsItsTextToThePlugIns) {
  EXPECT_EQ(Run({"10 PICMD ping"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (PICMD): Plugin manager not created", 0));
  game->PlugIns = new CPlugInManager;
  // Three slots: the sample takes the first, and Percent and Again are put into the other two by
  // hand.
  ASSERT_EQ(game->PlugIns->Init(3), 1);
  EXPECT_EQ(game->PlugIns->Load("DATA1\\plugins\\sample.so"), 1);
  game->PlugIns->Commands[1] = &Percent;
  // The calls back work on the stored game; without one, APIScriptCommand returns 0 and the
  // plug-in's Verify could not run.
  SetAPIGame(game.get());

  EXPECT_EQ(Run({"10 PICMD ping", "20 PICMD silent", "30 PICMD percent", "40 PICMD"}), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"pong", "100% %s %d", "SCRIPT ERROR (PICMD): Argument underrun",
                                               "SCRIPT ERROR: Line 3", "ERROR (RunScript): Could not run script"}));
  // The plug-in's Verify moves the script that called it (so no tag is
  // left pending for the plug-in).
  Keys("key Y\n");
  EXPECT_EQ(Run({"10 PICMD tag", "20 M \"no\"", "30 BREAK", "5 M \"yes\""}), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"YES", "0", "yes"}));
  Keys("key N\n");
  EXPECT_EQ(Run({"10 PICMD tag", "20 M \"no\"", "30 BREAK", "5 M \"yes\""}), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"NO", "0", "no"}));

  // A plug-in that calls itself through PICMD stops at eight calls.
  game->PlugIns->Commands[2] = &Again;
  gDepth = 0;
  EXPECT_EQ(Run({"10 PICMD again"}), 1);
  // Eight calls reach Again and the ninth PICMD is refused. That error stays inside the nested
  // call, so the outer script still returns 1.
  EXPECT_EQ(gDepth, 8);
  EXPECT_TRUE(Has(Lines(), "SCRIPT ERROR (PICMD): Too many nested plug-in calls (8)"));
}

}  // namespace
