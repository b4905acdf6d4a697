// A map with object lists written by the test, for the scripts' map-object
// commands: scripts run by number, what they printed, and the cells' stacks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/definitions/object_defs.h"
#include "map_fixture.h"
#include "script/script_engine.h"
#include "support/engine_globals.h"

// Definitions: creatures 1 Rat (hostile), 2 Villager (static), 3 Guard
// (static); location 1 Door; vehicle 1 Raft; items 1 Gold, 2 Torch (light),
// 3 Chest (container).
class ObjectScriptTest : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    Grid(1, 8, 6);
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "CLIST: 3\n"
              "C: 1 \"Rat\" 5 1 LAND HOSTILE 4 10 1 1 3 0 5 0\n"
              "C: 2 \"Villager\" 5 1 LAND STATIC 4 10 1 1 3 0 5 0\n"
              "C: 3 \"Guard\" 5 1 LAND STATIC 4 10 1 1 3 0 5 0\nEND\n"
              "LLIST: 1\nL: 1 \"Door\" 7 NORMAL NORMAL 0\nEND\n"
              "VLIST: 1\nV: 1 \"Raft\" 8 1 WATER 1.0 0\nEND\n"
              "ILIST: 3\nI: 1 \"Gold\" 6 CURRENCY 10m\nI: 2 \"Torch\" 6 LIGHT 1\nI: 3 \"Chest\" 6 CONTAINER 5\nEND\n");
  }

  // The lists every test starts from unless it gives its own: creatures 1
  // (Rat at 2 2) and 2 (Villager at 4 1), a location at 6 1, a vehicle at
  // 6 4, items 1 (Gold at 3 3) and 2 (Gold at 5 5, off).
  static std::string DefaultLists() {
    return "CLIST: 10\nC: 1 1 2 2\nC: 2 2 4 1\nEND\n"
           "LLIST: 4\nL: 1 1 6 1\nEND\n"
           "VLIST: 4\nV: 1 1 6 4 3\nEND\n"
           "ILIST: 10\nI: 1 1 3 3\nI: 2 1 5 5\nISTATEOFF\nEND\n";
  }

  // A fresh game on map 1 with these lists, the party at 0 0.
  void Enter(const std::string& lists = DefaultLists()) {
    MapData(1, lists);
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    ASSERT_EQ(game->ChangeMap(1, 0, 0, 1), 1);
    game->RedrawPending = 0;
    ClearPrintedLines();
  }

  // Runs the lines as a script of their own; the run's result. The run
  // redraws nothing, so that the redraw a command asks for stays pending for
  // the test to see.
  int Run(const std::vector<std::string>& lines) {
    game->ScriptRedraw = 0;
    std::string text = "SCRIPT: " + std::to_string(lines.size() + 1) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    dir.Write("script90.dat", text + "END\n");
    return game->RunScriptByID(90, 0);
  }
  // One command line as a script: 1 when it went on.
  int Run1(const std::string& command) { return Run({"1 " + command}); }

  // A test line ending in the tag 9, run between messages: "yes" when it
  // jumped, "no" when it went on, else the last line printed.
  std::string Branch(const std::string& test) {
    ClearPrintedLines();
    Run({"1 " + test, "2 M \"no\"", "3 GOTO 0", "9 M \"yes\""});
    std::vector<std::string> lines = Out();
    return lines.empty() ? "" : lines.back();
  }

  // What was printed since the last call, without the row in progress.
  static std::vector<std::string> Out() {
    std::vector<std::string> lines = PrintedLines();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    ClearPrintedLines();
    return lines;
  }
  // The failure lines a failing command prints at line index n of its script.
  static std::vector<std::string> Failed(const std::string& message, int n = 0) {
    return {message, "SCRIPT ERROR: Line " + std::to_string(n), "ERROR (RunScript): Could not run script"};
  }

  // The (kind, ID) entries of a cell, top first.
  std::vector<std::pair<int, int>> Cell(int x, int y) const {
    std::vector<std::pair<int, int>> out;
    for (uint16_t i = game->QMap->GetTopIndex(x, y); i;) {
      QMapEntry* e = game->QMap->GetEntry(i, 0, 0);
      if (!e) break;
      out.emplace_back(e->Kind, e->ID);
      i = e->Next;
    }
    return out;
  }

  template <class T>
  T* At(CVPList* list, int id) const {
    return list && id >= 1 && id <= list->GetSize() ? static_cast<T*>(list->GetList()[id - 1]) : nullptr;
  }
  CGItem* Item(int id) const { return At<CGItem>(game->ItemList, id); }
  CGVehicle* Vehicle(int id) const { return At<CGVehicle>(game->VehicleList, id); }
  CGLocation* Location(int id) const { return At<CGLocation>(game->LocationList, id); }
  CGCreatureDef* CreatureDef(int id) const { return At<CGCreatureDef>(game->CreatureDefs, id); }
  CGItemDef* ItemDef(int id) const { return At<CGItemDef>(game->ItemDefs, id); }
};
