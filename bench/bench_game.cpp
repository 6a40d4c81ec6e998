/*
 * Builds a reproducible game in the global state, with holdings and orders computed from player
 * and country numbers instead of random values. SetUpBenchGame wipes the state and fills it;
 * SetBenchOrders then derives the turn's orders from the holdings, so it has to run second.
 * Players and countries count from 1.
 */
#include "bench_game.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "state/cp437.h"
#include "state/game_state.h"

namespace {

std::string Numbered(const char* prefix, int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", n);
  return std::string(prefix) + digits;
}

}  // namespace

// Gives multiples of 10 from 20 to 410: player 1 in country 1 holds 20 + 10 * 10 = 120.
int32_t BenchHolding(int p, int c) {
  return 20 + ((7 * p + 3 * c) % 40) * 10;
}

// Player 1 sells 5 + 2 = 7 units of country 2, because 1 + 2 divides by 3, and buys 10 + 20 = 30
// of country 1.
int32_t BenchOrder(int p, int c) {
  if ((p + c) % 3 == 0) return -(5 + (p * c) % 15);
  return 10 + (p * 13 + c * 7) % 90;
}

bool BenchWithoutOrders(int p) {
  return p % 7 == 0;
}

void SetUpBenchGame() {
  ResetGameState();
  game.gameFileName = "BENCH";
  game.gameName = "Benchmark-Partie";
  game.variantName = std::string("20 Spieler, 20 Länder"_cp);
  game.gameMasterName = "Bernd Bench";
  game.nextDeadline = "01.01.2025";
  game.currentSeason = 2;
  game.seasonsPerYear = 2;
  SeasonNameAt(1) = std::string("Frühjahr"_cp);
  SeasonNameAt(2) = "Herbst";
  game.currentYear = 1901;
  game.lastYear = 1910;
  game.centreChangeSeason = 2;
  game.totalCentres = 3 * kBenchCountries;
  game.victoryCentres = 0;
  game.unitsPerTick = 100;
  game.numCountries = kBenchCountries;
  for (int c = 1; c <= kBenchCountries; ++c) {
    Country& country = CountryAt(c);
    country.name = Numbered("Land ", c);
    country.currency = Numbered("W\x84hr", c);  // "Währ01", in code page 437
    country.rate = 60 + 13 * c;
    country.centres = 3;
  }
  game.numPlayers = kBenchPlayers;
  for (int p = 1; p <= kBenchPlayers; ++p) {
    Player& player = PlayerAt(p);
    player.pseudonym = Numbered("Spieler ", p);
    player.cash = 200000 + 1000 * p;
    for (int c = 1; c <= kBenchCountries; ++c) {
      player.holdings[static_cast<std::size_t>(c)] = BenchHolding(p, c);
    }
  }
}

void SetBenchOrders() {
  for (int p = 1; p <= kBenchPlayers; ++p) {
    Player& player = PlayerAt(p);
    // Players 7 and 14 sell out completely, since holdings fresh from SetUpBenchGame stay below
    // the cap of 500.
    player.noMovesReceived = BenchWithoutOrders(p);
    for (int c = 1; c <= kBenchCountries; ++c) {
      const auto i = static_cast<std::size_t>(c);
      player.orders[i] =
          player.noMovesReceived ? -std::min(500, player.holdings[i]) : BenchOrder(p, c);
    }
  }
}
