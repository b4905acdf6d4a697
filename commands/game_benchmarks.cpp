// The game benchmarks of the cheat menu: free moves east, full moves east
// and west, a sound played again and again, and look-ups in the overhead
// tile set, between two readings of the local time.
#include "commands/game_benchmarks.h"

#include <cstdint>

#include "display/tile_set.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

BenchmarkMoveRoutine gFreeMove = nullptr;
BenchmarkMoveRoutine gMove = nullptr;

// A loop stops when the program is asked to quit.
bool Quitting() { return gQuitRequested != 0; }

}  // namespace

void SetBenchmarkMoveRoutines(BenchmarkMoveRoutine freeMove, BenchmarkMoveRoutine move) {
  gFreeMove = freeMove;
  gMove = move;
}

int CGame::GameBenchmarks() {
  PrintMessage("*** Benchmarks ***");
  PrintMessage("1) Multi-freemove (East)");
  PrintMessage("2) Multi-move");
  PrintMessage("3) Sound");
  PrintMessage("4) Tileset access");
  PrintMessageNNL("Choice: ");
  int32_t choice = 0;
  if (!InputInt(&choice) || choice < 1 || choice > 4) return 1;
  char start[64] = "";
  switch (choice) {
    case 1:
    case 2: {
      PrintMessageNNL("Moves? ");
      int32_t moves = 0;
      if (!InputInt(&moves)) return 1;
      AFormatLocalTime(start);
      for (int32_t i = 0; i < moves && !Quitting(); ++i) {
        if (choice == 1) {
          if (gFreeMove) gFreeMove(this, 1, 0, "EAST");
        } else if (gMove) {
          if (i % 2 == 0)
            gMove(this, 1, 0, "EAST");
          else
            gMove(this, -1, 0, "WEST");
        }
      }
      break;
    }
    case 3: {
      PrintMessageNNL("Sound? ");
      uint16_t sound = 0;
      if (!InputWord(&sound)) return 1;
      PrintMessageNNL("Repeat? ");
      int32_t repeat = 0;
      if (!InputInt(&repeat)) return 1;
      AFormatLocalTime(start);
      for (int32_t i = 0; i < repeat && !Quitting(); ++i) PlaySoundEffect(sound, 1);
      break;
    }
    default: {
      PrintMessageNNL("Iterations? ");
      int32_t iterations = 0;
      if (!InputInt(&iterations)) return 1;
      PrintMessageNNL("Tile 1? ");
      uint16_t first = 0;
      if (!InputWord(&first)) return 1;
      if (first == 0) {
        PrintMessage("Invalid tile");
        return 1;
      }
      PrintMessageNNL("Tile 2? ");
      uint16_t second = 0;
      if (!InputWord(&second)) return 1;
      if (second == 0) {
        PrintMessage("Invalid tile");
        return 1;
      }
      AFormatLocalTime(start);
      if (OHTileSet) {
        // The quit is looked at between blocks of look-ups: a look-up is far
        // cheaper than the look at the flag.
        for (int32_t i = 0; i < iterations;) {
          const int32_t block = iterations - i < 4096 ? iterations - i : 4096;
          for (int32_t end = i + block; i < end; ++i) OHTileSet->Get(i % 2 == 0 ? second : first);
          if (Quitting()) break;
        }
      }
      break;
    }
  }
  char end[64] = "";
  AFormatLocalTime(end);
  PrintMessage("Start time: %s", start);
  PrintMessage("End time: %s", end);
  return 1;
}
