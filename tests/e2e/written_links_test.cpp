// Links planted in a copy of the demo at the names of files the engine writes,
// or at its save directory: each write is refused and the file or directory
// outside the game's tree stays as it was, while a save directory that is a
// link within the tree is used.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::ReadFile;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace fs = std::filesystem;

struct PlantedLink {
  const char* what;
  const char* link;  // in the game's directory, to a file outside it
  const char* keys;  // key-script lines joined by ';'
  const char* line;  // what the refused write prints; null where nothing is refused
  bool replaced;     // the write puts a new file in place of the link itself
};

const char kNewGame[] = "key 1;key Y;key SPACE;";

// clang-format off
const PlantedLink kLinks[] = {
    // game.dat is written beside its place and renamed over it: the rename
    // replaces the link, never the file it leads to.
    {"NamedSaveState", "save/game.dat", "key 1;key Y;key SPACE;key F3;type s1;key RETURN", nullptr, true},
    {"ConversationCount", "Tool-ConvCount/map1.txt", "key 1;key Y;key SPACE;key F12;key C;key O;key 2",
     "ERROR (OutputCGConvCountResultList): Could not open Tool-ConvCount\\map1.txt", false},
    {"BitmapConversion", "sign.til", "key F2;key C;type sign;key RETURN;key SPACE;key SPACE",
     "ERROR: Could not save converted image", false},
    {"StripTool", "stripped/scenario.dat", "key F2;key E;key RETURN;key Y",
     "ERROR (StripTextFile): Could not open file: stripped\\scenario.dat", false},
};
// clang-format on

std::string Script(const std::string& keys) {
  std::string script;
  std::stringstream lines(keys);
  for (std::string line; std::getline(lines, line, ';');) script += line + "\n";
  return script + "snap done\n";
}

std::string Shown(const std::vector<std::string>& lines) {
  std::string shown;
  for (const std::string& l : lines) shown += l + "\n";
  return shown;
}

// A copy of the demo in a directory of its own.
void CopyDemo(const fs::path& root) {
  const fs::path demo = fs::path(DRELM_SOURCE_DIR) / "demo";
  fs::copy(demo / "DATA1", root / "DATA1", fs::copy_options::recursive);
  fs::copy_file(demo / "DFStrip.cfg", root / "DFStrip.cfg");
  fs::copy_file(demo / "sign.bmp", root / "sign.bmp");
  fs::create_directories(root / "stripped");
  fs::create_directories(root / "Tool-ConvCount");
}

TEST(WrittenLinks, NoWriteGoesThroughALinkToAFileOutsideTheGame) {
  for (const PlantedLink& row : kLinks) {
    TempDir game("links"), outside("outside");
    const fs::path root(game.Path());
    CopyDemo(root);
    fs::create_directories(root / "save");
    const std::string victim = outside.Path() + "/victim";
    WriteFile(victim, "not the engine's");
    fs::create_symlink(victim, root / row.link);
    HostRun run = RunHost(game, Script(row.keys));
    ASSERT_EQ(run.exitCode, 0) << row.what << "\n" << run.output;
    auto lines = SnapLines(run, "done");
    if (row.line) {
      EXPECT_TRUE(Has(lines, row.line)) << row.what << ": no \"" << row.line << "\" in\n" << Shown(lines);
    } else {
      EXPECT_FALSE(Has(lines, "ERROR")) << row.what << "\n" << Shown(lines);
    }
    EXPECT_EQ(ReadFile(victim), "not the engine's") << row.what;
    EXPECT_EQ(fs::is_symlink(root / row.link), !row.replaced) << row.what;
    if (row.replaced) {
      EXPECT_TRUE(fs::is_regular_file(root / row.link)) << row.what;
    }
  }
}

// A save directory that leads out of the game's directory is refused before
// anything is made, deleted or written in it; one that stays inside is used.
TEST(WrittenLinks, ASaveDirectoryLinkIsFollowedOnlyWithinTheGame) {
  {
    TempDir game("links"), outside("outside");
    const fs::path root(game.Path());
    CopyDemo(root);
    fs::create_directories(outside.Path() + "/Default1");
    WriteFile(outside.Path() + "/Default1/pc.dat", "someone else's");
    fs::create_symlink(outside.Path(), root / "save");
    HostRun run = RunHost(game, Script("key 1;key Y"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = SnapLines(run, "done");
    EXPECT_TRUE(Has(lines, "ERROR (VerifyCreateBaseDirs): save leads outside the game's directory")) << Shown(lines);
    EXPECT_EQ(ReadFile(outside.Path() + "/Default1/pc.dat"), "someone else's");
    size_t entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(outside.Path())) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);
  }
  {
    TempDir game("links");
    const fs::path root(game.Path());
    CopyDemo(root);
    fs::create_directories(root / "saves");
    fs::create_symlink("saves", root / "save");
    HostRun run = RunHost(game, Script(std::string(kNewGame) + "key F3;type s1;key RETURN"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = SnapLines(run, "done");
    EXPECT_TRUE(Has(lines, "Please enter save name: s1")) << Shown(lines);
    EXPECT_FALSE(Has(lines, "ERROR")) << Shown(lines);
    EXPECT_TRUE(fs::is_regular_file(root / "saves" / "s1.cf"));
    EXPECT_TRUE(fs::is_regular_file(root / "saves" / "Default1" / "pc.dat"));
  }
}

}  // namespace
