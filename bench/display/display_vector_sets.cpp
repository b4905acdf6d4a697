// Loading VFSET.dat and VTSET.dat of 1,000 and 10,000 entries against reading
// the same files whole: each load per entry against the small one's (linear),
// and against the plain read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/v_tile_set_file.h"
#include "framework/lists/vpi_list.h"
#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

namespace {

// Times the loaders of vector frame and tile sets on generated files of two sizes. Files() writes
// the text for both sizes on its first call and makes the scratch directory the current one, which
// the loaders depend on because they are given a relative directory name. The plain reads and
// reader passes use the full host paths to the same files, so all measurements share their input.
// main compares the two sizes per entry to show whether loading is linear, then removes the
// directory.
struct SetFiles {
  std::string directory;      // the engine's name of the directory ("DATA<n>")
  std::string frames, tiles;  // host paths
  size_t frameBytes = 0, tileBytes = 0;
};

// A frame of a wall as the first-person view draws it: colour, lines, a fill
// and a box; a tile of seven slots with one rule.
std::string FrameFileText(int count) {
  std::string text = "QUORVELDAN1987 DATA V1\n# generated for the benchmark\nFS: " + std::to_string(count) + "\n";
  for (int id = 1; id <= count; ++id) {
    // The 8 matches the eight record lines that follow, COLOR to CEND; adding or removing a line
    // means changing it.
    text += "F: " + std::to_string(id) + " 8\n";
    // Keeps the first colour value within 0 to 255: frame 300 gets 44.
    text += "COLOR " + std::to_string(id % 256) + " 90 70\n";
    text += "LINE 0 0 79 40\nLINE 0 159 79 119\nLINE 79 40 79 119\nVFILL 0 0 79 40\n";
    text += "CSCALE 0.25 0.25\nBOX 80 40 239 119\nCEND\n";
  }
  return text;
}

// Tile n refers to frame n in its first four slots, so the tile file suits a frame file of the
// same count, where that ID exists.
std::string TileFileText(int count) {
  std::string text = "QUORVELDAN1987 DATA V1\n# generated for the benchmark\nTS: " + std::to_string(count) + "\n";
  for (int id = 1; id <= count; ++id) {
    const std::string f = std::to_string(id);
    text += "T: " + f + " 7 2 BLOCKED BLOCKED " + f + " \"Tile " + f + "\"\n";
    // Slot 0 lists the frame twice, the other three once, giving the loader lines of different
    // lengths.
    text += "P: 0 " + f + " " + f + "\nP: 1 " + f + "\nP: 2 " + f + "\nP: 3 " + f + "\n";
    text += "CDEF: 1 POS\nC: 3 POS 1 DIS 2-5 DIR N S\n";
  }
  return text;
}

// Writes both files of that many entries once, in a scratch directory made
// the current one (DATA1 for 1,000 entries, DATA2 for 10,000).
const SetFiles& Files(int count) {
  // Runs once, before any file is written. Changing the current directory affects the whole
  // process, so relative paths used later start from here.
  static const std::filesystem::path root = [] {
    std::filesystem::path r = std::filesystem::temp_directory_path() / "drelm_bench_vector_sets";
    std::filesystem::create_directories(r);
    std::filesystem::current_path(r);
    return r;
  }();
  // Captures nothing: root is a static and can be used directly.
  auto make = [](int n, const char* dir) {
    SetFiles f;
    f.directory = dir;
    std::filesystem::create_directories(root / dir);
    f.frames = (root / dir / "VFSET.dat").string();
    f.tiles = (root / dir / "VTSET.dat").string();
    const std::string frames = FrameFileText(n), tiles = TileFileText(n);
    bench::WriteWholeFile(f.frames, frames);
    bench::WriteWholeFile(f.tiles, tiles);
    // Taken from the text in memory, which spares a query of the file system.
    f.frameBytes = frames.size();
    f.tileBytes = tiles.size();
    return f;
  };
  // Both sizes are written on the first call, whichever was asked for, so running a single small
  // case still creates the large files.
  static const SetFiles small = make(1000, "DATA1");
  static const SetFiles large = make(10000, "DATA2");
  // Any count other than 1000 gets the large files; a new size needs its own static and a choice
  // here.
  return count == 1000 ? small : large;
}

void BM_LoadVFrameSet(benchmark::State& state) {
  const SetFiles& files = Files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CVPIList* set = LoadCreateVFrameSet(files.directory.c_str(), "VFSET.dat", nullptr);
    // The clock stops while the set is checked and freed, so that releasing thousands of frames
    // does not count as loading.
    state.PauseTiming();
    if (!set) state.SkipWithError("the frame set did not load");
    FreeVFrameSet(set);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files.frameBytes));
}
BENCHMARK(BM_LoadVFrameSet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadVTileSet(benchmark::State& state) {
  const SetFiles& files = Files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CVPIList* set = LoadCreateVTileSet(files.directory.c_str(), "VTSET.dat");
    // Freeing is left out of the time here too, which keeps the tile and frame figures comparable.
    state.PauseTiming();
    if (!set) state.SkipWithError("the tile set did not load");
    FreeVTileSet(set);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files.tileBytes));
}
BENCHMARK(BM_LoadVTileSet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The lower reference: the same bytes read without being parsed.
void BM_PlainReadVFrameSet(benchmark::State& state) {
  const SetFiles& files = Files(static_cast<int>(state.range(0)));
  bench::PlainWholeRead(state, files.frames, files.frameBytes, "the frame file is missing");
}
BENCHMARK(BM_PlainReadVFrameSet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlainReadVTileSet(benchmark::State& state) {
  const SetFiles& files = Files(static_cast<int>(state.range(0)));
  bench::PlainWholeRead(state, files.tiles, files.tileBytes, "the tile file is missing");
}
BENCHMARK(BM_PlainReadVTileSet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The data-file reader's own pass over the same files.
void BM_ReaderPassVFrameSet(benchmark::State& state) {
  const SetFiles& files = Files(static_cast<int>(state.range(0)));
  bench::DataFileReaderPass(state, files.frames, files.frameBytes, "the frame file is missing");
}
// Registered for 10,000 entries alone, the one size whose load main compares with the reader pass.
BENCHMARK(BM_ReaderPassVFrameSet)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReaderPassVTileSet(benchmark::State& state) {
  const SetFiles& files = Files(static_cast<int>(state.range(0)));
  bench::DataFileReaderPass(state, files.tiles, files.tileBytes, "the tile file is missing");
}
BENCHMARK(BM_ReaderPassVTileSet)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// The two trailing numbers are the entry counts by which the times are divided: 10 ms for 10,000
// entries against 1 ms for 1,000 gives 1.0 per entry. Pairs without a text carry no target.
int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs = {
      {"BM_LoadVFrameSet/10000", "BM_LoadVFrameSet/1000", "within 1.1x per entry", 10000, 1000},
      {"BM_LoadVTileSet/10000", "BM_LoadVTileSet/1000", "within 1.1x per entry", 10000, 1000},
      {"BM_LoadVFrameSet/10000", "BM_ReaderPassVFrameSet/10000", "at most 3x"},
      {"BM_LoadVTileSet/10000", "BM_ReaderPassVTileSet/10000", "at most 3x"},
      {"BM_LoadVFrameSet/1000", "BM_PlainReadVFrameSet/1000"},
      {"BM_LoadVFrameSet/10000", "BM_PlainReadVFrameSet/10000"},
      {"BM_LoadVTileSet/1000", "BM_PlainReadVTileSet/1000"},
      {"BM_LoadVTileSet/10000", "BM_PlainReadVTileSet/10000"},
  };
  int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code ignored;
  // The path is built again instead of asking Files(), which would write all the files if no
  // benchmark had run. The error code keeps a failed removal from throwing before the result is
  // returned.
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "drelm_bench_vector_sets", ignored);
  return result;
}
