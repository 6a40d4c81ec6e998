/*
 * Computes the largest holding of each currency and closes the turn. FinishTurn changes
 * centre-less countries' holdings and the current season, so whatever needs the old values must
 * run before it.
 */
#include "market/housekeeping.h"

#include <cstdint>

#include "state/game_state.h"
#include "state/run_end.h"

void LargestHoldingOf(int c) {
  Country& country = CountryAt(c);
  int32_t largest = 0;
  for (int p = 1; p <= game.numPlayers; ++p) {
    const int32_t holding = PlayerAt(p).holdings[static_cast<std::size_t>(c)];
    if (holding > largest) largest = holding;
  }
  country.largestHolding = largest;
}

void ComputeLargestHoldings() {
  for (int c = 1; c <= game.numCountries; ++c) LargestHoldingOf(c);
}

void FinishTurn() {
  for (int c = 1; c <= game.numCountries; ++c) {
    Country& country = CountryAt(c);
    if (country.centres != 0) continue;
    // MoveRates skips a rate of 0, so the country's rate stays there.
    country.rate = 0;
    for (int p = 1; p <= game.numPlayers; ++p) {
      PlayerAt(p).holdings[static_cast<std::size_t>(c)] = 0;
    }
  }
  game.currentSeason = CheckedInt16(int32_t{game.currentSeason} + 1, "der Jahreszeit");
  // With 4 seasons, season 4 becomes 5 here and then season 1 of the next year.
  if (game.currentSeason > game.seasonsPerYear) {
    game.currentSeason = 1;
    game.currentYear = CheckedInt16(int32_t{game.currentYear} + 1, "dem Spieljahr");
  }
}
