// CGameUIControl: the five flags through which the running game asks the shell
// to change mode, refit the party roster or open the end menu.
#pragma once

#include <cstdint>

// UI modes: which handler the message routine hands a message to.
enum : uint8_t {
  kUIModeNone = 0,
  kUIModeStartMenu = 1,
  kUIModeOverhead = 2,
  kUIModeFirstPerson = 3,
  kUIModeViewMap = 4,
  kUIModeImage = 5,  // a picture over the map area: a script's image or the launch into space
};

struct CGameUIControl {
  uint8_t UIMode = kUIModeNone;
  uint8_t UpdatePending = 0;  // the game has asked for the work of the two flags below
  uint8_t GameEnded = 0;      // open the end menu
  uint8_t EndMenuSave = 1;    // the end menu offers "S: Save game"
  uint8_t RosterRefresh = 0;  // refit and redraw the party roster
};
