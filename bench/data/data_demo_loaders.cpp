// Each keyword-file loader over the demo scenario's own file, against the
// data-file reader's pass over the same file: the files a player's game
// really reads, small beside the generated ones of the other benchmarks, so
// opening the file weighs as much as reading it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ratio_report.h"
#include "reader_pass.h"

#include "data/characters/c_spell_list.h"
#include "data/characters/class_def.h"
#include "data/characters/e_group.h"
#include "data/characters/effects_table.h"
#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/characters/resistance_groups.h"
#include "data/items/store.h"
#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "data/maps/enc_table.h"
#include "data/maps/map_game_data.h"
#include "data/maps/object_list_file.h"
#include "data/maps/placed_objects.h"
#include "data/maps/terrain_info.h"
#include "data/maps/zoom_map_defs.h"
#include "display/mv_display.h"
#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/v_tile_set_file.h"
#include "display/vm_display_config.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"

namespace fs = std::filesystem;

namespace {

// The demo scenario: DRELM_DEMO_DIR, or demo/ beside the build directory.
fs::path DemoDirectory() {
  const char* given = std::getenv("DRELM_DEMO_DIR");
  // An unset or empty variable falls through to the lookup beside the executable. A relative value
  // is taken against the directory the program was started in, because Scratch() asks for it
  // before it changes the current one.
  if (given && *given) return given;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // For an executable /work/build/bench this gives /work/build/../demo, that is /work/demo. Where
  // the link cannot be read, the current directory stands in for the executable's.
  return (error ? fs::current_path() : self.parent_path()) / ".." / "demo";
}

// The demo's DATA1 copied into a scratch directory made the current one, so
// that the loaders find "DATA1\<file>" as in a game.
const fs::path& Scratch() {
  // The copy is made by the first call alone; later calls just return the path, so it costs a
  // timed loop nothing if Scratch() was called before it.
  static const fs::path root = [] {
    const fs::path demo = DemoDirectory() / "DATA1";
    fs::path r = fs::temp_directory_path() / "drelm_bench_demo_loaders";
    // A copy left by an earlier run has to go first, since fs::copy without an overwrite option
    // fails on a file that already exists.
    fs::remove_all(r);
    fs::create_directories(r);
    fs::copy(demo, r / "DATA1", fs::copy_options::recursive);
    // Comes after the copy, as DemoDirectory() can depend on the directory the program was started
    // in.
    fs::current_path(r);
    return r;
  }();
  return root;
}

// One loader: its name, the demo file it reads, one load and free; false
// when the load failed.
struct Loader {
  // Ends both benchmark names, so it must be unique. The file would not do for that: MapGameData
  // and ObjectLists both read map1.dat.
  const char* name;
  // Used by the reader's pass alone; load names or numbers its file itself, so the two have to be
  // kept in step by hand.
  const char* file;
  std::function<bool()> load;
};

// The table that main() registers from. Each load starts from empty pointers and frees what it
// made before returning, so rounds do not build on one another and the freeing is part of the
// measured time.
const std::vector<Loader>& Loaders() {
  static const std::vector<Loader> loaders = {
      {"Effects", "effects.dat",
       [] {
         CVPList* list = nullptr;
         // The result is kept in ok so that the list is freed on the failing path as well as on
         // the good one.
         const bool ok = LoadEffectTableDefault(&list, 1) != 0;
         FreeEffectTable(list);
         return ok;
       }},
      {"Stores", "stores.dat",
       [] {
         CVPTList* list = nullptr;
         const bool ok = LoadStoreDefsDefault(&list, 1) != 0;
         FreeStoreDefs(list);
         return ok;
       }},
      {"Treasure", "treasure.dat",
       [] {
         CVPList* list = nullptr;
         const bool ok = LoadTreasureDefsDefault(&list, 1) != 0;
         FreeTreasureDefs(list);
         return ok;
       }},
      {"TreasureEx", "treasureex.dat",
       [] {
         // This loader hands back the list itself instead of a success value, so a null pointer is
         // what counts as failure.
         CVPList* list = LoadTreasureExFileDefault(1);
         FreeTreasureExDefs(list);
         return list != nullptr;
       }},
      {"Classes", "classes.dat",
       [] {
         // Only the list of the null section is loaded, while data_demo_files.cpp also loads RACES
         // and GENDER from classes.dat. The reader's pass it is measured against still covers the
         // whole file.
         CVPIList* list = LoadClassList(1, nullptr);
         FreeClassDefList(list);
         return list != nullptr;
       }},
      {"CSpells", "cspells.dat",
       [] {
         CGCSpellList* list = LoadCSpellList(1);
         FreeCSpellList(list);
         return list != nullptr;
       }},
      {"Resistances", "resistance.dat",
       [] {
         CVPList* list = LoadResistanceListDefault(1);
         FreeArrayVPList(list);
         return list != nullptr;
       }},
      {"EGroup", "egroup2.dat",
       [] {
         // The 2 goes with egroup2.dat above; changing one without the other would set a load
         // against a pass over a different file.
         CEGroup* group = LoadEGroup(1, 2, 1, 0);
         FreeEGroup(group);
         return group != nullptr;
       }},
      {"EncTable", "enctab1.dat",
       [] {
         CGEncTable* table = nullptr;
         const bool ok = LoadEncTable(&table, 1, 1) != 0;
         delete table;
         return ok;
       }},
      {"MapGameData", "map1.dat",
       [] {
         CMapGameData* data = LoadMapGameDatDataMap(1, 1);
         delete data;
         return data != nullptr;
       }},
      {"ObjectLists", "map1.dat",
       [] {
         CVPList *c = nullptr, *l = nullptr, *i = nullptr;
         // Stops at the first list that fails: if 'L' does not load, 'I' is not tried and i stays
         // null. Unlike LoadObjectLists in data_demo_files.cpp, a false result here fails the
         // round, and 'V' is not asked for.
         const bool ok = LoadObjectListDataMap(&c, 'C', 1, 1) && LoadObjectListDataMap(&l, 'L', 1, 1) &&
                         LoadObjectListDataMap(&i, 'I', 1, 1);
         FreeCreatureList(c);
         FreeLocationList(l);
         FreeItemList(i);
         return ok;
       }},
      {"TerrainInfo", "TerrainInfo.dat",
       [] {
         CGTerrainInfo* info = LoadTerrainGroupInfo(1);
         delete info;
         return info != nullptr;
       }},
      {"ZoomMapDefs", "zoommapdef0.dat",
       [] {
         CVPList* list = LoadZoomMapDefs(1, 0);
         FreeZoomMapDefs(list);
         return list != nullptr;
       }},
      {"DynMapDefs", "dynmapdef0.dat",
       [] {
         CDynMapDefs* defs = LoadDynamicMapDefs(1, 0);
         FreeDynMapDefs(defs);
         return defs != nullptr;
       }},
      {"VFrameSet", "VFSET.dat",
       [] {
         CVPIList* set = LoadCreateVFrameSet("DATA1", "VFSET.dat", nullptr);
         FreeVFrameSet(set);
         return set != nullptr;
       }},
      {"VTileSet", "VTSET.dat",
       [] {
         CVPIList* set = LoadCreateVTileSet("DATA1", "VTSET.dat");
         FreeVTileSet(set);
         return set != nullptr;
       }},
      {"VConfig", "VConfig.dat",
       [] {
         // Built anew each round, so its construction and destruction are timed along with the
         // load.
         CMVDisplay display;
         return LoadCVMDisplayConfig(&display, 1) != 0;
       }},
      {"PCFile", "pc.dat",
       [] {
         CPCObject pc;
         // A new character is initialised before every load, so no round reads into one that an
         // earlier round filled.
         pc.Init();
         return LoadPC(&pc, "DATA1\\pc.dat", nullptr) != 0;
       }},
  };
  return loaders;
}

// Times load and free together, without pausing the clock: the files are small, and a pause each
// round could outweigh the work.
void RunLoader(benchmark::State& state, const Loader& loader) {
  // Called for its side effect, ahead of the loop: the loaders need the copy and the current
  // directory in place, and the copying must not be timed.
  Scratch();
  for (auto _ : state) {
    if (!loader.load()) {
      state.SkipWithError("the demo's file did not load");
      return;
    }
  }
}

// The reference for one loader: the reader's pass over the same copied file, reached by its full
// path and with its size taken before the pass starts.
void RunPass(benchmark::State& state, const Loader& loader) {
  const fs::path path = Scratch() / "DATA1" / loader.file;
  bench::DataFileReaderPass(state, path.string(), static_cast<size_t>(fs::file_size(path)),
                            "the demo's file is missing");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs;
  // Registers a load and a pass for each entry, for example BM_LoadStores and BM_ReaderPassStores,
  // and pairs them under exactly those names for the ratio.
  for (const Loader& loader : Loaders()) {
    const std::string load = std::string("BM_Load") + loader.name;
    const std::string pass = std::string("BM_ReaderPass") + loader.name;
    benchmark::RegisterBenchmark(load.c_str(), RunLoader, loader)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(pass.c_str(), RunPass, loader)->Unit(benchmark::kMicrosecond);
    pairs.push_back({load, pass});
  }
  const int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code error;
  // Leaves the scratch directory before removing it, since some systems refuse to delete the
  // current directory. The error argument keeps a failed clean-up from throwing and losing the
  // result.
  fs::current_path(fs::temp_directory_path(), error);
  fs::remove_all(Scratch(), error);
  return result;
}
