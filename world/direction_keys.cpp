// The prompt for a direction key (the key itself is read by GetKeyDirection).
#include "world/direction_keys.h"

#include "framework/text/messages.h"
#include "platform/win.h"
#include "world/rules.h"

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
