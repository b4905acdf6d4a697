// The player's consent to a plug-in covers the code that runs: a plug-in
// that would load a library of its own is refused before the question,
// wherever that library lies; a file too large to read before the question
// is refused unread; and a record the player made before keeps its meaning.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "framework/files/sha256.h"
#include "platform/win_library.h"
#include "script/plugin_consent.h"
#include "script/plugin_manager.h"
#include "script_fixture.h"
#include "support/plugin_files.h"
#include "support/text_match.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CopySamplePlugIn;
using testsupport::Has;

class PlugInConsentTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    PrintIntoMemory();
  }
  // The canonical path of a plug-in of DATA1.
  static std::string Resolved(const char* value) {
    std::string path;
    EXPECT_EQ(ResolvePlugInFile(1, value, &path), 1) << value;
    return path;
  }
  // Writes the record an allowed plug-in leaves: its digest and its path.
  void Allow(const std::string& path) {
    std::string digest;
    ASSERT_EQ(FileSHA256(path.c_str(), &digest), 1);
    fs::create_directories(fs::path(PlugInAllowedListPath()).parent_path());
    std::ofstream(PlugInAllowedListPath(), std::ios::app) << digest << " " << path << "\n";
  }
  testsupport::PlugInConfigHome config;
};

TEST_F(PlugInConsentTest, ARecordMadeBeforeStillLoadsThePlugInUnasked) {
  CopySamplePlugIn("sample", "plugins/sample.so");
  const std::string path = Resolved("plugins\\sample.so");
  Allow(path);
  const std::string list = config.AllowedList();
  MakeCurrent(td.get());
  ClearPrintedLines();
  EXPECT_EQ(ConsentToPlugIn(path), 1);  // no key queued: not asked
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{});
  EXPECT_EQ(config.AllowedList(), list);
}

TEST_F(PlugInConsentTest, APlugInWithALibraryOfItsOwnIsRefusedBeforeTheQuestion) {
  dir->WriteRaw("elsewhere/keep.txt", "x");
  fs::copy_file(std::string(DRELM_PLUGIN_DIR) + "/libplugindep.so", "elsewhere/libplugindep.so");
  struct Case {
    const char* what;
    std::function<void()> place;  // puts its library where the plug-in looks
    bool allowedBefore;
  };
  const Case cases[] = {
      {"beside it", [] { CopySamplePlugIn("libplugindep", "plugins/libplugindep.so"); }, false},
      {"replaced after the player allowed it",
       [] {
         CopySamplePlugIn("libplugindep", "plugins/libplugindep.so");
         CopySamplePlugIn("sample", "plugins/libplugindep.so");
       },
       true},
      {"a link out of the data directory",
       [] { fs::create_symlink(fs::absolute("elsewhere/libplugindep.so"), "DATA1/plugins/libplugindep.so"); }, false},
      {"missing", [] {}, false},
  };
  for (const Case& c : cases) {
    fs::remove_all("DATA1/plugins");
    CopySamplePlugIn("needs_dependency", "plugins/needs_dependency.so");
    const std::string path = Resolved("plugins\\needs_dependency.so");
    if (c.allowedBefore) Allow(path);
    c.place();
    const std::string list = config.AllowedList();
    // With a display to ask on and a player who would allow it.
    MakeCurrent(td.get());
    Keys("y");
    ClearPrintedLines();
    EXPECT_EQ(ConsentToPlugIn(path), 0) << c.what;
    const std::vector<std::string> lines = PrintedLines();
    EXPECT_FALSE(Has(lines, "Allow plug-in")) << c.what;
    EXPECT_FALSE(Has(lines, "dependency ran")) << c.what;
    EXPECT_EQ(config.AllowedList(), list) << c.what;
    // The line, whole: the display would cut a long path.
    PrintIntoMemory();
    EXPECT_EQ(ConsentToPlugIn(path), 0) << c.what;
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (PlugInLoad): " + path +
                                                       " needs libplugindep.so, a library other than the C and C++ "
                                                       "runtime and the engine's own"})
        << c.what;
  }

  // What the refusal keeps from running: loaded as it is, the plug-in takes
  // the library beside it, whose code runs before the plug-in's own.
  fs::remove_all("DATA1/plugins");
  CopySamplePlugIn("needs_dependency", "plugins/needs_dependency.so");
  CopySamplePlugIn("libplugindep", "plugins/libplugindep.so");
  ClearPrintedLines();
  CPlugInManager manager;
  ASSERT_EQ(manager.Init(1), 1);
  EXPECT_EQ(manager.Load(Resolved("plugins\\needs_dependency.so").c_str()), 1);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"dependency ran"});
}

TEST_F(PlugInConsentTest, OnlyTheRuntimeTheProcessHoldsOrTheSystemSuppliesLoadsWithAPlugIn) {
  // The process holds the C and C++ runtime, and no library of a name
  // nothing has.
  EXPECT_TRUE(win::IsLibraryResident("libc.so.6"));
  EXPECT_TRUE(win::IsLibraryResident("libstdc++.so.6"));
  EXPECT_FALSE(win::IsLibraryResident("libdrelm-no-such-library.so.7"));
  EXPECT_FALSE(win::IsLibraryResident(""));

  const std::string path = "/data/plugins/p.so";
  const std::string other = "ERROR (PlugInLoad): /data/plugins/p.so needs %, a library other than the C and C++ "
                            "runtime and the engine's own";
  const std::string shadowed = "ERROR (PlugInLoad): /data/plugins/p.so needs %, which its own run path may supply "
                               "in place of the system's";
  struct Case {
    std::vector<std::string> needed;
    std::vector<std::string> runPaths;
    bool filters;
    const char* refused;  // the name in the line, or null when it may load
    const std::string* line;
  };
  const Case cases[] = {
      {{}, {}, false, nullptr, nullptr},
      {{"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1"}, {"$ORIGIN"}, false, nullptr, nullptr},
      {{"libdrelm.so", "ld-linux-x86-64.so.2", "libasan.so.8"}, {"$ORIGIN"}, false, nullptr, nullptr},
      // Not held: the loader looks along the plug-in's run path first.
      {{"libdl.so.2"}, {}, false, nullptr, nullptr},
      {{"libc.so.6", "libdl.so.2"}, {"$ORIGIN"}, false, "libdl.so.2", &shadowed},
      {{"librt.so.1"}, {"/opt/lib"}, false, "librt.so.1", &shadowed},
      // Beyond the runtime, whether the process holds it or not.
      {{"libc.so.6", "libz.so.1"}, {}, false, "libz.so.1", &other},
      {{"libplugindep.so"}, {"$ORIGIN"}, false, "libplugindep.so", &other},
      {{"./libc.so.6"}, {}, false, "./libc.so.6", &other},
      {{"/lib/x86_64-linux-gnu/libc.so.6"}, {}, false, "/lib/x86_64-linux-gnu/libc.so.6", &other},
      {{"$ORIGIN/libc.so.6"}, {}, false, "$ORIGIN/libc.so.6", &other},
      {{"libasan.so.8/../../x.so"}, {}, false, "libasan.so.8/../../x.so", &other},
      {{"libc.so"}, {}, false, "libc.so", &other},
  };
  // Held: the C and C++ runtime, the engine's library and a library that
  // is no runtime; not held: libdl and librt.
  auto resident = [](const char* name) {
    const std::string n = name;
    return n != "libdl.so.2" && n != "librt.so.1" && n != "libplugindep.so";
  };
  for (const Case& c : cases) {
    ElfDynamic dynamic;
    dynamic.needed = c.needed;
    dynamic.runPaths = c.runPaths;
    std::string expected;
    if (c.refused) {
      expected = *c.line;
      expected.replace(expected.find('%'), 1, c.refused);
    }
    EXPECT_EQ(PlugInDependencyProblem(path, dynamic, resident), expected) << testing::PrintToString(c.needed);
  }
  ElfDynamic filters;
  filters.filters = true;
  EXPECT_EQ(PlugInDependencyProblem(path, filters, resident),
            "ERROR (PlugInLoad): /data/plugins/p.so names filter libraries to load with it");
}

TEST(PlugInRuntime, TheAuthorsGuideNamesTheLibrariesAPlugInMayLoad) {
  std::ifstream in(std::string(DRELM_SOURCE_DIR) + "/docs/scenarios.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const size_t at = readme.find("may load:");
  ASSERT_NE(at, std::string::npos);
  const size_t end = readme.find("):", at);
  ASSERT_NE(end, std::string::npos);
  std::vector<std::string> named;
  for (size_t open = readme.find('`', at); open < end; open = readme.find('`', open + 1)) {
    const size_t close = readme.find('`', open + 1);
    named.push_back(readme.substr(open + 1, close - open - 1));
    open = close;
  }
  EXPECT_EQ(named, PlugInRuntimeLibraries());
}

TEST_F(PlugInConsentTest, AFileAboveTheSizeLimitIsRefusedUnread) {
  // Sparse files: nothing is written to the disk.
  struct Case {
    const char* variant;  // copied in first; null: an empty file
    uint64_t size;
    const char* line;  // after the path
  };
  const Case cases[] = {
      {"sample", kPlugInSizeLimit + 1, " is larger than a plug-in may be (64 MB)"},
      {nullptr, 4ull << 30, " is larger than a plug-in may be (64 MB)"},
      // At the limit it is read, as far as its header.
      {nullptr, kPlugInSizeLimit, " is no 64-bit little-endian ELF shared library (no ELF signature)"},
      {nullptr, 0, " is no 64-bit little-endian ELF shared library (too short for an ELF header)"},
      {"sample", 40, " is no 64-bit little-endian ELF shared library (too short for an ELF header)"},
  };
  for (const Case& c : cases) {
    if (c.variant) {
      CopySamplePlugIn(c.variant, "plugins/big.so");
    } else {
      dir->Write("plugins/big.so", "");
    }
    fs::resize_file("DATA1/plugins/big.so", c.size);
    const std::string path = Resolved("plugins\\big.so");
    ClearPrintedLines();
    EXPECT_EQ(ConsentToPlugIn(path), 0) << c.size;
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (PlugInLoad): " + path + c.line}) << c.size;
  }
}

}  // namespace
