/*
 * Works out what one player is worth, in money or in SP, from the holdings, the country table and
 * the cash. Both methods add up in 64 bits and narrow only at the end, so a total that does not
 * fit stops the run under the player's name. Nothing is stored here; the caller keeps the result.
 */
#include "market/valuation.h"

#include <cstdint>

#include "market/wide_arithmetic.h"
#include "state/game_state.h"
#include "state/run_end.h"

int32_t MoneyValue(int p) {
  const Player& player = PlayerAt(p);
  const std::string what = OfPlayer("Geldwert", p);
  int64_t sum = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    if (country.centres == 0) continue;
    const int64_t worth = static_cast<int64_t>(player.holdings[static_cast<std::size_t>(c)]) *
                          static_cast<int64_t>(country.rate);
    sum = AddWide(sum, worth, what);
  }
  sum = AddWide(sum, player.cash, what);
  return CheckedInt32(sum, what);
}

namespace {

int32_t CashInSp(const Player& player, int p) {
  // With cheapest cost 30, cash of 1000 becomes 33. With the 2147483647.0 used when no country has
  // centres, cash of 1000000 becomes 0.
  const long double cheapest = game.cheapestCostPerSP;
  // The game file reader refuses a country with centres and rate 0, the only way to a cheapest
  // cost of 0; the division is guarded all the same.
  if (cheapest == 0.0L) {
    ErrorStop(" Fehler: Die billigsten Kosten pro SP sind 0; das Bargeld von Spieler " +
              std::to_string(p) + " kann nicht in SP umgerechnet werden.");
  }
  return RoundToInt32(static_cast<long double>(player.cash) / cheapest,
                      OfPlayer("Bargeld in SP", p));
}

}  // namespace

int32_t SpValue(int p) {
  const Player& player = PlayerAt(p);
  const std::string what = OfPlayer("SP-Wert", p);
  int64_t sum = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    if (country.centres == 0) continue;
    const int64_t holding = player.holdings[static_cast<std::size_t>(c)];
    // 250 units at 5 centres count 1250 during the game, but 2 x 500 = 1000 once it is over.
    const int64_t worth = game.gameOver ? (holding / 100) * (int64_t{country.centres} * 100)
                                        : holding * int64_t{country.centres};
    sum = AddWide(sum, worth, what);
  }
  if (!game.gameOver) sum = AddWide(sum, CashInSp(player, p), what);
  return CheckedInt32(sum, what);
}
