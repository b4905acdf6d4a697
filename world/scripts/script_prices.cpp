// The prices of the scripts' trade.
#include "world/scripts/script_prices.h"

#include <algorithm>
#include <cstdint>

#include "world/game.h"

// Scales an amount by the store factor: at factor 1.25, 10 becomes 12.5 + 0.5 = 13 as a payment
// and 8 as a receipt.
int64_t ScriptPrice(CGame& game, int64_t amount, bool receipt, uint8_t percent) {
  const double factor = game.GetStorePriceFactor(percent);
  // A factor of zero or less cannot divide, so a receipt takes the upper limit.
  double value = receipt ? (factor > 0.0 ? amount / factor : static_cast<double>(INT32_MAX)) : amount * factor;
  value += 0.5;
  value = std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return static_cast<int64_t>(value);
}
