// A whole zoom-map fight, entered from an outer map of 100 objects and from
// one of 10,000 (half creatures, half items, the map not saved and kept in
// memory while the fight lasts): into the zoom map, every enemy killed,
// the victory and the way back onto the outer map, the display off.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

constexpr int kSide = 128;
constexpr int16_t kEnemyX = 4, kEnemyY = 3;  // beside the party at (3, 3)

std::filesystem::path Root() { return bench::ScenarioRoot("zoom_fight"); }

// The hostile creature the party attacks, then n / 2 still creatures and
// n / 2 items, each on a cell of its own below the eighth row.
std::string Objects(int n) {
  const int creatures = n / 2, items = n - creatures;
  std::string text = "CLIST: " + std::to_string(creatures + 9) + "\n";
  text += "C: 1 1 " + std::to_string(kEnemyX) + " " + std::to_string(kEnemyY) + "; 0 0 HOSTILE\n";
  int cell = 8 * kSide;
  for (int i = 1; i <= creatures; ++i, ++cell)
    text += "C: " + std::to_string(i + 1) + " 1 " + std::to_string(cell % kSide) + " " + std::to_string(cell / kSide) +
            "; 0 0 STATIC\n";
  text += "END\nILIST: " + std::to_string(items + 8) + "\n";
  for (int i = 1; i <= items; ++i, ++cell)
    text += "I: " + std::to_string(i) + " 1 " + std::to_string(cell % kSide) + " " + std::to_string(cell / kSide) +
            "; 3 0\n";
  return text + "END\n";
}

// Outer maps 1 (100 objects) and 2 (10,000), both 128 x 128, open onto the
// 16 x 16 zoom map 5.
void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteTileSet(2);
  bench::WriteRatDefs(true);
  bench::WriteGridMap(1, kSide);
  bench::WriteGridMap(2, kSide);
  bench::WriteGridMap(5, 16);
  const std::string outer = "QUORVELDAN1987 DATA V1\nGROUP: 1\nSAVE: 0\nAIATTACKTYPE: ZOOM\n";
  bench::WriteWholeFile("DATA1/map1.dat", outer + Objects(100));
  bench::WriteWholeFile("DATA1/map2.dat", outer + Objects(10000));
  bench::WriteWholeFile("DATA1/map5.dat", "QUORVELDAN1987 DATA V1\nGROUP: 1\nCLIST: 8\nEND\nILIST: 8\nEND\n");
  bench::WriteWholeFile("DATA1/zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 5\n");
}

// A game on an outer map of the scenario with a character of the rat's
// movement, the display and sound off.
struct Game : bench::MapGame {
  explicit Game(uint16_t map) : MapGame(&WriteScenario) {
    Enter(map, 3, 3);
    game->GameInPlay = 1;
    game->AIFlags = 0;
    game->ZoomEnemies[0] = 3;
    game->ZoomEnemies[1] = game->ZoomEnemies[2] = 0;
    auto* pc = new CPCObject;
    pc->Init();
    game->ActivePC = pc;
    pc->Creature->X = pc->Creature->Y = 3;
    game->PartyX = game->PartyY = 3;
    if (CGCreature* enemy = Enemy()) pc->Creature->Def->TCap = enemy->Def->TCap;
    ClearPrintedLines();
  }
  // The creatures and items of the current map.
  int Objects() const {
    int n = 0;
    for (CVPList* list : {game->CreatureList, game->ItemList})
      for (int32_t pos = 1; list && pos <= list->GetSize(); ++pos) n += list->Get(pos) != nullptr;
    return n;
  }
  // The creature standing on the enemy's cell of the outer map, or null.
  CGCreature* Enemy() const {
    CVPList* list = game->CreatureList;
    for (int32_t pos = 1; list && pos <= list->GetSize(); ++pos) {
      auto* c = static_cast<CGCreature*>(list->Get(pos));
      if (c && c->X == kEnemyX && c->Y == kEnemyY) return c;
    }
    return nullptr;
  }
  // Kills every enemy of the zoom map; the last one's death is the victory.
  int KillAll() {
    std::vector<CGCreature*> enemies;
    CVPList* list = game->CreatureList;
    for (int32_t pos = 1; list && pos <= list->GetSize(); ++pos) {
      auto* c = static_cast<CGCreature*>(list->Get(pos));
      if (c && c != game->ActivePC->Creature) enemies.push_back(c);
    }
    int result = 0;
    for (CGCreature* c : enemies) {
      c->CurHP = 0;
      result = game->CheckCreatureHP(c, nullptr);
    }
    return result;
  }
};

// state.range(0): the outer map (1: 100 objects, 2: 10,000).
void BM_ZoomFightWin(benchmark::State& state) {
  const auto outer = static_cast<uint16_t>(state.range(0));
  Game g(outer);
  CGCreature* enemy = g.Enemy();
  if (!enemy) {
    state.SkipWithError("no enemy on the outer map");
    return;
  }
  // The enemy beside the objects.
  state.counters["objects"] = g.Objects() - 1;
  for (auto _ : state) {
    if (g.game->EnterZoomMap(kEnemyX, kEnemyY, enemy, 1) != 1 || g.game->CurrentMapID() != 5) {
      state.SkipWithError("the zoom map was not entered");
      return;
    }
    if (g.KillAll() != 1 || g.game->CurrentMapID() != outer) {
      state.SkipWithError("the fight was not won");
      return;
    }
    // A new enemy for the next round, outside the time measured.
    state.PauseTiming();
    g.game->PartyX = g.game->PartyY = 3;
    enemy = g.game->CreateApplyCreature(1, kEnemyX, kEnemyY, 0);
    ClearPrintedLines();
    state.ResumeTiming();
    if (!enemy) {
      state.SkipWithError("no new enemy");
      return;
    }
  }
}
BENCHMARK(BM_ZoomFightWin)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::RunWithRatios(argc, argv, {{"BM_ZoomFightWin/2", "BM_ZoomFightWin/1", "within 1.2x"}});
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
