/*
 * Calls SettleOrders directly on hand-filled player data, without the dialogue. Sale proceeds and
 * purchase cost are inputs that must be set beforehand, alongside the orders.
 */
#include "orders/settlement.h"

#include <gtest/gtest.h>

#include <string>

#include "orders/order_test_game.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

// The cash becomes 1000 + 2000 - 500 = 2500. Country 4 has an order but lies beyond numCountries,
// so its holding must stay at 99.
TEST(Settlement, CashAndHoldingsChangeOrdersStay) {
  StartTestConsole();
  SetUpGame(NumberedCountries(3), 1000);
  Player& player = PlayerAt(1);
  player.orders[1] = 5;
  player.orders[2] = -20;  // the whole holding
  player.saleProceeds = 2000;
  player.purchaseCost = 500;
  player.holdings[4] = 99;  // beyond the countries in use
  player.orders[4] = 1;
  SettleOrders(1);
  EXPECT_EQ(player.cash, 2500);
  EXPECT_EQ(player.holdings[1], 15);
  EXPECT_EQ(player.holdings[2], 0);
  EXPECT_EQ(player.holdings[3], 30);
  EXPECT_EQ(player.holdings[4], 99);
  EXPECT_EQ(player.orders[1], 5);
  EXPECT_EQ(player.orders[2], -20);
}

// One case that overflows a single value; field is the word the error message must contain.
struct Overflow {
  const char* what;
  int32_t cash;
  int32_t saleProceeds;
  int32_t holding;
  int32_t order;
  const char* field;
};

// The limit is 2147483647: the cash would reach 2147530000, the holding 2147484000.
TEST(Settlement, ValuesBeyond32BitsStopTheRunBeforeAnythingChanges) {
  const Overflow cases[] = {
      {"cash", 2147480000, 50000, 10, -5, "Bargeld"},
      {"holding", 1000, 0, 2147483000, 1000, "Vorrat"},
  };
  for (const Overflow& c : cases) {
    SCOPED_TRACE(c.what);
    StartTestConsole();
    SetUpGame(NumberedCountries(1), c.cash);
    Player& player = PlayerAt(1);
    player.holdings[1] = c.holding;
    player.orders[1] = c.order;
    player.saleProceeds = c.saleProceeds;
    try {
      SettleOrders(1);
      // Reached if no RunEnd was thrown.
      ADD_FAILURE() << "the run went on";
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.exitCode, kExitError);
      EXPECT_NE(end.message.find(c.field), std::string::npos) << end.message;
      EXPECT_NE(end.message.find("Spieler 1"), std::string::npos) << end.message;
    }
    EXPECT_EQ(player.cash, c.cash);
    EXPECT_EQ(player.holdings[1], c.holding);
  }
}

}  // namespace
