// Map game data: the keys of a map data file's head, the written record byte
// for byte, and what reading leaves alone.
#include "data/maps/map_game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/debug.h"
#include "framework/file_test_fixture.h"

namespace {

// Load goes from text to record and SaveText from record to text, both on scenario or save 1 and
// map 1. A round trip is a SaveText followed by a load from the save directory.
class MapGameData : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    gDebugOn = 0;
    MakeDir("DATA1");
    MakeDir("save/Default1");
  }
  // The header line is put in front here, so the cases hold keys alone. Each call overwrites
  // map1.dat. The result may be null, which callers check before they use it.
  std::unique_ptr<CMapGameData> Load(const std::string& text) {
    Write("DATA1/map1.dat", "QUORVELDAN1987 DATA V1\n" + text);
    return std::unique_ptr<CMapGameData>(LoadMapGameDatDataMap(1, 1));
  }
  // An EXPECT lets the read go on after a failed save, so the caller's text comparison fails too.
  std::string SaveText(const CMapGameData& record) {
    EXPECT_EQ(SaveMapGameDatSaveMap(&record, 1, 1), 1);
    return Read("save/Default1/map1.dat");
  }
};

TEST_F(MapGameData, AWrittenRecordHasItsLinesInOrder) {
  CMapGameData r;
  r.Flags = CMapGameData::kInitDone | CMapGameData::kNoGroupRetreat | CMapGameData::kZMCBack;
  r.Dark = 2;
  // Zero is a real food rate and is written as "FOOD: 0"; the default of -1 leaves the line out.
  r.Food = 0;
  // 255 stands for the bare word NOVM, without a number.
  r.NoVM = 255;
  r.UpMap = 12;
  // Type 2 is written as ENTER in place of a map number, and DownMap stays 0.
  r.DownMapType = 2;
  r.ExitMap = 4;
  r.ExitY = -3;
  r.Group = 5;
  r.MBuffer = 1;
  r.ZMCWOS = -2;
  r.CRTurn = -1;
  r.PartySplit = 3;
  // Five characters and the closing zero make six bytes.
  r.BStart = new char[6]{'N', ' ', 'C', 'R', 'A', 0};
  // The order belongs to the writer, not to the assignments above. Flag words are spread among the
  // numbers: ZMCBACK stands before ZMCWOS, NOGROUPRETREAT after BSTART. ExitX was never set, so
  // EXITMAP shows 0 between 4 and -3.
  EXPECT_EQ(SaveText(r),
            "QUORVELDAN1987 DATA V1\n\n"
            "INITDONE: 1\nDARK: 2\nFOOD: 0\nNOVM\nUPMAP: 12\nDOWNMAP: ENTER\nEXITMAP: 4 0 -3\nGROUP: 5\n"
            "MBUFFER: 1\nZMCBACK\nZMCWOS: -2\nBSTART: N CRA\nNOGROUPRETREAT\nCRTURN: -1\nPARTYSPLIT: 3\n\n");
  // Read back, the record gives the same file.
  std::unique_ptr<CMapGameData> back(LoadMapGameDatSaveMap(1, 1));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Flags, r.Flags);
  EXPECT_EQ(back->DownMapType, 2);
  EXPECT_EQ(back->DownMap, 0);
  EXPECT_EQ(back->UpMap, 12);
  EXPECT_EQ(back->ExitY, -3);
  EXPECT_EQ(back->ZMCWOS, -2);
  // SaveText writes over the same file, so its text must be taken before the second save.
  std::string first = Read("save/Default1/map1.dat");
  EXPECT_EQ(SaveText(*back), first);
  // An empty record is the header and two empty lines (a negative food rate is not written).
  CMapGameData empty;
  EXPECT_EQ(SaveText(empty), "QUORVELDAN1987 DATA V1\n\n\n");
}

TEST_F(MapGameData, KeysAndTheirForms) {
  struct Case {
    const char* text;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*check)(const CMapGameData&);
  };
  const Case cases[] = {
      {"CLIST: 4\nEND\n",
       [](const CMapGameData& r) {
         // With no keys in the head the defaults stay, and -1 marks a food rate that was not
         // given.
         EXPECT_EQ(r.Food, -1);
         EXPECT_EQ(r.Flags, 0);
         EXPECT_EQ(r.BStart, nullptr);
       }},
      {"UPMAP: ENTER\nDOWNMAP: 7\n",
       [](const CMapGameData& r) {
         // The word ENTER sets the type and leaves the number 0; a number does the reverse.
         EXPECT_EQ(r.UpMapType, 2);
         EXPECT_EQ(r.UpMap, 0);
         EXPECT_EQ(r.DownMap, 7);
         EXPECT_EQ(r.DownMapType, 0);
       }},
      {"EXITOBJ: 4 9\n",
       [](const CMapGameData& r) {
         EXPECT_EQ(r.ExitMap, 4);
         EXPECT_EQ(r.ExitX, 0);
       }},
      {"BSTART:  N CRA\n", [](const CMapGameData& r) { EXPECT_STREQ(r.BStart, "N CRA"); }},
      {"BSTART:          W TD 3\n", [](const CMapGameData& r) { EXPECT_STREQ(r.BStart, "  W TD 3"); }},
      {"BSTART: A\nBSTART: B\n", [](const CMapGameData& r) { EXPECT_STREQ(r.BStart, "B"); }},
      {"DARK: 258\nGROUP: 70000\nFOOD: -5\nENCCOUNT: 100000\n",
       [](const CMapGameData& r) {
         // 258 is 256 + 2, so one byte keeps 2. Group keeps 16 bits, giving 4464, while EncCount
         // holds 100000 whole.
         EXPECT_EQ(r.Dark, 2);
         EXPECT_EQ(r.Group, 70000 - 65536);
         EXPECT_EQ(r.Food, -5);
         EXPECT_EQ(r.EncCount, 100000);
       }},
      {"INITDONE: 1\nNOEXITMAPISC: 1\nINITDONE: 256\nDOTRIGGERS\nNOVM: 3\nRANGEDRETREAT\nSECURITY: SAFE\n"
       "AIATTACKTYPE: CLOSEST\nPARTYSPLIT: HOSTILE\n",
       [](const CMapGameData& r) {
         // INITDONE: 1 sets its bit and the later INITDONE: 256 takes it away, as the low byte of
         // 256 is 0.
         EXPECT_EQ(r.Flags, CMapGameData::kNoExitMapISC | CMapGameData::kDoTriggers);
         EXPECT_EQ(r.NoVM, 3);
         EXPECT_EQ(r.RangedRetreat, 1);
         // SAFE, CLOSEST and HOSTILE are words looked up as numbers: 101, 2 and 5.
         EXPECT_EQ(r.Security, 101);
         EXPECT_EQ(r.AIAttackType, 2);
         EXPECT_EQ(r.PartySplit, 5);
       }},
      {"WIND: 3\nILIST:\nDARK: 4\nEND\n",
       [](const CMapGameData& r) {
         EXPECT_EQ(r.Wind, 3);
         // The item list's header ends the head, so this DARK line is not taken as a key.
         EXPECT_EQ(r.Dark, 0);
       }},
      // Words are matched whole and in their case; NOVM alone and NOVM: are two keys.
      {"dark: 5\nDARK 5\nDARK:: 5\nNOVM:: 3\nNOVMX\nzmcback\nDOTRIGGERS:\nGINCLUDE x.dat\nSAVE 1\n",
       [](const CMapGameData& r) {
         EXPECT_EQ(r.Dark, 0);
         EXPECT_EQ(r.NoVM, 0);
         EXPECT_EQ(r.Flags, 0);
         EXPECT_EQ(r.Save, 0);
       }},
      {"NOVM\n", [](const CMapGameData& r) { EXPECT_EQ(r.NoVM, 255); }},
      {"# DARK: 5\n/*\nDARK: 6\n*/\nSAVE: 1\nUNKNOWN: 9\n",
       [](const CMapGameData& r) {
         EXPECT_EQ(r.Dark, 0);
         EXPECT_EQ(r.Save, 1);
       }},
  };
  for (const Case& c : cases) {
    auto r = Load(c.text);
    // The check dereferences the record, so a null one must stop the test here; the text tells
    // which case it was.
    ASSERT_NE(r, nullptr) << c.text;
    c.check(*r);
  }
  // The written forms of the way and of EXITOBJ.
  auto r = Load("UPMAP: ENTER\nEXITOBJ: 4 9\n");
  std::string text = SaveText(*r);
  EXPECT_NE(text.find("UPMAP: ENTER\n"), std::string::npos);
  // EXITOBJ comes back as an EXITMAP line with the map number and zero coordinates; its 9 does not
  // show there.
  EXPECT_NE(text.find("EXITMAP: 4 0 0\n"), std::string::npos);
}

TEST_F(MapGameData, IncludesAreReadThroughTheDataResolver) {
  Write("DATA1/common.dat", "DARK: 3\nWIND: 2\n");
  Write("shared.dat", "GROUP: 8\n");
  auto r = Load("GINCLUDE: common.dat\nSAVE: 1\n");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Dark, 3);
  EXPECT_EQ(r->Wind, 2);
  EXPECT_EQ(r->Save, 1);
  // One step up from DATA1 reaches the test's own directory, where shared.dat lies.
  r = Load("GINCLUDE: ../shared.dat\n");
  EXPECT_EQ(r->Group, 8);
  ClearPrintedLines();
  r = Load("GINCLUDE: ../../etc/passwd\nSAVE: 2\n");
  // The include that climbs two levels is passed over and the next key is still read.
  EXPECT_EQ(r->Save, 2);
  EXPECT_EQ(LoadMapGameDatDataMap(1, 9), nullptr);
  EXPECT_EQ(LoadMapGameDatDataNamed(1, "../../x"), nullptr);
}

}  // namespace
