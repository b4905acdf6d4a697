// Trigger lists and trigger saves: the loader's keys, IDs and errors, the
// exact save file, and a save that is refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/host_runner.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"
#include "world/saves/trigger_list_file.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Has;

// Runs the trigger list loader and the trigger save functions against small text files and checks
// the resulting list, zones, map cells and printed errors. Load is the common entry: it drops the
// last result, writes a new list file and loads it into the shared qmap, so one test can load many
// texts in turn. The save tests first Load a scenario list and then apply a save over it, since a
// save holds only flags and cells for triggers that already exist. ID, cell and flag checks
// therefore always describe the latest Load plus whatever save was applied after it.
class TriggerListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    // The 20 by 10 size is built into the expected values: ZONE: ALL must give 0 0 19 9, x 20 and
    // x 25 are off the map, and a matching save says POSITIONS: 20 10. Changing it means changing
    // those texts too.
    ASSERT_EQ(qmap.Init(20, 10, 16), 1);
  }
  void TearDown() override {
    FreeTriggerList(list);
    FreeTriggerZoneList(zones);
  }
  // Loads DATA1\triglist1.dat holding the text after the header.
  CVPIList* Load(const std::string& text, bool withZones = true) {
    FreeTriggerList(list);
    FreeTriggerZoneList(zones);
    // With withZones false the loader is never handed zones, so nothing else in this call would
    // set it. It has to be null by then, because TearDown and the next Load free whatever it
    // holds.
    list = nullptr;
    zones = nullptr;
    // Cells belong to qmap and not to the list, so IDs placed by the previous text would otherwise
    // still be there and could satisfy a later GetTrigger check.
    qmap.ClearTriggers();
    dir.Write("triglist1.dat", "QUORVELDAN1987 DATA V1\n" + text);
    ClearPrintedLines();
    list = LoadTriggerList(1, 1, &qmap, withZones ? &zones : nullptr);
    return list;
  }
  // Gives null both when no list loaded and when the ID is unknown. The pointer belongs to the
  // list, so it must not be kept across another Load.
  CGTrigger* Trigger(uint16_t id) { return list ? static_cast<CGTrigger*>(list->GetByID(id)) : nullptr; }

  testsupport::ScenarioDir dir;
  CQMap qmap;
  CVPIList* list = nullptr;
  CVPList* zones = nullptr;
};

TEST_F(TriggerListFile, IDsFlagsCellsAndZones) {
  // The second number on a T: line names an external script, so "T: 5 9 1" needs this file for
  // trigger 5 to have a TrigScript.
  dir.Write("script9.dat", "SCRIPT: 2\n1 Message \"hi\"\nEND\n");
  ASSERT_NE(Load("LIST: 3\n"
                 "T: 5 9 1\nP: 2 3\nREMOVE\nNODARK\nREDRAW: 256\nSFLAG: 7\nTCAP: 5\n"
                 "T: 0\nP: 4 4 6 5\nSCRIPT: 2\n1 M \"inline\"\nEND\nMOVEONLY\nIMMEDIATE\nNOINCAP\n"
                 "T: 0\nDONE\nZLIST: 2\nZONE: ALL\nZONE: 1 1 3 3\n"
                 "END\nT: 99\n"),
            nullptr);
  // 5, then the automatic IDs 6 and 7; nothing after END is read.
  EXPECT_EQ(list->GetID(0), 5);
  EXPECT_EQ(list->GetID(1), 6);
  EXPECT_EQ(list->GetID(2), 7);
  EXPECT_EQ(Trigger(99), nullptr);
  for (uint16_t id = 5; id <= 7; ++id) ASSERT_NE(Trigger(id), nullptr) << "trigger " << id << " did not load";
  CGTrigger* first = Trigger(5);
  // kOnce is expected although the text has no ONCE line for this trigger. NODARK is absent here
  // because it is kept in TrigFlags2.
  EXPECT_EQ(first->TrigFlags, CGTrigger::kOnce | CGTrigger::kRemove);
  EXPECT_EQ(first->TrigFlags2, CGTrigger::kNoDark);
  EXPECT_EQ(first->Redraw, 0);  // the low 8 bits of 256
  EXPECT_EQ(first->SFlag, 7);
  EXPECT_EQ(first->TCap, 5);
  ASSERT_NE(first->TrigScript, nullptr);
  // These three keys stand after the inline script's END. That END closes only the script, so the
  // keys still apply to trigger 6; the later END outside a script stops the whole file.
  EXPECT_EQ(Trigger(6)->TrigFlags, CGTrigger::kMoveOnly | CGTrigger::kImmediate | CGTrigger::kNoIncap);
  EXPECT_EQ(Trigger(6)->Redraw, 1);
  EXPECT_NE(Trigger(6)->TrigScript, nullptr);
  EXPECT_EQ(Trigger(7)->TrigFlags, CGTrigger::kOnce | CGTrigger::kDone);
  // One cell, then a rectangle with both corners.
  EXPECT_EQ(qmap.GetTrigger(2, 3), 5);
  EXPECT_EQ(qmap.GetTrigger(3, 3), 0);
  // "P: 4 4 6 5" covers x 4 to 6 and y 4 to 5, six cells in all. The two checks after the loop
  // look one step past the right and bottom edges.
  for (int x = 4; x <= 6; ++x) {
    EXPECT_EQ(qmap.GetTrigger(x, 4), 6);
    EXPECT_EQ(qmap.GetTrigger(x, 5), 6);
  }
  EXPECT_EQ(qmap.GetTrigger(7, 5), 0);
  EXPECT_EQ(qmap.GetTrigger(4, 6), 0);
  ASSERT_NE(zones, nullptr);
  // Zones are read from position 1 here, while the trigger list above is read from position 0.
  // Both zones carry ID 7 because they follow the third T: line.
  auto* all = static_cast<CGTriggerZone*>(zones->Get(1));
  auto* box = static_cast<CGTriggerZone*>(zones->Get(2));
  EXPECT_EQ((std::vector<int>{all->X1, all->Y1, all->X2, all->Y2, all->TriggerID}), (std::vector<int>{0, 0, 19, 9, 7}));
  EXPECT_EQ((std::vector<int>{box->X1, box->Y1, box->X2, box->Y2, box->TriggerID}), (std::vector<int>{1, 1, 3, 3, 7}));
}

TEST_F(TriggerListFile, ErrorsOfTheKeysAndOfTheWholeFile) {
  struct Case {
    const char* text;
    // True together with a message means that the bad key is reported and skipped while the list
    // is still returned. False means that the whole load gives null.
    bool loads;
    const char* message;
  };
  // Capacity decides several cases. LIST: 2 takes T: 1 and T: 2, so T: 3 fails the whole load, and
  // ZLIST: 1 likewise fails on its second ZONE: ALL. A cell off the map, as in "P: 25 1", only
  // costs that one line.
  const Case cases[] = {
      // The first automatic ID is 0, which no key may act on.
      {"LIST: 2\nT:\nP: 1 1\n", true, "ERROR (Trigger loader): Trigger not created"},
      {"LIST: 2\nT:\nZONE: ALL\n", true, "ERROR (Trigger loader): Trigger not created"},
      {"LIST: 2\nT:\nONCE\n", true, "ERROR (Trigger loader): Trigger not created"},
      {"T: 1\nLIST: 1\n", true, "ERROR (Trigger loader): List not created"},
      {"LIST: 2\nT: 1\nT: 2\nT: 3\n", false, "ERROR (Trigger loader): Could not add trigger ID 3"},
      {"LIST: 2\nT: 1\nP: 4\n", true, "ERROR (Trigger loader): Must provide x,y pair (trigger 1)"},
      {"LIST: 2\nT: 1\nP: 25 1\n", true, "ERROR (Trigger loader): Failed to set triggers into qmap (trigger 1)"},
      {"LIST: 2\nT: 1\nZONE: 1 2\n", true, "ERROR (Trigger loader): Zone list not created"},
      {"LIST: 2\nT: 1\nZLIST: 1\nZONE: 1 2\n", true, "ERROR (Trigger loader): Missing params (trigger 1)"},
      {"LIST: 2\nT: 1\nZLIST: 1\nZONE: ALL\nZONE: ALL\n", false, nullptr},
      {"LIST: 2\nT: 4 8\n", true, "ERROR (Trigger loader): Could not load external script 8 (trigger 4)"},
      {"LIST: 2\nT: 4\nSCRIPT: x\n", true, "ERROR (Trigger loader): Could not load internal script (trigger 4)"},
      {"LIST:\n", false, nullptr},
      {"LIST: 70000\n", false, nullptr},
      {"LIST: -1\n", false, nullptr},
      {"AUTOID: 40\nLIST: 2\nT: 0\nT: 0\n", true, nullptr},
      {"LIST: 9\nT: 1\nLIST: 1\nT: 2\n", true, nullptr},  // a second list replaces the first
  };
  for (const Case& c : cases) {
    CVPIList* loaded = Load(c.text);
    EXPECT_EQ(loaded != nullptr, c.loads) << c.text;
    if (!c.loads) {
      // In the case with two ZONE: ALL lines the zone list already exists when the load fails, so
      // the loader must not leave it behind in the caller's pointer.
      EXPECT_EQ(zones, nullptr) << c.text;
    }
    if (c.message) {
      EXPECT_TRUE(Has(PrintedLines(), c.message)) << c.text;
    }
  }
  // The table only proves that this text loads. Loading it again shows the numbering: the first T:
  // 0 takes 40 and the next takes 41.
  ASSERT_NE(Load("AUTOID: 40\nLIST: 2\nT: 0\nT: 0\n"), nullptr);
  EXPECT_NE(Trigger(40), nullptr);
  EXPECT_NE(Trigger(41), nullptr);
  ASSERT_NE(Load("LIST: 9\nT: 1\nLIST: 1\nT: 2\n"), nullptr);
  EXPECT_EQ(list->GetSize(), 1);
  EXPECT_EQ(Trigger(1), nullptr);
  EXPECT_NE(Trigger(2), nullptr);
  // ZLIST without a place for zones; ZONE: ALL without a quality map.
  Load("LIST: 1\nT: 1\nZLIST: 1\n", false);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (Trigger loader): Missing zone trigger param"));
  dir.Write("triglist2.dat", "LIST: 1\nT: 1\nZLIST: 1\nZONE: ALL\nP: 1 1\n");
  CVPList* z = nullptr;
  ClearPrintedLines();
  // This result goes into locals, which TearDown does not know about, so the test frees both
  // itself. Without a map ZLIST still creates its list, but ZONE: ALL adds nothing to it.
  CVPIList* l = LoadTriggerList(1, 2, nullptr, &z);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (Trigger loader): Invalid quality map preventing setting position"));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->GetCount(), 0);
  FreeTriggerList(l);
  FreeTriggerZoneList(z);
  // A missing file.
  ClearPrintedLines();
  EXPECT_EQ(LoadTriggerList(1, 3, &qmap, nullptr), nullptr);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (Trigger loader): Could not open file \"DATA1\\triglist3.dat\""));
}

TEST_F(TriggerListFile, IncludeStaysInsideTheDataRoot) {
  dir.Write("more.dat", "T: 2\nP: 1 1\n");
  ASSERT_NE(Load("LIST: 3\nT: 1\nINCLUDE: more.dat\nT: 3\n"), nullptr);
  EXPECT_NE(Trigger(2), nullptr);
  EXPECT_NE(Trigger(3), nullptr);  // reading goes on after the INCLUDE line
  EXPECT_EQ(qmap.GetTrigger(1, 1), 2);
  dir.WriteRaw("outside.dat", "T: 2\n");
  // An INCLUDE that brings nothing in does not fail the load: the list comes back, only without a
  // trigger 2.
  ASSERT_NE(Load("LIST: 3\nT: 1\nINCLUDE: ../../outside.dat\n"), nullptr);
  EXPECT_EQ(Trigger(2), nullptr);
}

TEST_F(TriggerListFile, TheSaveIsWrittenExactlyAndReadBack) {
  ASSERT_NE(Load("LIST: 3\nT: 5\nP: 1 0\nT: 0\nREMOVE\nP: 3 2 4 2\nT: 0\nP: 19 9\n"), nullptr);
  // Together with the cleared cell below, this imitates trigger 6 having fired on (3,2): it is
  // marked done, and ID 0 written over that one cell leaves only (4,2).
  Trigger(6)->TrigFlags |= CGTrigger::kDone;
  qmap.SetTriggerRect(0, 3, 2, 3, 2);  // the fired REMOVE trigger left one of its cells
  fs::create_directories("save/Default1");
  ASSERT_EQ(SaveTriggerList(1, 1, list, &qmap), 1);
  const std::string saved = testsupport::ReadFile("save/Default1/trigsave1.dat");
  // A T: line holds list position, ID and done flag, so "T: 1 6 1" is the second trigger, ID 6,
  // done. REMOVE belongs to the T: line before it. A P: line is x, y and ID, and cells without a
  // trigger are not written.
  EXPECT_EQ(saved,
            "QUORVELDAN1987 DATA V1\n\nTRIGGERS: 3\nT: 0 5 0\nT: 1 6 1\nREMOVE\nT: 2 7 0\n\nPOSITIONS: 20 10\n"
            "P: 1 0 5\nP: 4 2 6\nP: 19 9 7\n");
  // Read back over the scenario's list: the flags again, only the saved cells.
  ASSERT_NE(Load("LIST: 3\nT: 5\nP: 1 0\nT: 0\nP: 3 2 4 2\nT: 0\nP: 19 9\n"), nullptr);
  // This time the list text has no REMOVE and puts trigger 6 back on both cells. The kRemove flag
  // and the empty cell (3,2) checked below can therefore only come from the save.
  ASSERT_EQ(LoadSavedTriggerList(1, 1, list, &qmap), 1);
  EXPECT_EQ(Trigger(6)->TrigFlags, CGTrigger::kDone | CGTrigger::kRemove);
  EXPECT_EQ(Trigger(5)->TrigFlags, 0);
  EXPECT_EQ(qmap.GetTrigger(3, 2), 0);
  EXPECT_EQ(qmap.GetTrigger(4, 2), 6);
  EXPECT_EQ(qmap.GetTrigger(19, 9), 7);
  EXPECT_EQ(SaveTriggerList(1, 0, list, &qmap), 1);  // list number 0 writes nothing
  EXPECT_EQ(SaveTriggerList(1, 1, nullptr, &qmap), 0);
  // A missing save is no error.
  EXPECT_EQ(LoadSavedTriggerList(1, 4, list, &qmap), 1);
}

// The save's words are matched whole and in their case: near misses are
// passed over with their lines (a P: before POSITIONS: too).
TEST_F(TriggerListFile, SaveWordsNearAKeyArePassedOver) {
  ASSERT_NE(Load("LIST: 3\nT: 5\nP: 1 0\nT: 0\nP: 3 2\nT: 0\n"), nullptr);
  fs::create_directories("save/Default1");
  // Each near miss would show if it were accepted. The three bad T lines would mark trigger 6
  // done, the bad REMOVE words would add kRemove to trigger 5, and the bad P lines would fill
  // (9,9) or (4,4). Only "T: 0 5 1", the exact POSITIONS: line and "P: 2 2 6" count.
  dir.WriteRaw("save/Default1/trigsave1.dat",
               "QUORVELDAN1987 DATA V1\n\nTRIGGERS: 3\nt: 1 6 1\nT 1 6 1\nT:: 1 6 1\nT: 0 5 1\nremove\nREMOVE:\n"
               "REMOVES\nP: 9 9 6\npositions: 20 10\nPOSITIONS 20 10\nPOSITIONS: 20 10\np: 4 4 6\nP 4 4 6\nP: 2 2 6\n");
  ClearPrintedLines();
  // The save announces three triggers but has one valid T: line, and it still loads: the number is
  // compared with the list's size, not with the lines that follow.
  ASSERT_EQ(LoadSavedTriggerList(1, 1, list, &qmap), 1);
  EXPECT_EQ(Trigger(5)->TrigFlags, CGTrigger::kDone);
  EXPECT_EQ(Trigger(6)->TrigFlags, 0);
  EXPECT_EQ(qmap.GetTrigger(2, 2), 6);
  EXPECT_EQ(qmap.GetTrigger(4, 4), 0);
  EXPECT_EQ(qmap.GetTrigger(9, 9), 0);
}

TEST_F(TriggerListFile, ARefusedSaveLeavesTheScenarioTriggers) {
  const char* scenario = "LIST: 3\nT: 5\nP: 1 0\nT: 0\nP: 3 2\nT: 0\n";
  fs::create_directories("save/Default1");
  struct Case {
    const char* save;
    const char* message;
  };
  // Most cases start with the valid "T: 1 6 1", so a loader that applied lines while reading would
  // have marked trigger 6 done before it met the bad one. In "T: 2 9 1" position 2 holds ID 7, not
  // 9, and in "P: 20 0 5" x is one past the last column, 19.
  const Case cases[] = {
      {"TRIGGERS: 4\n", "ERROR (LoadSavedTriggerList): Size 4 of saved list mismatch, 3 expected"},
      {"TRIGGERS: 3\nT: 1 6 1\nT: 2 9 1\nPOSITIONS: 20 10\n", nullptr},  // an ID that is not the list's
      {"TRIGGERS: 3\nT: 1 6 1\nT: 7 7 1\nPOSITIONS: 20 10\n", nullptr},  // a position outside the list
      {"TRIGGERS: 3\nT: 1 6 1\nT: 2 7\nPOSITIONS: 20 10\n", nullptr},
      {"TRIGGERS: 3\nREMOVE\nPOSITIONS: 20 10\n", nullptr},
      {"TRIGGERS: 3\nT: 1 6 1\nPOSITIONS: 20\n", nullptr},
      {"TRIGGERS: 3\nT: 1 6 1\nPOSITIONS: 20 10\nP: 20 0 5\n", nullptr},  // a cell off the map
      {"TRIGGERS: 3\nT: 1 6 1\nPOSITIONS: 20 10\nP: 2 2\n", nullptr},
      {"TRIGGERS: 3\nT: 1 6 1\n", nullptr},
  };
  for (const Case& c : cases) {
    // Reloading for each case keeps a change made by one refused save from showing up in the next.
    ASSERT_NE(Load(scenario), nullptr);
    dir.WriteRaw("save/Default1/trigsave1.dat", std::string("QUORVELDAN1987 DATA V1\n\n") + c.save);
    ClearPrintedLines();
    EXPECT_EQ(LoadSavedTriggerList(1, 1, list, &qmap), 0) << c.save;
    EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadSavedTriggerList): Trigger load of save file failed")) << c.save;
    if (c.message) {
      EXPECT_TRUE(Has(PrintedLines(), c.message)) << c.save;
    }
    EXPECT_EQ(Trigger(6)->TrigFlags, 0) << c.save;
    // The scenario's own cells must survive as well, so qmap may not be cleared for the saved
    // positions until the whole save has been accepted.
    EXPECT_EQ(qmap.GetTrigger(1, 0), 5) << c.save;
    EXPECT_EQ(qmap.GetTrigger(3, 2), 6) << c.save;
  }
}

}  // namespace
