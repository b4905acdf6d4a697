// Loading a named save: a generated save of 200 map files (about 10 MB)
// copied over the current save and loaded, against a plain read of the same
// bytes; and the same with 100 files, for the growth with the save's size.
#include <benchmark/benchmark.h>

#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"

#include <filesystem>
#include <memory>
#include <string>

#include "data/characters/pc_object.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// Compares the game's loading of a generated save with reading the save's map files directly.
// SaveOf makes the save on disk, Game supplies a small scenario to load into, and both benchmarks
// call SaveOf with a file count, so for 200 they work on the same files. Bytes are counted as
// files times kFileBytes, 10,240,000 for 200 files.
constexpr size_t kFileBytes = 50 * 1024;

// SaveOf and WriteScenario call this and drop the result, ahead of their paths relative to the
// scenario directory.
std::filesystem::path Root() { return bench::ScenarioRoot("game_load"); }

// save/Named<files>: the character on map 1 and that many map files.
std::string SaveOf(int files) {
  Root();
  const std::string name = "Named" + std::to_string(files);
  // An existing directory is taken as a finished save and reused, so repeated runs and the second
  // benchmark do not write the files again. Only the directory is tested, not what is in it.
  if (std::filesystem::exists("save/" + name)) return name;
  std::filesystem::create_directories("save/" + name);
  bench::WriteWholeFile("save/" + name + "/pc.dat",
                        "QUORVELDAN1987 DATA V1\n!GENERAL\nDEF: 1 1\n!CHARACTER\nNAME: Bench\nPOS: 1 3 3 0\n");
  const std::string body(kFileBytes, 'x');
  // The files are numbered from 0, so 200 files are m0.dat to m199.dat, the names
  // BM_PlainReadOfTheSave opens.
  for (int i = 0; i < files; ++i) bench::WriteWholeFile("save/" + name + "/m" + std::to_string(i) + ".dat", body);
  return name;
}

void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteWholeFile("DATA1/TILESET.dat", "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\nT: 1 1\n");
  CBArray frame;
  frame.Init(4, 4, 4);
  frame.Save("DATA1\\1.til");
  bench::WriteGridMap(1, 16);
}

struct Game : bench::MapGame {
  Game() : MapGame(&WriteScenario) {
    // Scenario and start map are both 1, and map 1 is the only one WriteScenario makes.
    game->ScenarioNum = 1;
    game->StartMap = 1;
  }
};

void BM_LoadNamedGame(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  // The save is written before the loop starts, so making it is not timed.
  const std::string path = "save\\" + SaveOf(files);
  Game g;
  for (auto _ : state) {
    if (!g.game->LoadNamedGame(path.c_str())) state.SkipWithError("the load failed");
    state.PauseTiming();
    // The loaded character is deleted and cleared with the timer paused, so the next load starts
    // without one and characters do not pile up.
    delete g.game->ActivePC;
    g.game->ActivePC = nullptr;
    state.ResumeTiming();
  }
  // The small pc.dat is left out of the count, as it is in the reference.
  state.SetBytesProcessed(state.iterations() * files * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_LoadNamedGame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The reference: every file of the save read whole.
void BM_PlainReadOfTheSave(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const std::string dir = "save/" + SaveOf(files);
  for (auto _ : state) {
    for (int i = 0; i < files; ++i) {
      FILE* in = fopen((dir + "/m" + std::to_string(i) + ".dat").c_str(), "rb");
      if (!in) {
        state.SkipWithError("no save file");
        return;
      }
      // A new buffer is made for each file, so its allocation and zero fill are part of the
      // reference's time.
      std::string data(kFileBytes, 0);
      size_t got = fread(data.data(), 1, data.size(), in);
      fclose(in);
      benchmark::DoNotOptimize(data.data());
      benchmark::DoNotOptimize(got);
    }
  }
  state.SetBytesProcessed(state.iterations() * files * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_PlainReadOfTheSave)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The first pair sets the load against the plain read of the same files. The second doubles the
  // file count, so a cost that grows in step with the save gives about 2x.
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_LoadNamedGame/200", "BM_PlainReadOfTheSave/200", "at most 4x"},
                                     {"BM_LoadNamedGame/200", "BM_LoadNamedGame/100", "about 2x: linear"}});
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
