// The engine's window-system interface: a window with a message queue, timers,
// caret, clipboard, message box, a software frame with scaled bitmap and
// fixed-pitch text drawing, local time, files and dynamic libraries. Two back
// ends sit behind it: SDL2 (a real window) and headless (a virtual clock and a
// scripted input queue, used by the tests). Each concern has its own header;
// this one gathers them for the code above the platform layer.
#pragma once

#include "platform/win_bitmap.h"
#include "platform/win_draw.h"
#include "platform/win_durable.h"
#include "platform/win_files.h"
#include "platform/win_headless.h"
#include "platform/win_library.h"
#include "platform/win_sound.h"
#include "platform/win_time.h"
#include "platform/win_window.h"
