// The whole-game save of a 1024 x 1024 map with 1,000 and 10,000 items and
// 10,000 triggered cells against writing the same bytes into the same files
// with fwrite (each under a temporary name, then renamed into place); reading
// its trigger save back against a plain read of that file; a named save of a
// 10 MB save of 200 files (and of half of it), as a directory and as a
// combined file, against reading and writing the same files plainly; and the
// conversion of a trigger save of 100,000 lines against a plain read and write.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keyed_text.h"
#include "map_game.h"
#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include "data/saves/save_conversion.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/saves/trigger_list_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 1024;

fs::path Root(const std::string& name) { return fs::temp_directory_path() / ("drelm_bench_saves_" + name); }

// A scenario of one 1024 x 1024 map holding items items, each on a cell of
// its own, and one trigger marked on a 100 x 100 square (10,000 cells).
void WriteScenario(const fs::path& root, int items) {
  fs::remove_all(root);
  fs::create_directories(root / "DATA1");
  fs::current_path(root);
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\n");
  bench::WriteWholeFile("DATA1/objdefs.dat", "QUORVELDAN1987 DATA V1\nILIST: 1\nI: 1 \"Gold\" 1 CURRENCY 10m\nEND\n");
  CBArray frame;
  frame.Init(4, 4, 4);
  const uint8_t pixel[4] = {90, 60, 30, 0};
  frame.FillPattern(pixel, 4);
  frame.Save("DATA1\\1.til");
  bench::WriteGridMap(1, kSide);
  std::string map = "QUORVELDAN1987 DATA V1\nSAVE: 1\nTRIGGERLIST: 1\nILIST: " + std::to_string(items) + "\n";
  for (int i = 0; i < items; ++i)
    map += "I: 0 1 " + std::to_string(i % kSide) + " " + std::to_string(200 + i / kSide) + "; 5 0\n";
  map += "END\n";
  bench::WriteWholeFile("DATA1/map1.dat", map);
  bench::WriteWholeFile("DATA1/triglist1.dat", "QUORVELDAN1987 DATA V1\nLIST: 1\nT: 1\nP: 0 0 99 99\nEND\n");
}

struct Game {
  fs::path root;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  CMDisplay display;
  CGameUIControl control;
  CGame game;
  bool ready = false;

  Game(const std::string& name, int items) : root(Root(name)) {
    WriteScenario(root, items);
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    LoadCreateTSFSByDataID(&t, &f, 1, nullptr);
    tiles.reset(t);
    frames.reset(f);
    display.Init(0, 0, 5, 5, 1);
    display.SetTileFrameSets(tiles.get(), frames.get());
    game.Init(&control, &display, 1);
    ready = game.PrepNewGame() == 1 && game.ChangeMap(1, -1, -1, 1) == 1 && game.TriggerList && game.QMap;
    ClearPrintedLines();
  }
  ~Game() {
    fs::current_path(fs::temp_directory_path());
    std::error_code error;
    fs::remove_all(root, error);
  }
};

// The files of a directory, by path, with their bytes.
std::map<std::string, std::string> ReadFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    FILE* in = fopen(e.path().c_str(), "rb");
    if (!in) continue;
    std::string bytes(static_cast<size_t>(e.file_size()), '\0');
    size_t got = fread(bytes.data(), 1, bytes.size(), in);
    fclose(in);
    bytes.resize(got);
    files[e.path().string()] = bytes;
  }
  return files;
}

int64_t TotalBytes(const std::map<std::string, std::string>& files) {
  int64_t total = 0;
  for (const auto& [path, bytes] : files) total += static_cast<int64_t>(bytes.size());
  return total;
}

void BM_SaveCurrentGame(benchmark::State& state) {
  Game g("current" + std::to_string(state.range(0)), static_cast<int>(state.range(0)));
  if (!g.ready || !g.game.SaveCurrentGame()) {
    state.SkipWithError("the scenario did not load or save");
    return;
  }
  for (auto _ : state) {
    if (!g.game.SaveCurrentGame()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(ReadFiles("save/Default1")));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveCurrentGame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: the bytes of that save written with fwrite into the same
// files, each under a temporary name and then renamed over its file.
void BM_FwriteSave(benchmark::State& state) {
  Game g("fwrite" + std::to_string(state.range(0)), static_cast<int>(state.range(0)));
  if (!g.ready || !g.game.SaveCurrentGame()) {
    state.SkipWithError("the scenario did not load or save");
    return;
  }
  const auto files = ReadFiles("save/Default1");
  for (auto _ : state) {
    for (const auto& [path, bytes] : files) {
      const std::string staged = path + "~";
      FILE* out = fopen(staged.c_str(), "wb");
      if (!out) {
        state.SkipWithError("cannot write the save");
        return;
      }
      fwrite(bytes.data(), 1, bytes.size(), out);
      fclose(out);
      std::rename(staged.c_str(), path.c_str());
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(files));
}
BENCHMARK(BM_FwriteSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadSavedTriggerList(benchmark::State& state) {
  Game g("trigload", 0);
  if (!g.ready || !g.game.SaveCurrentGame()) {
    state.SkipWithError("the scenario did not load or save");
    return;
  }
  for (auto _ : state) {
    if (!LoadSavedTriggerListFile("save\\Default1\\trigsave1.dat", g.game.TriggerList, g.game.QMap)) {
      state.SkipWithError("the trigger save did not load");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size("save/Default1/trigsave1.dat")));
}
BENCHMARK(BM_LoadSavedTriggerList)->Unit(benchmark::kMillisecond);

void BM_ReadTriggerSave(benchmark::State& state) {
  Game g("trigread", 0);
  if (!g.ready || !g.game.SaveCurrentGame()) {
    state.SkipWithError("the scenario did not load or save");
    return;
  }
  const std::string path = (g.root / "save" / "Default1" / "trigsave1.dat").string();
  bench::PlainWholeRead(state, path, static_cast<size_t>(fs::file_size(path)), "cannot open the trigger save");
}
BENCHMARK(BM_ReadTriggerSave)->Unit(benchmark::kMillisecond);

// The data-file reader's own pass over the same file.
void BM_ReaderPassTriggerSave(benchmark::State& state) {
  Game g("trigpass", 0);
  if (!g.ready || !g.game.SaveCurrentGame()) {
    state.SkipWithError("the scenario did not load or save");
    return;
  }
  const std::string path = (g.root / "save" / "Default1" / "trigsave1.dat").string();
  bench::DataFileReaderPass(state, path, static_cast<size_t>(fs::file_size(path)), "cannot open the trigger save");
}
BENCHMARK(BM_ReaderPassTriggerSave)->Unit(benchmark::kMillisecond);

// A game whose current save holds, beside its own files, files files of
// 50 KB each (10 MB for 200), and whose named save is written through the
// save-name prompt answered by scripted keys.
struct NamedGame : Game {
  CTextDisplay td;
  std::unique_ptr<CTextInput> input;
  bench::KeyHandler handler;

  NamedGame(const std::string& name, int files, int combined) : Game(name, 0) {
    if (!ready) return;
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ACreateMainWindow(0, 0, 640, 480);
    td.SetWindow(gMainWindow, 0, 0);
    td.SetSize(60, 20);
    td.InitBuffer(100);
    td.SetDefaultFont(1, nullptr);
    td.SetAutoPause(0);
    input = std::make_unique<CTextInput>(&td);
    handler.input = input.get();
    ASetMessageHandler(&handler);
    SetCurrentInput(input.get());
    SwitchTD(&td);
    game.CFSave = static_cast<uint8_t>(combined);
    ready = game.SaveCurrentGame() == 1;
    const std::string block(50 * 1024, 'x');
    for (int i = 0; i < files && ready; ++i)
      ready = bench::WriteWholeFile("save/Default1/extra" + std::to_string(i) + ".dat", block);
  }
  ~NamedGame() {
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    SwitchTD(nullptr);
  }
  // One named save "bench", written over the one before it.
  bool Save() {
    const bool exists = fs::exists(game.CFSave ? "save/bench.cf" : "save/bench");
    // The prompt offers the name of the save before.
    win::headless::LoadScript(std::string(game.NamedSavePath ? "key ENTER\n" : "type bench\nkey ENTER\n") +
                              (exists ? "key Y\n" : ""));
    const int result = game.SaveNamedGame();
    if (result != 1)
      for (const std::string& line : PrintedLines()) fprintf(stderr, "%s\n", line.c_str());
    ClearPrintedLines();
    return result == 1;
  }
};

void BM_SaveNamedGame(benchmark::State& state) {
  NamedGame g("named" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)),
              static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!g.ready || !g.Save()) {
    state.SkipWithError("the named save failed");
    return;
  }
  for (auto _ : state) {
    if (!g.Save()) {
      state.SkipWithError("the named save failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(ReadFiles("save/Default1")));
}
BENCHMARK(BM_SaveNamedGame)
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({100, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);

// The reference: every file of the current save read whole and written whole
// into another directory.
void BM_PlainCopySave(benchmark::State& state) {
  NamedGame g("plain" + std::to_string(state.range(0)), static_cast<int>(state.range(0)), 0);
  if (!g.ready) {
    state.SkipWithError("the save failed");
    return;
  }
  fs::create_directories("save/plain");
  std::vector<std::pair<std::string, std::string>> names;
  int64_t total = 0;
  for (const auto& e : fs::directory_iterator("save/Default1")) {
    names.emplace_back(e.path().string(), ("save/plain/" / e.path().filename()).string());
    total += static_cast<int64_t>(e.file_size());
  }
  for (auto _ : state) {
    // Into fresh files, as the named save writes beside the old one.
    state.PauseTiming();
    fs::remove_all("save/plain");
    fs::create_directories("save/plain");
    state.ResumeTiming();
    for (const auto& [from, to] : names) {
      FILE* in = fopen(from.c_str(), "rb");
      if (!in) continue;
      std::vector<char> data(static_cast<size_t>(fs::file_size(from)));
      size_t got = fread(data.data(), 1, data.size(), in);
      fclose(in);
      FILE* out = fopen(to.c_str(), "wb");
      if (!out) continue;
      fwrite(data.data(), 1, got, out);
      fclose(out);
    }
  }
  state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_PlainCopySave)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// A trigger save of 50,000 triggers and 50,000 marked cells (100,000 lines),
// converted by a block inserting a trigger at position 3.
struct ConvFiles {
  fs::path root;
  CVPList* list = nullptr;
  size_t bytes = 0;
  ConvFiles() : root(Root("conv")) {
    fs::remove_all(root);
    fs::create_directories(root / "DATA1");
    fs::create_directories(root / "old");
    fs::create_directories(root / "new");
    fs::current_path(root);
    bench::WriteWholeFile("DATA1/saveconv.dat", "QUORVELDAN1987 DATA V1\nDEF: 2 0 2\nTYPE TRIG 1\nINSERT 3 1\n");
    std::string s = "QUORVELDAN1987 DATA V1\n\nTRIGGERS: 50000\n";
    for (int i = 0; i < 50000; ++i) s += "T: " + std::to_string(i) + " " + std::to_string(i + 1) + " 0\n";
    s += "\nPOSITIONS: 1024 1024\n";
    for (int i = 0; i < 50000; ++i)
      s += "P: " + std::to_string(i % 1024) + " " + std::to_string(i / 1024) + " " + std::to_string(i % 50000 + 1) +
           "\n";
    bench::WriteWholeFile("old/trigsave1.dat", s);
    bytes = s.size();
    list = LoadSaveConvList("0", 1);
  }
  ~ConvFiles() {
    FreeSaveConvList(list);
    fs::current_path(fs::temp_directory_path());
    std::error_code error;
    fs::remove_all(root, error);
  }
};

void BM_ConvertTrigSave(benchmark::State& state) {
  ConvFiles f;
  if (!f.list) {
    state.SkipWithError("saveconv.dat did not load");
    return;
  }
  for (auto _ : state) {
    int32_t position = 2;  // the entry after the block's TYPE
    if (ConvertTrigSave(f.list, "old", "new", 1, &position) != 1) {
      state.SkipWithError("the conversion failed");
      break;
    }
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes));
}
BENCHMARK(BM_ConvertTrigSave)->Unit(benchmark::kMillisecond);

void BM_PlainReadWriteTrigSave(benchmark::State& state) {
  ConvFiles f;
  for (auto _ : state) {
    FILE* in = fopen("old/trigsave1.dat", "rb");
    if (!in) {
      state.SkipWithError("cannot open the trigger save");
      return;
    }
    std::vector<char> data(f.bytes);
    size_t got = fread(data.data(), 1, data.size(), in);
    fclose(in);
    FILE* out = fopen("new.dat", "wb");
    fwrite(data.data(), 1, got, out);
    fclose(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes));
}
BENCHMARK(BM_PlainReadWriteTrigSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The named saves answer their prompt through the scripted keys of the
  // headless back end.
  setenv("DRELM_BACKEND", "headless", 1);
  return bench::RunWithRatios(argc, argv,
                              {{"BM_SaveCurrentGame/10000", "BM_FwriteSave/10000", "at most 3x"},
                               {"BM_SaveCurrentGame/1000", "BM_FwriteSave/1000", "at most 3x"},
                               {"BM_SaveCurrentGame/10000", "BM_SaveCurrentGame/1000", "linear: per item at most 1x",
                                10000, 1000},
                               {"BM_LoadSavedTriggerList", "BM_ReadTriggerSave", "at most 5x"},
                               {"BM_LoadSavedTriggerList", "BM_ReaderPassTriggerSave", "at most 3x"},
                               {"BM_SaveNamedGame/200/0", "BM_PlainCopySave/200", "at most 3x"},
                               {"BM_SaveNamedGame/200/1", "BM_PlainCopySave/200", "at most 3x"},
                               {"BM_SaveNamedGame/200/0", "BM_SaveNamedGame/100/0", "linear: about 2x"},
                               {"BM_SaveNamedGame/200/1", "BM_SaveNamedGame/100/1", "linear: about 2x"},
                               {"BM_ConvertTrigSave", "BM_PlainReadWriteTrigSave", "at most 5x"}});
}
