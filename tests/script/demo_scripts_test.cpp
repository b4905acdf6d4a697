// The demo scenario's scripts load and run headless with scripted answers:
// the greeting, Old Marta's conversation with its included topics, and the
// field's turn script over twenty turns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/random.h"
#include "script/script_command.h"
#include "script/script_words.h"
#include "script_fixture.h"

namespace {

class DemoScriptsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(DRELM_SOURCE_DIR) / "demo");
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    ScriptTest::TearDown();
  }
  // Loads DATA1\script<id>.dat of the demo onto a fresh engine.
  void StartDemo(uint16_t id) {
    engine.Reset();
    FreeScript(script);
    ClearPrintedLines();
    script = LoadScriptFileByID(1, id);
    ASSERT_NE(script, nullptr) << id;
    EXPECT_TRUE(Printed().empty());
    engine.SetScript(script);
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(DemoScriptsTest, TheGreeting) {
  StartDemo(2);
  Keys("x");
  // The test of how the map was reached is the game's; without a game the
  // engine hands it back and goes on with the greeting.
  const std::vector<CScriptCommand*> handedBack = Run();
  ASSERT_EQ(handedBack.size(), 1u);
  EXPECT_EQ(handedBack[0]->Code, GetScriptCommandCode("CheckMapLoadType"));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Salt and grass: you stand on a field by the sea.",
                                                 "A road leads east to the town, where Old Marta sells her bread."}));
  EXPECT_EQ(engine.Result, CScriptEngine::NORM);
}

TEST_F(DemoScriptsTest, OldMartasConversation) {
  StartDemo(1);
  EXPECT_EQ(script->GetSize(), 20);
  Keys("Breads{ENTER}job{ENTER}weather{ENTER}name{ENTER}bye{ENTER}");
  EXPECT_TRUE(Run().empty());
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Old Marta looks up from her loaves.", "> Breads",
                                                 "Fresh bread, baked before dawn. A loaf costs two coins.", "> job",
                                                 "I have baked for this town for forty years.", "> weather",
                                                 "Marta shrugs. She knows about bread, mostly.", "> name",
                                                 "Marta. Everyone in town knows me.", "> bye",
                                                 "Goodbye, dear. Mind the sea wind."}));
  EXPECT_TRUE(engine.IsDone());

  // An empty answer leaves the conversation.
  StartDemo(1);
  Keys("{ENTER}");
  Run();
  EXPECT_EQ(Printed(),
            (std::vector<std::string>{"Old Marta looks up from her loaves.", ">", "Marta goes back to her baking."}));
}

TEST_F(DemoScriptsTest, TheFieldSpeaksEveryFiveTurns) {
  PrintIntoMemory();
  StartDemo(3);
  SeedRandom(1);
  std::vector<int> spokenOn;
  for (int turn = 1; turn <= 20; ++turn) {
    // A turn runs the script until it waits again.
    engine.ResetSafety();
    size_t before = Printed().size();
    do {
      EXPECT_EQ(engine.Step(), nullptr);
    } while (!engine.IsDone() && !engine.IsWaiting());
    if (Printed().size() > before) spokenOn.push_back(turn);
  }
  EXPECT_FALSE(engine.IsDone());
  EXPECT_EQ(spokenOn, (std::vector<int>{6, 11, 16}));
  for (const std::string& line : Printed()) {
    EXPECT_TRUE(line == "A cold wind blows in from the sea." || line == "Gulls cry somewhere above the waves.") << line;
  }
}

}  // namespace

namespace {

// Every script file of the demo, those the game loads by number, by name
// (the cheat menu's) and through an include, loads without a message.
TEST_F(DemoScriptsTest, EveryScriptFileLoads) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("DATA1")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("script", 0) == 0 && entry.path().extension() == ".dat") names.push_back(name);
  }
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ClearPrintedLines();
    CLoadedScript* loaded = LoadScriptFP(("DATA1\\" + name).c_str(), 1);
    EXPECT_NE(loaded, nullptr);
    EXPECT_TRUE(Printed().empty());
    FreeScript(loaded);
  }
}

}  // namespace
