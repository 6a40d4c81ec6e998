/*
 * Moves the market by one turn: orders are summed into each country's net demand, the demand moves
 * the rate, and the new rate gives the cost per SP. Each step reads what the previous one stored,
 * so the order in UpdateMarket is fixed.
 */
#include "market/market_update.h"

#include <cstdint>

#include "market/wide_arithmetic.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

void ComputeNetDemand() {
  for (int c = 1; c <= game.numCountries; ++c) {
    // Summed in 64 bits, so only the final sum has to fit 32 bits, not each partial one.
    int64_t sum = 0;
    for (int p = 1; p <= game.numPlayers; ++p) {
      sum += PlayerAt(p).orders[static_cast<std::size_t>(c)];
    }
    CountryAt(c).netDemand = CheckedInt32(sum, OfCountry("Veränderung"_cp, c));
  }
}

void MoveRates() {
  for (int c = 1; c <= game.numCountries; ++c) {
    Country& country = CountryAt(c);
    if (country.rate == 0) continue;
    if (game.unitsPerTick == 0) {
      ErrorStop(
          std::string(" Fehler: Die Anzahl ge- bzw. verkaufter WE pro Kursschwankung ist 0;"
                      " die Kurse können nicht bewegt werden."_cp));
    }
    // Wide, so that -2147483648 div -1 and a fall far below 1 give their true results.
    int64_t moved = static_cast<int64_t>(country.rate) +
                    static_cast<int64_t>(country.netDemand) / game.unitsPerTick;
    // The division drops the remainder towards zero: rate 100, demand -250 and 100 units per tick
    // give 98. The floor of 1 keeps a falling rate from reaching 0, which would exclude it from
    // later moves.
    if (moved < 1) moved = 1;
    country.rate = CheckedInt32(moved, OfCountry("Kurs", c));
  }
}

void ComputeCostPerSP() {
  game.cheapestCostPerSP = Real48::From(kNoCheapestCostPerSP, "den billigsten Kosten pro SP");
  for (int c = 1; c <= game.numCountries; ++c) {
    Country& country = CountryAt(c);
    // Avoids a division by zero; the country's costPerSP keeps its earlier value.
    if (country.centres == 0) continue;
    const long double quotient =
        static_cast<long double>(country.rate) / static_cast<long double>(country.centres);
    country.costPerSP = Real48::From(quotient, OfCountry("Kosten pro SP", c));
    // The stored values are compared: an equal later country leaves the earlier one.
    if (country.costPerSP.value < game.cheapestCostPerSP.value) {
      game.cheapestCostPerSP = country.costPerSP;
    }
  }
}

void UpdateMarket() {
  ComputeNetDemand();
  MoveRates();
  ComputeCostPerSP();
}
