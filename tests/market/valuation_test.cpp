#include "market/valuation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "market/market_test_support.h"
#include "state/game_state.h"
#include "support/console_fixture.h"

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// Player 1 with cash; country 1 running with 3 centres, country 2 out but still held.
void StartValuation(int32_t cash) {
  StartTestConsole();
  game.numPlayers = 1;
  game.numCountries = 2;
  SetCountry(1, 150, 3);
  SetCountry(2, 80, 0);
  PlayerAt(1).cash = cash;
  game.cheapestCostPerSP = Real48::From(50.0L);
}

TEST(MoneyValue, CashPlusHoldingsOfCountriesWithCentres) {
  StartValuation(1000);
  HoldingOf(1, 1) = 10;
  HoldingOf(1, 2) = 50;  // a country without centres is worth nothing
  EXPECT_EQ(MoneyValue(1), 1000 + 10 * 150);

  HoldingOf(1, 1) = 0;
  EXPECT_EQ(MoneyValue(1), 1000);
}

TEST(SpValue, RunningGameCountsHoldingsTimesCentresAndConvertedCash) {
  StartValuation(1000);
  HoldingOf(1, 1) = 10;
  HoldingOf(1, 2) = 500;
  EXPECT_EQ(SpValue(1), 10 * 3 + 20);  // 1000 / 50.0

  HoldingOf(1, 1) = 0;  // held only of a country that is out: the cash alone
  EXPECT_EQ(SpValue(1), 20);
}

TEST(SpValue, CashIsRoundedToNearestTiesToEven) {
  struct Case {
    int32_t cash;
    long double cheapest;
    int32_t sp;
  };
  const Case cases[] = {
      {500, 200.0L, 2},  // 2.5
      {700, 200.0L, 4},  // 3.5
      {300, 200.0L, 2},  // 1.5
      {100, 200.0L, 0},  // 0.5
      {-500, 200.0L, -2},
      {-700, 200.0L, -4},
      {501, 200.0L, 3},                // 2.505
      {1073741823, 2147483647.0L, 0},  // just below one half
      {1073741824, 2147483647.0L, 1},  // just above
      {1000, 25.125L, 40},             // 39.80...
  };
  for (const Case& c : cases) {
    StartValuation(c.cash);
    game.cheapestCostPerSP = Real48::From(c.cheapest);
    EXPECT_EQ(SpValue(1), c.sp) << c.cash << " / " << static_cast<double>(c.cheapest);
  }
}

TEST(SpValue, FinalScoringCountsWholeHundredsOnlyAndNoCash) {
  struct Case {
    int32_t holding;
    int32_t sp;
  };
  const Case cases[] = {{250, 600}, {299, 600}, {99, 0}, {300, 900}, {-250, -600}};
  for (const Case& c : cases) {
    StartValuation(100000);
    game.gameOver = true;
    HoldingOf(1, 1) = c.holding;
    HoldingOf(1, 2) = 1000;
    EXPECT_EQ(SpValue(1), c.sp) << c.holding;
  }
}

TEST(Valuation, ValuesBeyondTheInt32RangeStopTheRun) {
  StartValuation(0);
  HoldingOf(1, 1) = kMax32 / 150 + 1;
  ExpectErrorStop([] { MoneyValue(1); }, "Geldwert von Spieler 1");

  StartValuation(kMax32);  // a sum that a 32-bit addition would wrap
  HoldingOf(1, 1) = 1;
  ExpectErrorStop([] { MoneyValue(1); }, "Geldwert von Spieler 1");

  StartValuation(0);
  HoldingOf(1, 1) = kMax32 / 3 + 1;
  ExpectErrorStop([] { SpValue(1); }, "SP-Wert von Spieler 1");

  StartValuation(kMax32);
  game.cheapestCostPerSP = Real48::From(0.5L);
  ExpectErrorStop([] { SpValue(1); }, "Bargeld in SP von Spieler 1");

  // Three products of two largest 32-bit numbers pass even the 64-bit range.
  StartValuation(0);
  game.numCountries = 3;
  for (int c = 1; c <= 3; ++c) {
    SetCountry(c, kMax32, 1);
    HoldingOf(1, c) = kMax32;
  }
  ExpectErrorStop([] { MoneyValue(1); }, "Geldwert von Spieler 1");
}

TEST(SpValue, CheapestCostOfZeroStopsTheRunInsteadOfDividing) {
  StartValuation(700);
  game.cheapestCostPerSP = Real48::From(0.0L);
  ExpectErrorStop([] { SpValue(1); }, "billigsten Kosten pro SP sind 0");

  game.gameOver = true;  // the final scoring does not convert cash
  HoldingOf(1, 1) = 100;
  EXPECT_EQ(SpValue(1), 300);
}

}  // namespace
