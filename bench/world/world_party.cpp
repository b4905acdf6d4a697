// The party with the display off: the end of a turn of a party of 4 and 15
// among 100 creatures and a full cycle of a split party of 15, each against
// one character's end of a turn there; saving and loading 15 members of
// 1,000 items each against a plain write and read of the same files; and
// the danger test over 10,000 creatures none near, against a loop over
// their cells, on a 64 x 64 and a 1024 x 1024 map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/party/party_list.h"

namespace {

// Times party turns, party saving and the danger test on a generated scenario with the display
// switched off. Each benchmark builds a Game, which enters a map at (32, 32) with one character,
// and then adds creatures or party members as needed. The two save benchmarks instead share one
// game with full inventories, built on first use. Turn benchmarks clear the printed lines now and
// then through Settle, outside the timing. main compares each result with its reference by name.
constexpr int kItems = 1000;

// Returns an empty string when the file cannot be opened. Binary mode keeps the bytes as they are
// on disk, so that writing the text back gives the same file.
std::string ReadWhole(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  const auto root = std::filesystem::temp_directory_path() / "drelm_bench_party";
  std::filesystem::create_directories(root / "DATA1");
  // The data and save paths in the benchmarks are relative, so the process has to stand in this
  // folder before the first file is written.
  std::filesystem::current_path(root);
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 2\nEND\nTS: 1 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Rat\"\n");
  std::string defs = "QUORVELDAN1987 DATA V1\nCLIST: 1\nC: 1 \"Rat\" 2 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n";
  defs += "ILIST: " + std::to_string(kItems) + "\n";
  // Defines ids 1 to kItems, the same range that FilesGame walks when it fills the inventories.
  for (int i = 1; i <= kItems; ++i) defs += "I: " + std::to_string(i) + " \"Thing\" 1 CURRENCY 1\n";
  defs += "END\n";
  bench::WriteWholeFile("DATA1/objdefs.dat", defs);
  for (int id = 1; id <= 2; ++id) {
    CBArray frame;
    frame.Init(4, 4, 4);
    // The first byte tells the frames apart: 90 for id 1 and 180 for id 2. An id of 3 would give
    // 270, which wraps to 14 in a uint8_t.
    const uint8_t pixel[4] = {static_cast<uint8_t>(90 * id), 60, 30, 0};
    frame.FillPattern(pixel, 4);
    frame.Save(("DATA1\\" + std::to_string(id) + ".til").c_str());
  }
  for (int map = 1; map <= 2; ++map) {
    // BM_DangerNearby repeats this pairing of map number and side, so the two must change
    // together.
    const int side = map == 1 ? 64 : 1024;
    bench::WriteGridMap(map, side);
  }
}

struct Game : bench::PlacedGame {
  // The order matters: Shape writes through ActivePC, so the character has to be created first.
  // The printed lines are cleared last, so that messages from the setup do not carry over into the
  // timed loop.
  explicit Game(uint16_t map = 1) : PlacedGame(&WriteScenario, 64, 11, 1) {
    game.PrepNewGame();
    game.ChangeMap(map, 32, 32, 1);
    game.CreatePCFromFile("DATA1\\none.dat", nullptr);
    Shape(game.ActivePC, "One");
    game.GameInPlay = 1;
    game.MapEntryTurn = 0;
    game.DisplayOn = 0;
    game.FoodRate = 0;
    ClearPrintedLines();
  }
  // Gives a character known values: full health at 10 of 10 and the same cell that the constructor
  // enters the map on. A flag list is made just when there is none, so an existing one is not
  // lost.
  static void Shape(CPCObject* pc, const char* name) {
    SetOwnedString(&pc->Creature->Def->Name, name);
    pc->Creature->Def->TCap = 5;
    pc->Creature->Def->HP = 10;
    pc->Creature->CurHP = 10;
    pc->Creature->X = 32;
    pc->Creature->Y = 32;
    if (!pc->FlagList) pc->FlagList = new CBList;
  }
  // n creatures spread over the map, none within sight of (32, 32).
  void FillCreatures(int n, int side) {
    auto* list = new CVPList;
    list->Init(n);
    auto* def = static_cast<CGCreatureDef*>(game.CreatureDefs->Get(1));
    // List positions start at 1 and double as creature ids, which are cast to uint16_t, so n must
    // stay at or below 65,535.
    for (int i = 1; i <= n; ++i) {
      auto* rat = new CGCreature;
      rat->Init(static_cast<uint16_t>(i), def);
      rat->Cond1 = 200;
      rat->TargetFlags = 0x02;
      // Rows come from i % 8, so the creatures fill the bottom eight rows. On a side of 64, i = 10
      // gives x = 70 % 64 = 6 and y = 63 - 2 = 61. The nearest row is 56, which is 24 below the
      // party. Several creatures may share a cell.
      rat->X = static_cast<int16_t>((i * 7) % side);
      rat->Y = static_cast<int16_t>(side - 1 - (i % 8));
      list->Set(i, rat);
    }
    // The old creatures go before the list that points to them. The cast gives delete the real
    // type, so that the destructor runs, and the loop condition covers a game with no list yet.
    for (int i = 1; game.CreatureList && i <= game.CreatureList->GetSize(); ++i)
      delete static_cast<CGCreature*>(game.CreatureList->Get(i));
    delete game.CreatureList;
    game.CreatureList = list;
  }
  // A party of n: the game's character and n - 1 more on its cell.
  void MakeParty(int n) {
    // Set before CreateParty, and cast to uint8_t, so n cannot go above 255.
    game.PartyMaxSize = static_cast<uint8_t>(n);
    game.CreateParty();
    // Starts at 2 because position 1 belongs to the game's own character: n = 4 adds members at 2,
    // 3 and 4. Init has to precede Shape, which writes through the member's creature and
    // definition.
    for (int i = 2; i <= n; ++i) {
      auto* pc = new CPCObject;
      pc->Init();
      Shape(pc, "Member");
      game.PartyList->Set(i, pc);
    }
  }
};

// Counts calls through the caller's counter and clears the printed lines on every 1,024th. Pausing
// the clock has a cost of its own, so it is not done on each turn.
void Settle(benchmark::State& state, int* turns) {
  if (++*turns % 1024 == 0) {
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
}

// The reference for the party and split-party timings, so it uses the same map and the same 100
// creatures as they do.
void BM_EndOfTurnOne(benchmark::State& state) {
  Game g;
  g.FillCreatures(100, 64);
  int turns = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game.EndOfTurn());
    Settle(state, &turns);
  }
}
BENCHMARK(BM_EndOfTurnOne)->Unit(benchmark::kMicrosecond);

void BM_EndOfTurnParty(benchmark::State& state) {
  Game g;
  g.FillCreatures(100, 64);
  g.MakeParty(static_cast<int>(state.range(0)));
  int turns = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game.EndOfTurn());
    Settle(state, &turns);
  }
}
BENCHMARK(BM_EndOfTurnParty)->Arg(4)->Arg(15)->Unit(benchmark::kMicrosecond);

// One full cycle: every member of a split party of 15 ends its turn once.
void BM_SplitCycle15(benchmark::State& state) {
  Game g;
  g.FillCreatures(100, 64);
  g.MakeParty(15);
  g.game.DoSplitParty(0);  // each on a cell of its own
  int turns = 0;
  for (auto _ : state) {
    // The 15 matches MakeParty above. One iteration is 15 calls, so Settle clears the lines after
    // 15,360 of them.
    for (int i = 0; i < 15; ++i) benchmark::DoNotOptimize(g.game.EndPlayerTurn());
    Settle(state, &turns);
  }
}
BENCHMARK(BM_SplitCycle15)->Unit(benchmark::kMicrosecond);

Game* gFilesGame = nullptr;

// Builds the shared game on the first call and keeps it for the rest of the process, so that the
// costly filling of 15 inventories happens once and both save benchmarks work on the same party.
Game& FilesGame() {
  if (!gFilesGame) {
    gFilesGame = new Game;
    gFilesGame->MakeParty(15);
    for (int pos = 1; pos <= 15; ++pos) {
      CPCObject* m = GetPartyMemberAt(gFilesGame->game.PartyList, static_cast<uint8_t>(pos));
      CPCObject* active = gFilesGame->game.ActivePC;
      // GetInvItemObj takes no character, so each member is made the active one while its items
      // are set, and the former one is put back afterwards.
      gFilesGame->game.ActivePC = m;
      for (uint16_t id = 1; id <= kItems; ++id)
        if (CGItem* item = gFilesGame->game.GetInvItemObj(id)) item->Quantity = id;
      gFilesGame->game.ActivePC = active;
    }
  }
  return *gFilesGame;
}

void BM_SaveLoadParty15(benchmark::State& state) {
  Game& g = FilesGame();
  for (auto _ : state) {
    g.game.SaveParty(g.game.PartyList);
    CPCObject* active = g.game.ActivePC;
    CVPList* loaded = g.game.LoadParty();
    benchmark::DoNotOptimize(loaded);
    FreePartyList(loaded);
    // Put back after the loaded party is freed, so that the next save starts from the game's own
    // character and not from one of the loaded party.
    g.game.ActivePC = active;
  }
}
BENCHMARK(BM_SaveLoadParty15)->Unit(benchmark::kMillisecond);

// The same files, read whole and written back whole.
void BM_PlainWriteReadParty15(benchmark::State& state) {
  Game& g = FilesGame();
  // Saves once before the timing, so the files exist even when this benchmark runs alone.
  g.game.SaveParty(g.game.PartyList);
  std::vector<std::string> names = {"save/Default1/party.dat", "save/Default1/pc.dat"};
  // The first member's file has no number, so the numbered ones start at pc2.dat; with party.dat
  // that makes 16 files.
  for (int pos = 2; pos <= 15; ++pos) names.push_back("save/Default1/pc" + std::to_string(pos) + ".dat");
  std::vector<std::string> contents;
  for (const auto& name : names) contents.push_back(ReadWhole(name));
  for (auto _ : state) {
    for (size_t i = 0; i < names.size(); ++i) {
      bench::WriteWholeFile(names[i], contents[i]);
      benchmark::DoNotOptimize(ReadWhole(names[i]));
    }
  }
}
BENCHMARK(BM_PlainWriteReadParty15)->Unit(benchmark::kMillisecond);

void BM_DangerNearby(benchmark::State& state) {
  // The argument is the map number, not a size: 1 stands for side 64 and 2 for side 1024. The
  // creatures have to be spread with the side of the map that Game enters.
  const int side = state.range(0) == 1 ? 64 : 1024;
  Game g(static_cast<uint16_t>(state.range(0)));
  g.game.AttackStateOn = 1;
  g.FillCreatures(10000, side);
  for (auto _ : state) benchmark::DoNotOptimize(g.game.CheckDangerNearby(11));
}
BENCHMARK(BM_DangerNearby)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LoopOverCreatureCells(benchmark::State& state) {
  Game g;
  g.FillCreatures(10000, 64);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t pos = 1; pos <= g.game.CreatureList->GetSize(); ++pos) {
      // GetList gives the raw array, which counts from 0, while pos counts from 1 as Get does.
      auto* c = static_cast<CGCreature*>(g.game.CreatureList->GetList()[pos - 1]);
      sum += c->X - g.game.PartyX + c->Y - g.game.PartyY;
    }
    // Using the sum keeps the compiler from removing the loop.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LoopOverCreatureCells)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The bound for BM_SplitCycle15 covers all 15 calls of a cycle together against a single end of
  // turn, not each call by itself.
  return bench::RunWithRatios(argc, argv,
                              {{"BM_EndOfTurnParty/4", "BM_EndOfTurnOne", "at most 1.5x"},
                               {"BM_EndOfTurnParty/15", "BM_EndOfTurnOne", "at most 1.5x"},
                               {"BM_SplitCycle15", "BM_EndOfTurnOne", "at most 2x"},
                               {"BM_SaveLoadParty15", "BM_PlainWriteReadParty15", "at most 5x"},
                               {"BM_DangerNearby/1", "BM_LoopOverCreatureCells", "at most 2x"},
                               {"BM_DangerNearby/2", "BM_LoopOverCreatureCells", "at most 2x, flat"}});
}
