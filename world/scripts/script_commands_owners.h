// Which of the two game-command executors owns each command code.
#pragma once

#include <array>
#include <cstdint>

#include "world/game.h"

enum class ScriptCommandOwner : uint8_t { kNone, kFirst, kSecond };

// Codes 23 to 98, 109 and 110 are the first executor's; 100 to 108 and 111
// to 185 the second's; the rest (the engine's own 1 to 22, 99) neither's.
inline constexpr std::array<ScriptCommandOwner, kLastScriptCommandCode + 1> kScriptCommandOwners = [] {
  std::array<ScriptCommandOwner, kLastScriptCommandCode + 1> owners{};
  for (int code = 0; code <= kLastScriptCommandCode; ++code) {
    if ((code >= 23 && code <= 98) || code == 109 || code == 110)
      owners[code] = ScriptCommandOwner::kFirst;
    else if (code >= 100)
      owners[code] = ScriptCommandOwner::kSecond;
  }
  return owners;
}();
