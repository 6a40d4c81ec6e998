/*
 * Checks the largest holding per country and the closing step of a turn on small global game
 * states. Each case starts from a fresh console and state, calls one step and compares the fields
 * that must change, often beside others that must not. FinishTurn is followed through both its
 * jobs: clearing countries without centres, and moving season and year on within 16 bits.
 */
#include "market/housekeeping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "market/market_test_support.h"
#include "state/game_state.h"
#include "support/console_fixture.h"

namespace {

TEST(LargestHolding, LargestAmongAllPlayersAtLeastZero) {
  struct Case {
    std::vector<int32_t> holdings;
    int32_t largest;
  };
  // The maximum starts from 0, so no players or only negative holdings give 0.
  const std::vector<Case> cases = {
      {{3, 9, 9, -2}, 9}, {{0, -5}, 0}, {{}, 0}, {{-1}, 0}, {{7}, 7}, {{1, 2147483647}, 2147483647},
  };
  for (const Case& c : cases) {
    StartTestConsole();
    game.numCountries = 2;
    SetCountry(1, 0, 0);  // with or without centres alike
    SetCountry(2, 10, 2);
    // A stale value above most expected results: with {7} it must fall to 7, so it may not serve
    // as the starting maximum.
    CountryAt(1).largestHolding = 55;
    game.numPlayers = static_cast<int16_t>(c.holdings.size());
    for (std::size_t i = 0; i < c.holdings.size(); ++i) {
      HoldingOf(static_cast<int>(i) + 1, 1) = c.holdings[i];
      // Larger than most holdings in country 1, so mixing up the two countries would show.
      HoldingOf(static_cast<int>(i) + 1, 2) = 1000;
    }
    ComputeLargestHoldings();
    EXPECT_EQ(CountryAt(1).largestHolding, c.largest);
    EXPECT_EQ(CountryAt(2).largestHolding, c.holdings.empty() ? 0 : 1000);
  }
}

TEST(FinishTurn, CountriesWithoutCentresLoseRateAndHoldings) {
  StartTestConsole();
  game.seasonsPerYear = 2;
  game.currentSeason = 1;
  game.currentYear = 7;
  game.numPlayers = 2;
  game.numCountries = 3;
  SetCountry(1, 80, 4);
  SetCountry(2, 55, 0).netDemand = -40;  // lost its last centre this turn
  SetCountry(3, 0, 0);                   // out before: cleared again without effect
  for (int p = 1; p <= 2; ++p) {
    // Each holding is distinct, player 2 having 23 of country 3, so clearing the wrong entry is
    // noticed.
    for (int c = 1; c <= 3; ++c) HoldingOf(p, c) = 10 * p + c;
  }
  PlayerAt(1).cash = 500;
  FinishTurn();
  EXPECT_EQ(CountryAt(1).rate, 80);
  EXPECT_EQ(CountryAt(2).rate, 0);
  EXPECT_EQ(CountryAt(3).rate, 0);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(HoldingOf(p, 1), 10 * p + 1);
    EXPECT_EQ(HoldingOf(p, 2), 0);
    EXPECT_EQ(HoldingOf(p, 3), 0);
  }
  EXPECT_EQ(PlayerAt(1).cash, 500);  // nothing is paid out for them
  EXPECT_EQ(CountryAt(2).netDemand, -40);
}

TEST(FinishTurn, SeasonAdvancesAndWrapsIntoTheNextYear) {
  struct Case {
    int16_t seasonsPerYear;
    int16_t season;
    int16_t year;
    int16_t nextSeason;
    int16_t nextYear;
  };
  // The year moves only when the last season ends: 2 of 2 in year 7 becomes season 1 of year 8,
  // while 4 of 5 stays in its year. With one season per year, each turn changes the year.
  const Case cases[] = {
      {2, 2, 7, 1, 8}, {2, 1, 7, 2, 7}, {1, 1, 7, 1, 8}, {5, 4, -1, 5, -1}, {5, 5, -1, 1, 0},
  };
  for (const Case& c : cases) {
    StartTestConsole();
    game.seasonsPerYear = c.seasonsPerYear;
    game.currentSeason = c.season;
    game.currentYear = c.year;
    FinishTurn();
    EXPECT_EQ(game.currentSeason, c.nextSeason) << c.season << "/" << c.year;
    EXPECT_EQ(game.currentYear, c.nextYear) << c.season << "/" << c.year;
  }
}

TEST(FinishTurn, YearPastTheInt16RangeStopsTheRun) {
  StartTestConsole();
  game.seasonsPerYear = 2;
  game.currentSeason = 2;
  // Season 2 of 2 wraps, so the year would become 32768, one more than 16 bits hold.
  game.currentYear = 32767;
  ExpectErrorStop(FinishTurn, "Spieljahr");

  StartTestConsole();
  game.seasonsPerYear = 2;
  // Season 32767 is not taken as the last of 2, so it would be advanced to 32768 instead of
  // wrapping to 1.
  game.currentSeason = 32767;
  ExpectErrorStop(FinishTurn, "Jahreszeit");
}

}  // namespace
