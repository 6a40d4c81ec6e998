#pragma once
// Small games for the order tests: player 1 and the countries given, every one with the rate
// and cost per SP as the valuation would leave them at the start of the turn; and the player's
// dialogue run on them and its screen read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "orders/order_dialogue.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/real48.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

inline const std::string kHelp(
    " Sondertasten: \"*\"=max. Verkauf, \"/\"=\"-499\", <Esc> löscht Eingabezeile"_cp);
inline const std::string kConfirm(" Alles okay ? (j/n) :");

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

// The table row of "Land n" of NumberedCountries (its currency from column 24, its centres up
// to column 44), up to what its order field shows.
inline std::string NumberedRow(int n, const std::string& field) {
  const std::string currency = "[W" + std::to_string(n) + "]";
  char row[128];
  std::snprintf(row, sizeof(row), " %-22s%-17s   1   1.00    1.00  (%6d): %s",
                ("Land " + std::to_string(n)).c_str(), currency.c_str(), 10 * n, field.c_str());
  std::string text(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Screen lines from..to, without trailing blanks.
inline std::vector<std::string> Lines(int from, int to) {
  std::vector<std::string> lines;
  for (int y = from; y <= to; ++y) lines.push_back(TrimmedLine(y));
  return lines;
}

// Runs player 1's dialogue; false when the keys ran out first (the screen then shows the state
// at that key).
inline bool RunDialogue() {
  try {
    RunPlayerOrderDialogue(1);
    return true;
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
    return false;
  }
}
