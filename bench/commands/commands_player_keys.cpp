// The player's keys that read or show much: the key map of 1,000 and 10,000
// definitions against the data-file reader's own pass over the same file;
// the object state display on 11 x 11 and 41 x 31 screens with a creature
// on every cell (and 100 or 10,000 more elsewhere on the map) against one
// full redraw of the same screen; the inventory list of 1,000 and 10,000
// stacks through an order list; and the statistics pages of both layouts
// against the full-screen display's redraw of the text they leave. Waits
// for a key take scripted keys and cost no time on the headless clock.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "keyed_text.h"
#include "ratio_report.h"
#include "whole_file.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/files/data_file_reader.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "shell/keymap.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/view/stats_commands.h"

namespace {

const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    auto dir = std::filesystem::temp_directory_path() / "drelm_bench_player_keys";
    std::filesystem::create_directories(dir / "DATA1");
    return dir;
  }();
  return root;
}

// ---- The key map.

// A key map of n definitions: every key and command in turn, a third of
// them with Shift, a third with Ctrl and Shift.
std::string KeymapPath(int32_t n) {
  const std::string path = (Root() / ("keymap" + std::to_string(n) + ".dat")).string();
  static const char* const kKeys[] = {"A", "B", "Q", "Z", "1", "9", ",", "/", ";", "[", "SB", "TAB", "BS", "RET"};
  static const char* const kCommands[] = {"LEFT", "ATTACK", "INVENTORY", "QUITNOSAVE", "STATSLIST", "SGOCREATURE"};
  static const char* const kModifiers[] = {"", " S", " C S"};
  if (!std::filesystem::exists(path)) {
    std::string text = "QUORVELDAN1987 DATA V1\nLIST: " + std::to_string(n) + "\n";
    for (int32_t k = 0; k < n; ++k) {
      text += kKeys[k % 14];
      text += ' ';
      text += kCommands[k % 6];
      text += kModifiers[k % 3];
      text += '\n';
    }
    bench::WriteWholeFile(path, text);
  }
  return path;
}

void BM_LoadKeymap(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const std::string path = KeymapPath(n);
  for (auto _ : state) {
    CVPList* list = LoadKeymap(path.c_str());
    if (!list || list->GetSize() != n) {
      state.SkipWithError("the key map did not load");
      DeleteKeymap(list);
      return;
    }
    state.PauseTiming();
    DeleteKeymap(list);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadKeymap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The reader's own pass: every keyword, the words after it and the line
// skipped, with nothing kept.
void BM_DataFileReaderPass(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const std::string path = KeymapPath(n);
  for (auto _ : state) {
    CDataFileReader reader;
    if (!reader.Open(path.c_str())) {
      state.SkipWithError("cannot open the key map");
      return;
    }
    int64_t sum = 0;
    for (char* word = reader.NextKeyword(); word && word[0]; word = reader.NextKeyword()) {
      sum += word[0];
      while (const char* next = reader.NextWord()) sum += next[0];
      reader.SkipLine();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DataFileReaderPass)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- The object state display.

constexpr int kFrame = 32;
constexpr int16_t kMapSide = 1024;

// A tile set of grass and a rat, and a 1024 x 1024 map of grass.
void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  std::filesystem::current_path(Root());
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 32 32 4 4\nF: 1 2\nEND\nTS: 1 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Rat\"\n");
  for (int id = 1; id <= 2; ++id) {
    CBArray frame;
    frame.Init(kFrame, kFrame, 4);
    const uint8_t pixel[4] = {static_cast<uint8_t>(90 * id), 60, 30, 0};
    frame.FillPattern(pixel, 4);
    frame.Save(("DATA1\\" + std::to_string(id) + ".til").c_str());
  }
  CBArray grid;
  grid.Init(kMapSide, kMapSide, 2);
  const uint8_t cell[2] = {1, 0};
  grid.FillPattern(cell, 2);
  grid.Save("DATA1\\1.map");
}

// The overhead screen of across x down cells over the middle of the map,
// a creature on every cell of it and extra more on cells off the screen.
struct ScreenGame {
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  CGCreatureDef def;
  CVPList defs;
  CMDisplay display;
  CGameUIControl control;
  CGame game;
  bool ready = false;

  ScreenGame(int across, int down, int32_t extra) {
    WriteScenario();
    const int scale = across > 11 ? 1 : 2;
    win::headless::ResetForTest("12:00:00.000", across * kFrame * scale, down * kFrame * scale);
    gMainWindow = nullptr;
    ACreateMainWindow(0, 0, across * kFrame * scale, down * kFrame * scale);
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    LoadCreateTSFSByDataID(&t, &f, 1, nullptr);
    tiles.reset(t);
    frames.reset(f);
    display.Init(0, 0, static_cast<int16_t>(across), static_cast<int16_t>(down), static_cast<uint8_t>(scale));
    display.SetTileFrameSets(tiles.get(), frames.get());
    display.SetFSBMode(1);
    game.Init(&control, &display, 1);
    const int16_t cx = kMapSide / 2, cy = kMapSide / 2;
    game.ChangeMap(1, cx, cy, 1);
    game.CreatePCFromFile("DATA1\\none.dat", nullptr);
    game.GameInPlay = 1;
    game.MapShown = 1;
    game.SoundOn = 0;
    game.DisplayOn = 1;
    def.Tile = 2;
    def.HP = 10;
    defs.Init(1);
    defs.Set(1, &def);
    game.CreatureDefs = &defs;
    game.RedrawAll();
    int left = 0, top = 0;
    display.ScreenToMapPos(&left, &top, 0, 0);
    ready = true;
    for (int sy = 0; sy < down && ready; ++sy)
      for (int sx = 0; sx < across && ready; ++sx) {
        const int x = left + sx, y = top + sy;
        if (x == game.PartyX && y == game.PartyY) continue;
        ready = game.CreateApplyCreature(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0) != nullptr;
      }
    // The extra ones in rows well below the screen.
    for (int32_t k = 0; k < extra && ready; ++k) {
      const auto x = static_cast<int16_t>(k % kMapSide);
      const auto y = static_cast<int16_t>(k / kMapSide);
      ready = game.CreateApplyCreature(1, x, y, 0) != nullptr;
    }
    if (ready) ready = game.RedrawAll() == 1;
    ClearPrintedLines();
  }
  ~ScreenGame() {
    game.CreatureDefs = nullptr;  // the definition is this fixture's own
    defs.Set(1, nullptr);
  }
};

// Args: across, down, creatures off the screen.
void ScreenArgs(benchmark::internal::Benchmark* b) {
  for (int extra : {100, 10000}) b->Args({11, 11, extra})->Args({41, 31, extra});
}

void BM_ShowGObjectState(benchmark::State& state) {
  ScreenGame g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int32_t>(state.range(2)));
  if (!g.ready) {
    state.SkipWithError("the screen of creatures could not be made");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    win::headless::LoadScript("key SPACE\n");
    state.ResumeTiming();
    if (g.game.ShowGObjectState(1) != 1) {
      state.SkipWithError("the display failed");
      return;
    }
  }
}
BENCHMARK(BM_ShowGObjectState)->Apply(ScreenArgs)->Unit(benchmark::kMicrosecond);

void BM_FullOverheadRedraw(benchmark::State& state) {
  ScreenGame g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int32_t>(state.range(2)));
  if (!g.ready) {
    state.SkipWithError("the screen of creatures could not be made");
    return;
  }
  for (auto _ : state)
    if (!g.game.RedrawAll()) {
      state.SkipWithError("the redraw failed");
      return;
    }
}
BENCHMARK(BM_FullOverheadRedraw)->Apply(ScreenArgs)->Unit(benchmark::kMicrosecond);

// ---- The inventory list and the statistics pages.

// A game with a main and a full-screen text display and a character
// holding stacks stacks of items 1..stacks, listed in reverse order.
struct ListGame : bench::KeyedText {
  std::unique_ptr<CTextDisplay> fs;
  std::unique_ptr<CGame> game;
  CVPList* defs = nullptr;

  explicit ListGame(int32_t stacks) : KeyedText(480, 8, true) {
    fs = std::make_unique<CTextDisplay>();
    fs->SetWindow(gMainWindow, 0, 0);
    fs->SetSize(80, 30);
    fs->InitBuffer(100);
    fs->SetDefaultFont(1, nullptr);
    fs->SetAutoPause(0);
    game = std::make_unique<CGame>();
    game->MainTextDisplay = td.get();
    game->FSTextDisplay = fs.get();
    game->GameInPlay = 1;
    game->DisplayOn = 0;
    defs = new CVPList;
    defs->Init(stacks);
    static const char* const kNames[] = {"Arrow", "Bread", "Torch", "Iron Key", "Gold Coin", "Leather Armor"};
    static const uint8_t kTypes[] = {0, 2, 11, 4, 1, 7};
    for (int32_t id = 1; id <= stacks; ++id) {
      auto* def = new CGItemDef;
      SetOwnedString(&def->Name, kNames[id % 6]);
      def->DefID = static_cast<uint16_t>(id);
      def->IType = kTypes[id % 6];
      def->IFlags = CGItemDef::kGettable;
      def->Tile = 6;
      defs->Set(id, def);
    }
    game->ItemDefs = defs;
    auto* pc = new CPCObject;
    pc->Init();
    if (pc->Creature && pc->Creature->Def) SetOwnedString(&pc->Creature->Def->Name, "Aldric");
    pc->Inventory->ItemDefs = defs;
    pc->Inventory->Items = new CVPList;
    pc->Inventory->Items->Init(stacks);
    for (int32_t id = 1; id <= stacks; ++id)
      pc->Inventory->GetOrCreate(static_cast<uint16_t>(id), static_cast<uint16_t>(id))->Quantity = 3;
    game->ActivePC = pc;
    auto* order = new CWORDList;
    order->values = new uint16_t[static_cast<size_t>(stacks)];
    order->count = static_cast<int16_t>(stacks);
    for (int32_t k = 0; k < stacks; ++k) order->values[k] = static_cast<uint16_t>(stacks - k);
    game->InvOrderList = order;
    ClearPrintedLines();
  }
  ~ListGame() {
    game.reset();
    ClearPrintedLines();
  }
};

void BM_InventoryListCmd(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  ListGame g(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(InventoryListCmd(g.game.get()));
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InventoryListCmd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A character of twelve stacks, so that the page's lists fill a few rows.
constexpr int32_t kPageStacks = 12;

void BM_StatsPage(benchmark::State& state) {
  ListGame g(kPageStacks);
  g.game->StatsLayout = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    win::headless::LoadScript("key SPACE\n");
    state.ResumeTiming();
    if (Stats(g.game.get()) != 1) {
      state.SkipWithError("the page failed");
      return;
    }
  }
}
BENCHMARK(BM_StatsPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The full-screen display redrawing the text the page left on it.
void BM_FullScreenRedraw(benchmark::State& state) {
  ListGame g(kPageStacks);
  g.game->StatsLayout = static_cast<uint8_t>(state.range(0));
  win::headless::LoadScript("key SPACE\n");
  if (Stats(g.game.get()) != 1) {
    state.SkipWithError("the page failed");
    return;
  }
  for (auto _ : state) g.fs->Redraw();
}
BENCHMARK(BM_FullScreenRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs = {
      {"BM_LoadKeymap/10000", "BM_DataFileReaderPass/10000", "at most 1.5x"},
      {"BM_LoadKeymap/10000", "BM_LoadKeymap/1000", "linear: 1x per definition", 10000, 1000},
  };
  for (const char* screen : {"/11/11/", "/41/31/"}) {
    for (const char* extra : {"100", "10000"})
      pairs.push_back({std::string("BM_ShowGObjectState") + screen + extra,
                       std::string("BM_FullOverheadRedraw") + screen + extra, "at most 4x"});
    pairs.push_back({std::string("BM_ShowGObjectState") + screen + "10000",
                     std::string("BM_ShowGObjectState") + screen + "100", "flat: about 1x"});
  }
  pairs.push_back({"BM_InventoryListCmd/10000", "BM_InventoryListCmd/1000", "linear: 1x per stack", 10000, 1000});
  pairs.push_back({"BM_StatsPage/0", "BM_FullScreenRedraw/0", "at most 2x"});
  pairs.push_back({"BM_StatsPage/1", "BM_FullScreenRedraw/1", "at most 2x"});
  return bench::RunWithRatios(argc, argv, pairs);
}
