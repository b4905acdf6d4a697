// The plug-in manager with the sample plug-in and its broken variants, and
// the player's consent: which file a scenario's PLUGIN value may name and
// how an allowed plug-in is remembered.
#include <filesystem>
#include <fstream>

#include "framework/files/sha256.h"
#include "platform/win_files.h"
#include "script/plugin_consent.h"
#include "script/plugin_manager.h"
#include "script_fixture.h"
#include "support/plugin_files.h"
#include "support/text_match.h"

namespace {

using testsupport::CopySamplePlugIn;

int gFirstCalls = 0, gSecondCalls = 0;
const char* FirstSilent(const char*) {
  ++gFirstCalls;
  return nullptr;
}
const char* FirstAnswers(const char* text) {
  ++gFirstCalls;
  return text[0] == 'a' ? "first" : nullptr;
}
const char* Second(const char*) {
  ++gSecondCalls;
  return "second";
}

class PlugInManagerTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    PrintIntoMemory();
    gFirstCalls = gSecondCalls = 0;
  }
  testsupport::PlugInConfigHome config;
};

TEST_F(PlugInManagerTest, TheFirstAnswerInSlotOrderWins) {
  CPlugInManager manager;
  ASSERT_EQ(manager.Init(4), 1);
  EXPECT_EQ(manager.SendCommand("x"), nullptr);  // no plug-in loaded
  manager.Commands[1] = &FirstSilent;
  manager.Commands[3] = &Second;
  EXPECT_STREQ(manager.SendCommand("x"), "second");
  EXPECT_EQ(gFirstCalls, 1);
  manager.Commands[1] = &FirstAnswers;
  EXPECT_STREQ(manager.SendCommand("a"), "first");
  EXPECT_EQ(gSecondCalls, 1);  // not asked after the first answer
  EXPECT_STREQ(manager.SendCommand("b"), "second");
}

TEST_F(PlugInManagerTest, LoadsTheSampleAndRefusesItsBrokenVariants) {
  struct Case {
    const char* variant;
    std::vector<std::string> lines;
    bool slot;
  };
  const Case cases[] = {
      {"sample", {"APIAppTest"}, true},
      {"sample_nocommand", {"APIAppTest", "ERROR (CPlugInManager/Load): APIPlugInCommand undefined"}, false},
      {"sample_mainfails", {"APIAppTest", "ERROR (PlugInLoad): plugin main routine failed"}, false},
  };
  for (const Case& c : cases) {
    CopySamplePlugIn(c.variant, std::string("plugins/") + c.variant + ".so");
    CPlugInManager manager;
    ASSERT_EQ(manager.Init(2), 1);
    ClearPrintedLines();
    EXPECT_EQ(manager.Load(("DATA1\\plugins\\" + std::string(c.variant) + ".so").c_str()), c.slot ? 1 : 0);
    EXPECT_EQ(Printed(), c.lines) << c.variant;
    EXPECT_EQ(manager.Commands[0] != nullptr, c.slot) << c.variant;
    EXPECT_EQ(manager.Commands[1], nullptr);
    if (c.slot) {
      EXPECT_STREQ(manager.SendCommand("ping"), "pong");
      EXPECT_EQ(manager.SendCommand("pong"), nullptr);
    }
  }
  // A library that is not there, and a file that is no library.
  dir->Write("plugins/text.so", "not a library\n");
  CPlugInManager manager;
  ASSERT_EQ(manager.Init(2), 1);
  ClearPrintedLines();
  EXPECT_EQ(manager.Load("DATA1\\plugins\\missing.so"), 0);
  EXPECT_EQ(manager.Load("DATA1\\plugins\\text.so"), 0);
  EXPECT_EQ(manager.Load("DATA1\\plugins"), 0);  // a directory
  const std::vector<std::string> failed = {"ERROR (PlugInLoad): Failed to load plugin DATA1\\plugins\\missing.so",
                                           "ERROR (PlugInLoad): Failed to load plugin DATA1\\plugins\\text.so",
                                           "ERROR (PlugInLoad): Failed to load plugin DATA1\\plugins"};
  EXPECT_EQ(Printed(), failed);
  EXPECT_EQ(manager.Commands[0], nullptr);
}

TEST_F(PlugInManagerTest, TheTwoHundredAndFiftySeventhPlugInFindsNoSlot) {
  CopySamplePlugIn("sample", "plugins/sample.so");
  CPlugInManager manager;
  ASSERT_EQ(manager.Init(256), 1);
  for (int i = 0; i < 255; ++i) manager.Commands[i] = &FirstSilent;
  ClearPrintedLines();
  EXPECT_EQ(manager.Load("DATA1\\plugins\\sample.so"), 1);  // the 256th
  EXPECT_NE(manager.Commands[255], nullptr);
  EXPECT_EQ(manager.Load("DATA1\\plugins\\sample.so"), 0);
  // The overrun is found before the library is touched: its main runs once.
  const std::vector<std::string> lines = {"APIAppTest", "ERROR (CPlugInManager/Load): Command list overrun"};
  EXPECT_EQ(Printed(), lines);
}

TEST_F(PlugInManagerTest, APlugInIsAFileOfItsOwnDataDirectory) {
  CopySamplePlugIn("sample", "plugins/sample.so");
  dir->WriteRaw("outside.so", "x");
  dir->Write("plugins/sub/keep.txt", "x");
  std::filesystem::create_symlink(std::filesystem::absolute("outside.so"), "DATA1/plugins/link.so");
  std::filesystem::create_symlink(std::filesystem::absolute("DATA1/plugins/sample.so"), "DATA1/inside.so");
  const std::string data = std::filesystem::canonical("DATA1").string();
  const std::string outside = std::filesystem::canonical("outside.so").string();
  struct Case {
    std::string value;
    std::string canonical;  // empty: refused
  };
  const Case cases[] = {
      {"plugins\\sample.so", data + "/plugins/sample.so"},
      {"PLUGINS\\Sample.DLL", data + "/plugins/sample.so"},  // ".dll" is looked for as ".so"
      {"inside.so", data + "/plugins/sample.so"},            // a link that stays inside
      {"..\\outside.so", ""},
      {outside, ""},
      {"plugins\\link.so", ""},  // a link out of the directory
      {"plugins\\sub", ""},
      {"plugins\\missing.so", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string canonical = "unchanged";
    EXPECT_EQ(ResolvePlugInFile(1, c.value.c_str(), &canonical), c.canonical.empty() ? 0 : 1) << c.value;
    EXPECT_EQ(canonical, c.canonical.empty() ? "unchanged" : c.canonical) << c.value;
  }
}

TEST_F(PlugInManagerTest, TheBytesThePlayerAllowedLoadUnasked) {
  CopySamplePlugIn("sample", "plugins/sample.so");
  std::string path;
  ASSERT_EQ(ResolvePlugInFile(1, "plugins\\sample.so", &path), 1);
  std::string digest;
  ASSERT_EQ(FileSHA256(path.c_str(), &digest), 1);
  MakeCurrent(td.get());
  // The path may be long enough to wrap: the question's two ends are looked for.
  const std::string question = "to run its own code? ";

  Keys("n");
  ClearPrintedLines();
  EXPECT_EQ(ConsentToPlugIn(path), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "Allow plug-in"));
  EXPECT_TRUE(testsupport::Has(PrintedLines(), question + "NO"));
  EXPECT_EQ(config.AllowedList(), "");

  Keys("y");
  ClearPrintedLines();
  EXPECT_EQ(ConsentToPlugIn(path), 1);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), question + "YES"));
  EXPECT_EQ(config.AllowedList(), digest + " " + path + "\n");

  ClearPrintedLines();
  EXPECT_EQ(ConsentToPlugIn(path), 1);  // no key queued: not asked
  EXPECT_EQ(Printed(), std::vector<std::string>{});

  // Other bytes under the same name are asked about again.
  std::ofstream(path, std::ios::app) << "changed";
  Keys("n");
  EXPECT_EQ(ConsentToPlugIn(path), 0);
  // Without a display there is no one to ask.
  SetCurrentTD(nullptr);
  EXPECT_EQ(ConsentToPlugIn(path), 0);
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(SHA256Hex(nullptr, 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const std::string abc = "abc";
  EXPECT_EQ(SHA256Hex(reinterpret_cast<const uint8_t*>(abc.data()), abc.size()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks: the padding spills over.
  const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(SHA256Hex(reinterpret_cast<const uint8_t*>(two.data()), two.size()),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
