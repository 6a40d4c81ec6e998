#pragma once
// Small games for the order tests: player 1 and the countries given, every one with the rate
// and cost per SP as the valuation would leave them at the start of the turn.

#include <cstdint>
#include <string>
#include <vector>

#include "state/game_state.h"
#include "state/real48.h"

struct TestCountry {
  std::string name;
  std::string currency;
  int32_t centres;
  int32_t rate;           // 0.01 Kj per WE
  long double costPerSP;  // Kj per SP
  int32_t holding;        // of player 1
};

inline void SetUpGame(const std::vector<TestCountry>& countries, int32_t cash) {
  game.numPlayers = 1;
  game.numCountries = static_cast<int16_t>(countries.size());
  Player& player = PlayerAt(1);
  player.cash = cash;
  for (std::size_t i = 0; i < countries.size(); ++i) {
    const int c = static_cast<int>(i) + 1;
    Country& country = CountryAt(c);
    country.name = countries[i].name;
    country.currency = countries[i].currency;
    country.centres = countries[i].centres;
    country.rate = countries[i].rate;
    country.costPerSP = Real48::From(countries[i].costPerSP);
    player.holdings[static_cast<std::size_t>(c)] = countries[i].holding;
  }
}

// Countries "Land 1" to "Land n", one centre each, rate 1.00 Kj, holding 10 times the number.
inline std::vector<TestCountry> NumberedCountries(int n) {
  std::vector<TestCountry> countries;
  for (int i = 1; i <= n; ++i) {
    countries.push_back(
        {"Land " + std::to_string(i), "W" + std::to_string(i), 1, 100, 1.0L, 10 * i});
  }
  return countries;
}
