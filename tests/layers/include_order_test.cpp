// The include rule of the layers: the checker on a planted tree, then the engine's own sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "layers/include_order.h"
#include "support/host_runner.h"
#include "support/scenario_dir.h"

namespace {

// Checks the include rule on a small planted tree whose violations are known, then on the engine's
// own sources, where none may be found. Describe turns the checker's records into "file:line:
// text" strings, which the planted case compares as a list and the engine case shows when it
// fails. Another test holds the topic folders of three layers against the table in the development
// guide.
std::vector<std::string> Describe(const std::vector<layers::IncludeViolation>& found) {
  std::vector<std::string> lines;
  for (const auto& v : found) lines.push_back(v.file + ":" + std::to_string(v.line) + ": " + v.text);
  return lines;
}

TEST(IncludeOrder, TheCheckerFindsEveryIncludeAgainstTheOrder) {
  testsupport::ScenarioDir tree;
  tree.WriteRaw("platform/window.cpp", "#include <SDL.h>\n#include <unistd.h>\n#include \"platform/win.h\"\n");
  tree.WriteRaw("framework/loop.cpp",
                "// a comment naming #include \"shell/startup.h\" is no include\n"
                "#include \"framework/loop.h\"\n"
                "#include <cstdio>\n"
                "#include \"platform/win.h\"\n"
                "  #  include \"shell/startup.h\"\n");
  // The game record is open only from script upward, so framework (rank 1) is judged by world's
  // rank 5 and refused.
  tree.WriteRaw("framework/record.cpp", "#include \"world/game.h\"\n");
  // Data has rank 3, so script (2) passes and display (4) does not. The header string.h is in the
  // standard list, sys/stat.h is not, and loose.h has no folder to rank.
  tree.WriteRaw("data/config.cpp",
                "#include \"world/game.h\"\n#include \"script/plugin_api.h\"\n#include \"display/m_display.h\"\n"
                "#include <sys/stat.h>\n#include <string.h>\n#include \"loose.h\"\n");
  tree.WriteRaw("script/runners.cpp", "#include \"world/game.h\"\n#include \"data/maps/g_map.h\"\n");
  tree.WriteRaw("shell/menu.cpp", "#include \"world/game.h\"\n#include \"host/entry.h\"\n#include <dlfcn.h>\n");
  tree.WriteRaw("host/main.cpp", "#include <dlfcn.h>\n#include \"shell/game_ui.h\"\n");
  // Not reported, as tests is no layer folder and is not searched; the .txt file below is skipped
  // for its extension.
  tree.WriteRaw("tests/framework/a_test.cpp", "#include <unistd.h>\n#include \"shell/game_ui.h\"\n");
  tree.WriteRaw("shell/notes.txt", "#include <unistd.h>\n");
  // A folder inside a layer is of that layer.
  tree.WriteRaw("world/maps/stack.cpp",
                "#include \"world/game.h\"\n#include \"world/party/list.h\"\n#include \"commands/menu.h\"\n");

  // Sorted by path, then by line, as the checker gives them. The text keeps its leading blanks,
  // hence the wide gap after loop.cpp:5.
  const std::vector<std::string> expected = {
      "data/config.cpp:3: #include \"display/m_display.h\"",
      "data/config.cpp:4: #include <sys/stat.h>",
      "data/config.cpp:6: #include \"loose.h\"",
      "framework/loop.cpp:5:   #  include \"shell/startup.h\"",
      "framework/record.cpp:1: #include \"world/game.h\"",
      "script/runners.cpp:2: #include \"data/maps/g_map.h\"",
      "shell/menu.cpp:2: #include \"host/entry.h\"",
      "shell/menu.cpp:3: #include <dlfcn.h>",
      "world/maps/stack.cpp:3: #include \"commands/menu.h\"",
  };
  EXPECT_EQ(Describe(layers::CheckIncludeOrder(tree.Root())), expected);
}

// Each folder of a layer split by topic has its row in the guide's layout
// table, and each row of the table names a folder that is there.
TEST(IncludeOrder, TheLayersFoldersAreTheGuidesRows) {
  namespace fs = std::filesystem;
  const fs::path source(DRELM_SOURCE_DIR);
  const std::string guide = testsupport::ReadFile((source / "docs" / "development.md").string());
  ASSERT_FALSE(guide.empty());
  for (const std::string layer : {"framework", "data", "world"}) {
    SCOPED_TRACE(layer);
    std::set<std::string> folders, rows;
    for (const auto& entry : fs::directory_iterator(source / layer))
      if (entry.is_directory()) folders.insert(layer + "/" + entry.path().filename().string() + "/");
    // A row must begin a line and name one folder in lower-case letters and underscores. Group 1
    // includes the closing slash, so the folder names collected above carry one too.
    const std::regex row("\n\\| `(" + layer + "/[a-z_]+/)` \\|");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), row); it != std::sregex_iterator(); ++it)
      rows.insert((*it)[1].str());
    // Two empty sets would compare equal, so some folder must have been found.
    EXPECT_FALSE(folders.empty());
    EXPECT_EQ(rows, folders);
  }
}

TEST(IncludeOrder, TheEngineKeepsIt) {
  const auto found = layers::CheckIncludeOrder(DRELM_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(Describe(found));
}

}  // namespace
