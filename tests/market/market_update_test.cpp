#include "market/market_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "market/market_test_support.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "support/console_fixture.h"

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

TEST(NetDemand, SumsEveryPlayersOrderForEveryCountry) {
  StartTestConsole();
  game.numPlayers = 3;
  game.numCountries = 2;
  SetCountry(1, 80, 4);
  SetCountry(2, 0, 0);  // out of the game: its demand is still computed
  const int32_t orders[3][2] = {{100, -7}, {-30, 0}, {5, 12}};
  for (int p = 1; p <= 3; ++p) {
    for (int c = 1; c <= 2; ++c) OrderOf(p, c) = orders[p - 1][c - 1];
  }
  CountryAt(1).netDemand = 999;
  ComputeNetDemand();
  EXPECT_EQ(CountryAt(1).netDemand, 75);
  EXPECT_EQ(CountryAt(2).netDemand, 5);
}

TEST(NetDemand, BeyondTheInt32RangeStopsTheRun) {
  StartTestConsole();
  game.numPlayers = 2;
  game.numCountries = 1;
  SetCountry(1, 80, 4, "Italien");
  OrderOf(1, 1) = kMax32;
  OrderOf(2, 1) = 1;
  ExpectErrorStop(ComputeNetDemand, "Veränderung von Land 1 (Italien)"_cp);
}

TEST(MoveRates, NetDemandDivUnitsPerTickNeverBelowOne) {
  struct Case {
    int32_t rate;
    int32_t netDemand;
    int16_t unitsPerTick;
    int32_t moved;
  };
  const Case cases[] = {
      {80, 250, 100, 82},        {80, -250, 100, 78},  // -2.5 truncates toward zero
      {80, 99, 100, 80},         {80, -99, 100, 80},  {3, -1000, 100, 1},  // 3 - 10 floored to 1
      {1, -100, 100, 1},         {0, 5000, 100, 0},                        // out of the market
      {0, -5000, 100, 0},        {80, 250, -100, 78},  // a negative setting reverses the direction
      {5, kMin32, 1, 1},                               // far below 1, still floored, no wrap
      {kMax32, 99, 100, kMax32},
  };
  for (const Case& c : cases) {
    StartTestConsole();
    game.numCountries = 1;
    game.unitsPerTick = c.unitsPerTick;
    SetCountry(1, c.rate, 4).netDemand = c.netDemand;
    MoveRates();
    EXPECT_EQ(CountryAt(1).rate, c.moved)
        << c.rate << " with " << c.netDemand << " / " << c.unitsPerTick;
  }
}

TEST(MoveRates, RateBeyondTheInt32RangeStopsTheRun) {
  StartTestConsole();
  game.numCountries = 1;
  game.unitsPerTick = 1;
  SetCountry(1, kMax32 - 10, 4, "Türkei"_cp).netDemand = 11;
  ExpectErrorStop(MoveRates, "Kurs von Land 1 (Türkei)"_cp);

  // -2147483648 div -1 does not fit 32 bits either.
  StartTestConsole();
  game.numCountries = 1;
  game.unitsPerTick = -1;
  SetCountry(1, 1, 4).netDemand = kMin32;
  ExpectErrorStop(MoveRates, "Kurs von Land 1");
}

TEST(MoveRates, UnitsPerTickZeroStopsOnlyWhenARateMoves) {
  StartTestConsole();
  game.numCountries = 2;
  game.unitsPerTick = 0;
  SetCountry(1, 0, 0).netDemand = 300;
  SetCountry(2, 0, 0).netDemand = -300;
  MoveRates();  // no running rate: nothing is divided
  EXPECT_EQ(CountryAt(1).rate, 0);

  CountryAt(2).rate = 50;
  ExpectErrorStop(MoveRates, "pro Kursschwankung ist 0");
}

// 100 / 3 rounded to a 40-bit significand, found with integers only: the quotient lies in
// [32, 64), so the significand is round(100 * 2^34 / 3) and the value that times 2^-34.
long double HundredThirdsIn40Bits() {
  const int64_t scaled = int64_t{100} << 34;
  int64_t significand = scaled / 3;
  if (2 * (scaled % 3) >= 3) ++significand;
  EXPECT_GE(significand, int64_t{1} << 39);
  EXPECT_LT(significand, int64_t{1} << 40);
  return std::ldexp(static_cast<long double>(significand), -34);
}

TEST(CostPerSP, RateByCentresStoredIn40Bits) {
  StartTestConsole();
  game.numCountries = 2;
  SetCountry(1, 201, 8);
  SetCountry(2, 100, 3);
  ComputeCostPerSP();
  EXPECT_EQ(CountryAt(1).costPerSP.value, 25.125L);
  EXPECT_EQ(CountryAt(2).costPerSP.value, HundredThirdsIn40Bits());
  EXPECT_NE(CountryAt(2).costPerSP.value, 100.0L / 3.0L);  // not the extended quotient
  EXPECT_EQ(game.cheapestCostPerSP.value, 25.125L);
}

TEST(CostPerSP, CheapestAmongCountriesWithCentres) {
  StartTestConsole();
  game.numCountries = 4;
  SetCountry(1, 90, 3);                                 // 30
  SetCountry(2, 100, 4);                                // 25
  SetCountry(3, 50, 2);                                 // 25, equal: keeps the value of country 2
  SetCountry(4, 10, 0).costPerSP = Real48::From(7.5L);  // out: skipped, keeps its old value
  ComputeCostPerSP();
  EXPECT_EQ(game.cheapestCostPerSP.value, 25.0L);
  EXPECT_EQ(CountryAt(3).costPerSP.value, 25.0L);
  EXPECT_EQ(CountryAt(4).costPerSP.value, 7.5L);
}

TEST(CostPerSP, WithoutCentresTheCheapestIsTheLargestInt32) {
  StartTestConsole();
  game.numCountries = 2;
  SetCountry(1, 80, 0).costPerSP = Real48::From(20.0L);
  SetCountry(2, 0, 0).costPerSP = Real48::From(3.0L);
  game.cheapestCostPerSP = Real48::From(3.0L);  // from an earlier computation
  ComputeCostPerSP();
  EXPECT_EQ(game.cheapestCostPerSP.value, 2147483647.0L);
  EXPECT_EQ(CountryAt(1).costPerSP.value, 20.0L);
  EXPECT_EQ(CountryAt(2).costPerSP.value, 3.0L);

  StartTestConsole();  // no countries at all
  ComputeCostPerSP();
  EXPECT_EQ(game.cheapestCostPerSP.value, 2147483647.0L);
}

TEST(UpdateMarket, DemandThenRatesThenCostPerSP) {
  StartTestConsole();
  game.numPlayers = 2;
  game.numCountries = 2;
  game.unitsPerTick = 100;
  SetCountry(1, 80, 4);
  SetCountry(2, 60, 0);  // lost its last centre this turn: the rate still moves once
  OrderOf(1, 1) = 150;
  OrderOf(2, 1) = 50;
  OrderOf(1, 2) = -120;
  UpdateMarket();
  EXPECT_EQ(CountryAt(1).netDemand, 200);
  EXPECT_EQ(CountryAt(1).rate, 82);
  EXPECT_EQ(CountryAt(1).costPerSP.value, 20.5L);  // from the moved rate
  EXPECT_EQ(CountryAt(2).rate, 59);
  EXPECT_EQ(game.cheapestCostPerSP.value, 20.5L);
}

}  // namespace
