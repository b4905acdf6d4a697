// Timers of a window, local time, the back end's clock and sleeping.
#pragma once

#include <cstdint>

#include "platform/win_window.h"

namespace win {

// ---- timers ----------------------------------------------------------------
bool SetTimer(HWND hwnd, uintptr_t id, uint32_t milliseconds);
bool KillTimer(HWND hwnd, uintptr_t id);

// ---- time ------------------------------------------------------------------
struct LocalTime {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
void GetLocalTime(LocalTime* time);
uint32_t GetTickCount();  // milliseconds since start, virtual when headless
void Sleep(uint32_t milliseconds);

}  // namespace win
