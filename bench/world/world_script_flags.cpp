// The scripts' flag, visibility and picture commands against plain work of
// the same kind: Flag with four options, CCheckFlag, CheckFlagSwitch of 8
// pairs and CheckVis -DIR beside a line of the same arguments whose handler
// only reads its numbers, and Image of a 640 x 480 picture beside a plain
// read of its file and a memcpy of its cells.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "display/ba_display.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/b_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "map_game.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "ratio_report.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "script_line.h"
#include "whole_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

constexpr int kImageWidth = 640;
constexpr int kImageHeight = 480;
constexpr int kImageDepth = 4;
constexpr const char* kImageFile = "DATA1/picture.til";

std::filesystem::path Root() { return bench::ScenarioRoot("flags"); }

// One 16 x 16 map of land, its tile set and a 640 x 480 picture.
void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteTileSet(2);
  bench::WriteRatDefs(false);
  bench::WriteGridMap(1, 16);
  bench::WriteWholeFile("DATA1/map1.dat", "QUORVELDAN1987 DATA V1\nGROUP: 1\n");
  CBArray picture;
  picture.Init(kImageWidth, kImageHeight, kImageDepth);
  picture.Fill(7);
  picture.Save("DATA1\\picture.til");
}

// A game on the map above with its overhead display, a picture display on
// a 640 x 480 window and a character of 256 flags, the display and sound
// off.
struct Game {
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CMDisplay> display = std::make_unique<CMDisplay>();
  CBADisplay image;
  CGameUIControl control;
  std::unique_ptr<CGame> game = std::make_unique<CGame>();
  CScriptEngine engine;
  Game() {
    WriteScenario();
    win::headless::ResetForTest("12:00:00.000", kImageWidth, kImageHeight);
    gMainWindow = nullptr;
    ACreateMainWindow(0, 0, kImageWidth, kImageHeight);
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    LoadCreateTSFSByDataID(&t, &f, 1, nullptr);
    tiles.reset(t);
    frames.reset(f);
    display->Init(0, 0, 11, 9, 1);
    display->SetTileFrameSets(t, f);
    image.SetPosition(0, 0, 1);
    game->Init(&control, display.get(), 1);
    game->AttachImageDisplay(&image);
    game->ChangeMap(1, 3, 3, 0);
    game->DisplayOn = 0;
    game->SoundOn = 0;
    game->Facing = 0;
    auto* pc = new CPCObject;
    pc->FlagList = new CBList;
    pc->FlagList->Init(256);
    game->ActivePC = pc;
    ClearPrintedLines();
  }
  ~Game() {
    game->AttachImageDisplay(nullptr);
    game.reset();
  }
  int Run(CScriptCommand* line) { return game->RunScriptCommand(&engine, line); }
};

struct Command {
  const char* word;
  std::vector<std::string> args;
};
// Each goes on without a jump, so that no script is needed: flag 10 only
// ever holds bit 2 within its low field, flag 11 stays 0 and the party
// faces north.
const Command kCommands[] = {
    {"Flag", {"10", "-BRANGE", "1", "4", "-CHECK", "==", "9", "-SETBIT", "2", "1", "-TAG", "done"}},
    {"CCheckFlag", {"10", ">", "200-250", "done"}},
    {"CheckFlagSwitch",
     {"11", "1", "one", "2", "two", "3", "three", "4", "four", "5", "five", "6", "six", "7", "seven", "8", "eight"}},
    {"CheckVis", {"100", "-DIR", "E", "S", "W"}},
};

// state.range(0): the command; range(1): 1 for the reference handler in its slot.
void BM_FlagScriptCommand(benchmark::State& state) {
  Game g;
  const Command& c = kCommands[state.range(0)];
  auto line = bench::ScriptLine(c.word, c.args);
  if (state.range(1)) g.game->ScriptCommands[line->Code] = &bench::ReadNumbers;
  int ok = 1;
  for (auto _ : state) ok &= g.Run(line.get());
  // A jump would fail without a script and print its error.
  if (ok != 1 || !PrintedLines().empty()) state.SkipWithError("the line failed or printed");
}
BENCHMARK(BM_FlagScriptCommand)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// The picture shown again and again, its record kept between the lines.
void BM_Image640x480(benchmark::State& state) {
  Game g;
  auto line = bench::ScriptLine("Image", {"picture.til"});
  for (auto _ : state) {
    if (!g.Run(line.get())) {
      state.SkipWithError("the picture was not shown");
      return;
    }
  }
  const CBArray* shown = g.game->ScriptImage;
  if (!shown || shown->width != kImageWidth || shown->height != kImageHeight || g.control.UIMode != kUIModeImage)
    state.SkipWithError("the picture is not the one up");
  state.SetBytesProcessed(state.iterations() * int64_t{kImageWidth} * kImageHeight * kImageDepth);
}
BENCHMARK(BM_Image640x480)->Unit(benchmark::kMicrosecond);

// The reference: the picture's whole file read into a buffer kept between
// rounds, and its cells copied once.
void BM_ReadAndCopyImage(benchmark::State& state) {
  WriteScenario();
  const size_t cells = size_t{kImageWidth} * kImageHeight * kImageDepth;
  const size_t bytes = std::filesystem::file_size(kImageFile);
  std::vector<uint8_t> data(bytes), copy(cells);
  for (auto _ : state) {
    FILE* in = fopen(kImageFile, "rb");
    if (!in) {
      state.SkipWithError("no picture file");
      return;
    }
    const size_t got = fread(data.data(), 1, bytes, in);
    fclose(in);
    std::memcpy(copy.data(), data.data() + (bytes - cells), cells);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(cells));
}
BENCHMARK(BM_ReadAndCopyImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs;
  for (int c = 0; c < 4; ++c) {
    const std::string prefix = "BM_FlagScriptCommand/" + std::to_string(c) + "/";
    pairs.push_back({prefix + "0", prefix + "1", "at most 3x"});
  }
  pairs.push_back({"BM_Image640x480", "BM_ReadAndCopyImage", "at most 3x"});
  const int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
