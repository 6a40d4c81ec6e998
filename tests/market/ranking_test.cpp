/*
 * Gives players chosen worths, ranks them by money and by SP and checks the resulting orders,
 * ranks and stored values. RankByMoney and RankBySp take a flag: false fills the before-values and
 * the ranks, true fills the after-values and sorts anew but leaves the ranks alone. A before pass
 * therefore has to run ahead of an after pass whose places are to be compared. The order lists
 * hold player numbers by place, while the ranks hold places by player.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "market/market_test_support.h"
#include "market/valuation.h"
#include "state/game_state.h"
#include "support/console_fixture.h"

namespace {

// One running country with rate 1 and one centre and no cash: every player's money value and
// SP value are its holding.
void StartPlayersWorth(const std::vector<int32_t>& values) {
  // Holding times rate 1 gives the money value and holding times one centre the SP value. The
  // cheapest cost must not be 0, because SpValue converts the cash, even when there is none, and
  // stops the run on a zero divisor.
  StartTestConsole();
  game.numCountries = 1;
  SetCountry(1, 1, 1);
  game.cheapestCostPerSP = Real48::From(2147483647.0L);
  game.numPlayers = static_cast<int16_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) HoldingOf(static_cast<int>(i) + 1, 1) = values[i];
}

// Players count from 1, so slot 0 is skipped, and slots behind numPlayers are left out because
// they may hold old entries.
std::vector<int32_t> Order(const std::array<int32_t, kMaxPlayers + 1>& order) {
  return std::vector<int32_t>(order.begin() + 1, order.begin() + 1 + game.numPlayers);
}

// The inverse of the order list: the order {2, 4, 3, 1} gives player 1 rank 4, player 2 rank 1,
// player 3 rank 3 and player 4 rank 2.
std::vector<int32_t> MoneyRanks() {
  std::vector<int32_t> ranks;
  for (int p = 1; p <= game.numPlayers; ++p) ranks.push_back(PlayerAt(p).moneyRank);
  return ranks;
}

std::vector<int32_t> SpRanks() {
  std::vector<int32_t> ranks;
  for (int p = 1; p <= game.numPlayers; ++p) ranks.push_back(PlayerAt(p).spRank);
  return ranks;
}

TEST(Ranking, SelectionSortWithItsOrderOfEqualValues) {
  struct Case {
    const char* what;
    std::vector<int32_t> values;
    std::vector<int32_t> order;
    std::vector<int32_t> ranks;  // of players 1..n
  };
  // The sort is not stable, and its order of equal values is part of what is expected. For {5, 7,
  // 5, 7} it starts from 1 2 3 4, exchanges player 2 with player 1 to get 2 1 3 4, then player 4
  // with player 1 to get 2 4 3 1. The two fives stay as they are, since an equal value causes no
  // exchange. A stable sort would give 2 4 1 3.
  const std::vector<Case> cases = {
      {"player 3 before player 1 though both have 5", {5, 7, 5, 7}, {2, 4, 3, 1}, {4, 1, 3, 2}},
      {"equal values keep player order", {10, 10}, {1, 2}, {1, 2}},
      {"a single player", {42}, {1}, {1}},
      {"the exchange moves player 1 behind player 2", {1, 1, 2}, {3, 2, 1}, {3, 2, 1}},
      {"negative values", {-5, 0, -1}, {2, 3, 1}, {3, 1, 2}},
      {"already in order", {9, 8, 7}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    StartPlayersWorth(c.values);
    game.moneyOrder = {0, 3, 1, 2, 4};  // a previous order is never the start
    RankByMoney(false);
    RankBySp(false);
    EXPECT_EQ(Order(game.moneyOrder), c.order) << c.what;
    EXPECT_EQ(Order(game.spOrder), c.order) << c.what;
    EXPECT_EQ(MoneyRanks(), c.ranks) << c.what;
    EXPECT_EQ(SpRanks(), c.ranks) << c.what;
    for (int p = 1; p <= game.numPlayers; ++p) {
      EXPECT_EQ(PlayerAt(p).moneyBefore, c.values[static_cast<std::size_t>(p - 1)]) << c.what;
      EXPECT_EQ(PlayerAt(p).spBefore, c.values[static_cast<std::size_t>(p - 1)]) << c.what;
    }
  }
}

TEST(Ranking, AfterPassSortsByAfterValuesAndKeepsThePlaces) {
  // The before pass ranks 7, 6, 5 as players 2, 3, 1. With the new holdings the values are 9, 1,
  // 6, so the after pass orders players 1, 3, 2.
  StartPlayersWorth({5, 7, 6});
  RankByMoney(false);
  RankBySp(false);
  HoldingOf(1, 1) = 9;  // player 1 moves up in this turn
  HoldingOf(2, 1) = 1;
  RankByMoney(true);
  RankBySp(true);
  EXPECT_EQ(Order(game.moneyOrder), (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(Order(game.spOrder), (std::vector<int32_t>{1, 3, 2}));
  // Still the places from the before pass, although the order lists have changed.
  EXPECT_EQ(MoneyRanks(), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(SpRanks(), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(PlayerAt(1).moneyBefore, 5);
  EXPECT_EQ(PlayerAt(1).moneyAfter, 9);
  EXPECT_EQ(PlayerAt(2).spBefore, 7);
  EXPECT_EQ(PlayerAt(2).spAfter, 1);
}

TEST(Ranking, MoneyAndSpAreSortedApart) {
  // Player 1 holds cash, player 2 units of a dear country (100 Kj per SP against the cheapest
  // 20 Kj per SP): player 2 leads in money, player 1 in SP.
  StartTestConsole();
  game.numPlayers = 2;
  game.numCountries = 2;
  SetCountry(1, 100, 5);
  SetCountry(2, 100, 1);
  game.cheapestCostPerSP = Real48::From(20.0L);
  // Cash counts in hundredths: 20000 / 20.0 gives an SP value of 1000. Player 2 has 300 * 100 =
  // 30000 in money but only 300 * 1 centre = 300 in SP.
  PlayerAt(1).cash = 20000;  // 200.00 Kj, 10.00 SP
  HoldingOf(2, 2) = 300;     // 300.00 Kj, 3.00 SP
  RankByMoney(false);
  RankBySp(false);
  EXPECT_EQ(Order(game.moneyOrder), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Order(game.spOrder), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(MoneyRanks(), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(SpRanks(), (std::vector<int32_t>{1, 2}));

  // Final scoring counts whole hundreds of units, so the 300 units of player 2 still give 300,
  // while player 1 falls from 1000 to 0.
  game.gameOver = true;  // the final scoring drops the cash
  RankByMoney(true);
  RankBySp(true);
  EXPECT_EQ(PlayerAt(1).spAfter, 0);
  EXPECT_EQ(PlayerAt(2).spAfter, 300);
  EXPECT_EQ(PlayerAt(1).spBefore, 1000);  // the before-values of the run stay
  EXPECT_EQ(Order(game.spOrder), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(SpRanks(), (std::vector<int32_t>{1, 2}));
}

TEST(Ranking, NoPlayersLeavesEverythingAlone) {
  StartPlayersWorth({});
  // A mark in the first place: with no players the sort must not write even there.
  game.moneyOrder = {0, 7};
  RankByMoney(false);
  RankBySp(true);
  EXPECT_EQ(game.moneyOrder[1], 7);
}

}  // namespace
