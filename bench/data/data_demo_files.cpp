// Every loader of a text data file on the demo scenario's own files: for each
// file, the loader that reads it as the game does, a plain read of the same
// file whole and the data-file reader's pass over it, each named after the
// file ("objdefs.dat/LoadCreateAllDefs", "objdefs.dat/PlainWholeRead", ...).
// The demo is copied once into a folder of the temporary directory, made the
// working directory, and removed at the end. A timed round loads the file and
// frees what it made (the empty object a loader fills made in the round too),
// so that a small file is not timed against the cost of pausing the clock.
// The grids (*.map), frames (*.til), sounds (*.wav) and the bitmap are binary
// and have no benchmark of their own; the map set and the tile and sound sets
// read them through their text files.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/characters/c_spell_list.h"
#include "data/characters/class_def.h"
#include "data/characters/e_group.h"
#include "data/characters/effects_table.h"
#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/characters/resistance_groups.h"
#include "data/definitions/object_defs.h"
#include "data/definitions/object_defs_file.h"
#include "data/items/store.h"
#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "data/maps/enc_table.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/map_set.h"
#include "data/maps/object_list_file.h"
#include "data/maps/placed_objects.h"
#include "data/maps/space_locations.h"
#include "data/maps/terrain_groups.h"
#include "data/maps/terrain_info.h"
#include "data/maps/zoom_map_defs.h"
#include "display/mv_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/v_tile_set_file.h"
#include "display/vm_display_config.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/lists/word_list.h"
#include "framework/media/sound_set.h"
#include "framework/text/messages.h"
#include "script/script_file.h"
#include "shell/game_ui.h"
#include "shell/keymap.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/saves/trigger_list_file.h"

namespace {

// The copy of demo/ the loaders read, made the working directory.
const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    const auto demo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "demo";
    auto r = std::filesystem::temp_directory_path() / "drelm_bench_demo_files";
    std::filesystem::remove_all(r);
    std::filesystem::copy(demo, r, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(r);
    return r;
  }();
  return root;
}

// One round of a loader: true when it read the file.
using Round = std::function<bool()>;

// A loader on a file of DATA1.
struct Subject {
  std::string file;
  std::string loader;
  Round round;
};

template <typename T>
bool Kept(T* made, void (*free)(T*)) {
  if (!made) return false;
  free(made);
  return true;
}

template <typename T>
bool Deleted(T* made) {
  const bool loaded = made != nullptr;
  delete made;
  return loaded;
}

// The game a few loaders belong to: its scenario number and, for the
// inventory order, the item definitions.
CGame& Game() {
  static CGame* game = [] {
    auto* g = new CGame;
    g->ScenarioNum = 1;
    LoadCreateAllDefs(&g->CreatureDefs, &g->NPCDefs, &g->LocationDefs, &g->VehicleDefs, &g->ItemDefs, 1);
    return g;
  }();
  return *game;
}

// The cells trigger lists mark, larger than every map of the demo.
CQMap& TriggerCells() {
  static CQMap* cells = [] {
    auto* q = new CQMap;
    q->Init(64, 64, 256);
    return q;
  }();
  return *cells;
}

bool LoadAllDefs() {
  CVPList* lists[5] = {};
  LoadCreateAllDefs(&lists[0], &lists[1], &lists[2], &lists[3], &lists[4], 1);
  bool loaded = true;
  for (CVPList* list : lists) loaded = loaded && list;
  FreeCreatureDefList(lists[0]);
  FreeNPCDefList(lists[1]);
  FreeLocationDefList(lists[2]);
  FreeVehicleDefList(lists[3]);
  FreeItemDefList(lists[4]);
  return loaded;
}

// The three lists of classes.dat, as the game loads them.
bool LoadClasses() {
  bool loaded = true;
  for (const char* section : {static_cast<const char*>(nullptr), "RACES", "GENDER"})
    loaded = Kept(LoadCreateClassList("DATA1\\classes.dat", section), FreeClassDefList) && loaded;
  return loaded;
}

// Every map of the map set, as entering each would load it.
bool LoadMapSet() {
  bool loaded = true;
  for (uint16_t number : {1, 2, 3, 4, 6, 7, 8, 9}) {
    CGMap* map = nullptr;
    loaded = LoadCreateMapMS(&map, 1, number) && map && loaded;
    delete map;
  }
  return loaded;
}

// The four object lists of a map's data file, as entering the map reads
// them; a list the file does not hold is no failure.
bool LoadObjectLists(const std::string& path) {
  CVPList* list = nullptr;
  LoadObjectList(&list, 'C', path.c_str());
  FreeCreatureList(list);
  list = nullptr;
  LoadObjectList(&list, 'L', path.c_str());
  FreeLocationList(list);
  list = nullptr;
  LoadObjectList(&list, 'V', path.c_str());
  FreeVehicleList(list);
  list = nullptr;
  LoadObjectList(&list, 'I', path.c_str());
  FreeItemList(list);
  return true;
}

bool LoadCharacter(const std::string& path) {
  auto pc = std::make_unique<CPCObject>();
  pc->Init();
  return LoadPC(pc.get(), path.c_str(), nullptr);
}

bool LoadTriggers(const std::string& path) {
  CVPList* zones = nullptr;
  CVPIList* list = LoadTriggerListFile(path.c_str(), 1, &TriggerCells(), &zones);
  FreeTriggerZoneList(zones);
  return Kept(list, FreeTriggerList);
}

std::vector<Subject> Subjects() {
  std::vector<Subject> s;
  s.push_back({"main.cfg", "ReadMainCfg", [] {
                 CGameUI ui;
                 return ui.ReadMainCfg("DATA1\\main.cfg") != 0;
               }});
  s.push_back({"scenario.dat", "ReadConfigFile", [] { return Game().ReadConfigFile() != 0; }});
  s.push_back({"version.dat", "LoadScenarioVersion", [] { return Game().LoadScenarioVersion() != 0; }});
  s.push_back({"DefaultsLast.dat", "LoadGameDefaultsLastFile", [] {
                 CGame& g = Game();
                 const bool loaded = g.LoadGameDefaultsLastFile("INVORDER:") && g.InvOrderList;
                 delete g.InvOrderList;
                 g.InvOrderList = nullptr;
                 return loaded;
               }});
  s.push_back({"objdefs.dat", "LoadCreateAllDefs", LoadAllDefs});
  s.push_back({"Terrain.dat", "LoadTerrainGroups",
               [] { return Kept(LoadTerrainGroups("DATA1\\Terrain.dat"), FreeArrayVPIList); }});
  s.push_back({"TerrainInfo.dat", "LoadTerrainGroupInfoFile",
               [] { return Deleted(LoadTerrainGroupInfoFile("DATA1\\TerrainInfo.dat")); }});
  s.push_back({"stores.dat", "LoadStoreDefs", [] {
                 CVPTList* list = nullptr;
                 return LoadStoreDefs(&list, "DATA1\\stores.dat") && Kept(list, FreeStoreDefs);
               }});
  s.push_back({"treasure.dat", "LoadTreasureDefs", [] {
                 CVPList* list = nullptr;
                 return LoadTreasureDefs(&list, "DATA1\\treasure.dat") && Kept(list, FreeTreasureDefs);
               }});
  s.push_back({"treasureex.dat", "LoadTreasureExFile",
               [] { return Kept(LoadTreasureExFile("DATA1\\treasureex.dat"), FreeTreasureExDefs); }});
  s.push_back({"effects.dat", "LoadEffectTable", [] {
                 CVPList* list = nullptr;
                 return LoadEffectTable(&list, "DATA1\\effects.dat", 1) && Kept(list, FreeEffectTable);
               }});
  s.push_back({"resistance.dat", "LoadResistanceList",
               [] { return Kept(LoadResistanceList("DATA1\\resistance.dat"), FreeArrayVPList); }});
  s.push_back({"classes.dat", "LoadCreateClassList", LoadClasses});
  s.push_back({"cspells.dat", "LoadCSpellListFile",
               [] { return Kept(LoadCSpellListFile("DATA1\\cspells.dat"), FreeCSpellList); }});
  s.push_back(
      {"SSET.dat", "LoadCreateSoundSet", [] { return Kept(LoadCreateSoundSet("DATA1", "SSET.dat"), DeleteSoundSet); }});
  s.push_back({"egroup2.dat", "LoadEGroupFile",
               [] { return Kept(LoadEGroupFile("DATA1\\egroup2.dat", 1, 1, 0), FreeEGroup); }});
  s.push_back({"enctab1.dat", "LoadEncTableFile", [] {
                 CGEncTable* table = nullptr;
                 return LoadEncTableFile(&table, "DATA1\\enctab1.dat") && Deleted(table);
               }});
  s.push_back({"zoommapdef0.dat", "LoadZoomMapDefsFile",
               [] { return Kept(LoadZoomMapDefsFile("DATA1\\zoommapdef0.dat"), FreeZoomMapDefs); }});
  s.push_back({"dynmapdef0.dat", "LoadDynamicMapDefsFile",
               [] { return Kept(LoadDynamicMapDefsFile("DATA1\\dynmapdef0.dat"), FreeDynMapDefs); }});
  s.push_back(
      {"space.dat", "LoadSpaceLocFile", [] { return Kept(LoadSpaceLocFile("DATA1\\space.dat"), FreeSpaceLocs); }});
  s.push_back({"MAPSET.dat", "LoadCreateMapMS", LoadMapSet});
  for (const char* map : {"map1.dat", "map2.dat", "map6.dat", "map8.dat"}) {
    const std::string path = std::string("DATA1\\") + map;
    s.push_back({map, "LoadMapGameDat", [path] { return Deleted(LoadMapGameDat(path.c_str(), 1)); }});
    s.push_back({map, "LoadObjectList", [path] { return LoadObjectLists(path); }});
  }
  for (const char* list : {"triglist1.dat", "triglist2.dat"}) {
    const std::string path = std::string("DATA1\\") + list;
    s.push_back({list, "LoadTriggerListFile", [path] { return LoadTriggers(path); }});
  }
  s.push_back({"TILESET.dat", "LoadCreateTSByDataID", [] {
                 CTileSet* tiles = nullptr;
                 return LoadCreateTSByDataID(&tiles, 1, nullptr) && Deleted(tiles);
               }});
  s.push_back({"TILESET.dat", "LoadCreateFSByDataID", [] {
                 CBArraySet* frames = nullptr;
                 return LoadCreateFSByDataID(&frames, 1, nullptr) && Deleted(frames);
               }});
  s.push_back({"VFSET.dat", "LoadCreateVFrameSet",
               [] { return Kept(LoadCreateVFrameSet("DATA1", "VFSET.dat", nullptr), FreeVFrameSet); }});
  s.push_back(
      {"VTSET.dat", "LoadCreateVTileSet", [] { return Kept(LoadCreateVTileSet("DATA1", "VTSET.dat"), FreeVTileSet); }});
  s.push_back({"VConfig.dat", "LoadCVMDisplayConfig", [] {
                 CMVDisplay display;
                 return LoadCVMDisplayConfig(&display, 1) != 0;
               }});
  s.push_back({"keymap.dat", "LoadKeymap", [] { return Kept(LoadKeymap("DATA1\\keymap.dat"), DeleteKeymap); }});
  for (const char* pc : {"pc.dat", "ann.dat", "bob.dat", "cyd.dat", "dag.dat"}) {
    const std::string path = std::string("DATA1\\") + pc;
    s.push_back({pc, "LoadPC", [path] { return LoadCharacter(path); }});
  }
  // Every script file; marta-topics.dat is read through script1.dat, which
  // includes it.
  std::vector<std::string> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(Root() / "DATA1")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("script", 0) == 0 && entry.path().extension() == ".dat") scripts.push_back(name);
  }
  std::sort(scripts.begin(), scripts.end());
  for (const std::string& name : scripts) {
    const std::string path = "DATA1\\" + name;
    s.push_back({name, "LoadScriptFP", [path] {
                   CLoadedScript* script = LoadScriptFP(path.c_str(), 1);
                   if (!script) return false;
                   FreeScript(script);
                   return true;
                 }});
  }
  return s;
}

size_t FileBytes(const std::string& file) { return std::filesystem::file_size(Root() / "DATA1" / file); }

void TimeLoader(benchmark::State& state, const Subject& subject) {
  for (auto _ : state) {
    if (!subject.round()) {
      state.SkipWithError("the loader did not read the file");
      return;
    }
    ClearPrintedLines();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileBytes(subject.file)));
}

}  // namespace

// Registers three benchmarks a file (the reference ones once a file) and
// prints each loader's time as a multiple of the reader's pass and of the
// plain read of its file.
int main(int argc, char** argv) {
  Root();
  static const std::vector<Subject> subjects = Subjects();
  std::vector<bench::RatioPair> pairs;
  std::vector<std::string> files;
  for (const Subject& subject : subjects) {
    const std::string name = subject.file + "/" + subject.loader;
    benchmark::RegisterBenchmark(name.c_str(), [&subject](benchmark::State& state) {
      TimeLoader(state, subject);
    })->Unit(benchmark::kMicrosecond);
    if (std::find(files.begin(), files.end(), subject.file) == files.end()) {
      files.push_back(subject.file);
      const std::string path = "DATA1/" + subject.file;
      const size_t bytes = FileBytes(subject.file);
      benchmark::RegisterBenchmark((subject.file + "/PlainWholeRead").c_str(), [path, bytes](benchmark::State& state) {
        bench::PlainWholeRead(state, path, bytes, "cannot open the file");
      })->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((subject.file + "/ReaderPass").c_str(), [path, bytes](benchmark::State& state) {
        bench::DataFileReaderPass(state, path, bytes, "cannot open the file");
      })->Unit(benchmark::kMicrosecond);
    }
    pairs.push_back({name, subject.file + "/ReaderPass"});
    pairs.push_back({name, subject.file + "/PlainWholeRead"});
  }
  const int result = bench::RunWithRatios(argc, argv, pairs);
  delete &Game();
  delete &TriggerCells();
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
