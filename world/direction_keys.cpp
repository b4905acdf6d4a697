// The reading of a direction key: the step it names and its printed word.
#include "world/direction_keys.h"

#include "framework/messages.h"
#include "platform/win.h"

int GetKeyDirection(int32_t* dx, int32_t* dy, uint8_t* cancel, uint32_t key) {
  int32_t x = 0, y = 0;
  uint8_t cancelled = 0;
  switch (key) {
    case win::VK_SPACE:
      PrintMessageNNL("HERE");
      break;
    case win::VK_LEFT:
      PrintMessageNNL("WEST");
      x = -1;
      break;
    case win::VK_UP:
      PrintMessageNNL("NORTH");
      y = -1;
      break;
    case win::VK_RIGHT:
      PrintMessageNNL("EAST");
      x = 1;
      break;
    case win::VK_DOWN:
      PrintMessageNNL("SOUTH");
      y = 1;
      break;
    default:
      PrintMessage("NOTHING!");
      cancelled = 1;
      break;
  }
  if (dx) *dx = x;
  if (dy) *dy = y;
  if (cancel) *cancel = cancelled;
  return 1;
}

int PromptDirection(int32_t* dx, int32_t* dy, uint8_t* cancel, uint8_t hereAllowed) {
  uint32_t key = static_cast<uint32_t>(WaitInputKey());
  if (key == win::VK_SPACE && !hereAllowed) {
    PrintMessage("NOT HERE!");
    if (dx) *dx = 0;
    if (dy) *dy = 0;
    if (cancel) *cancel = 1;
    return 1;
  }
  return GetKeyDirection(dx, dy, cancel, key);
}
