/*
 * Applies a player's orders to cash and holdings, relying on saleProceeds and purchaseCost from a
 * cash check of these same orders. The orders themselves stay in place, so a second call would
 * apply them again.
 */
#include "orders/settlement.h"

#include <string>

#include "orders/player_tables.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

void SettleOrders(int16_t p) {
  Player& player = PlayerAt(p);
  // Every new value is checked before the first is stored, so a stop leaves the player whole.
  const int32_t cash =
      CheckedInt32(static_cast<int64_t>(player.cash) + player.saleProceeds - player.purchaseCost,
                   "dem Bargeld" + OfPlayer(p));
  // The loop reads the player's holdings but writes to this copy, so an overflow at a later
  // country leaves the earlier ones unchanged.
  auto holdings = player.holdings;
  for (int c = 1; c <= game.numCountries; ++c) {
    const int64_t held = static_cast<int64_t>(HoldingOf(player, c)) + OrderOf(player, c);
    holdings[static_cast<std::size_t>(c)] =
        FitsInt32(held) ? static_cast<int32_t>(held)
                        : CheckedInt32(held, "dem Vorrat" + OfPlayer(p) +
                                                 std::string(" in der Währung von Land "_cp) +
                                                 std::to_string(c));
  }
  player.cash = cash;
  player.holdings = holdings;
}
