#include "orders/cash_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "orders/order_test_game.h"
#include "state/cp437.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

// The order is signed despite the name: above 0 it buys units, below 0 it sells them.
struct Purchase {
  int32_t rate;
  int32_t order;
};

struct CashCase {
  const char* what;
  int32_t cash;
  std::vector<Purchase> orders;  // one country each, from country 1
  std::vector<int32_t> after;    // the orders as the cash check leaves them
  // Cash plus sale proceeds, divided by the cost of all purchases.
  const char* factor;            // as shown in the shortage line; nullptr: no cut
  const char* cashAfter;         // the text after " Bargeld = "
};

const std::vector<CashCase> kCases = {
    {"one purchase: the most units the cash pays",
     100000,
     {{500, 300}},
     {200},
     "0.66667",
     "    0.00"},
    {"two purchases shrink by the same factor",
     100000,
     {{500, 300}, {300, 100}},
     {166, 55},
     "0.55556",
     "    5.00"},
    {"no cash, no sales: every purchase becomes 0",
     0,
     {{500, 10}, {300, 5}},
     {0, 0},
     "0.00000",
     "    0.00"},
    {"no cash, one purchase", 0, {{500, 10}}, {0}, "0.00000", "    0.00"},
    // The smallest purchase there is, between countries without orders: the one purchase.
    {"one purchase of a single unit that the cash cannot pay",
     50,
     {{300, 0}, {100, 1}, {200, 0}},
     {0, 0, 0},
     "0.50000",
     "    0.50"},
    {"cash exactly pays the purchases", 150000, {{500, 300}}, {300}, nullptr, "    0.00"},
    {"sales pay for purchases of the same turn",
     0,
     {{200, -100}, {400, 50}},
     {-100, 50},
     nullptr,
     "    0.00"},
    {"no purchases: cash plus proceeds", 1000, {{200, -3}, {700, 0}}, {-3, 0}, nullptr, "   16.00"},
    {"sales are never cut",
     1000,
     {{200, -5}, {300, 10}, {100, 50}},
     {-5, 2, 12},
     "0.25000",
     "    2.00"},
    {"a rate of 0 costs and brings nothing",
     0,
     {{0, 100}, {0, -20}},
     {100, -20},
     nullptr,
     "    0.00"},
    // A million units at 50.00 Kj cost more than 32 bits hold; the cut still sees the real sum.
    {"a purchase beyond 32 bits, alone", 100000, {{5000, 1000000}}, {20}, "0.00002", "    0.00"},
    {"purchases beyond 32 bits together",
     100000,
     {{5000, 1000000}, {3000, 1000000}},
     {12, 12},
     "0.00001",
     "   40.00"},
    // 700 / 1000 stored with 40 bits lies just below 0.7, so 10 units become 6, not 7.
    {"the product uses the stored factor",
     700,
     {{50, 10}, {50, 10}},
     {6, 6},
     "0.70000",
     "    1.00"},
};

TEST(CashCheck, CostsAndCutsTheOrders) {
  for (const CashCase& c : kCases) {
    SCOPED_TRACE(c.what);
    StartTestConsole();
    std::vector<TestCountry> countries;
    for (const Purchase& o : c.orders) countries.push_back({"X", "Y", 1, o.rate, 1.0L, 1000});
    SetUpGame(countries, c.cash);
    Player& player = PlayerAt(1);
    // Orders are indexed by country number, which starts at 1.
    for (std::size_t i = 0; i < c.orders.size(); ++i) player.orders[i + 1] = c.orders[i].order;
    player.purchasesReduced = true;  // left from a rejected pass
    GotoXY(1, 18);
    CheckCash(1);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(player.orders[i + 1], c.after[i]) << "country " << i + 1;
    }
    // Follows the output downwards. A cut adds one line, so the cash stands in row 20 with a cut
    // and in row 19 without.
    int line = 18;
    EXPECT_EQ(player.purchasesReduced, c.factor != nullptr);
    if (c.factor != nullptr) {
      EXPECT_EQ(
          TrimmedLine(line++),
          std::string(" Nicht genug Bargeld vorhanden - Einkäufe werden gekürzt (Faktor: "_cp) +
              c.factor + ")");
    }
    EXPECT_EQ(TrimmedLine(line++), "");
    EXPECT_EQ(TrimmedLine(line++), std::string(" Bargeld = ") + c.cashAfter);
    EXPECT_EQ(WhereY(), line);
    EXPECT_EQ(WhereX(), 1);
    // What the settlement applies matches the cash shown.
    int64_t sales = 0;
    // Totals are recomputed in 64 bits from the orders after the cut, with sales counted as
    // positive amounts. For the case where sales are never cut this gives 1000 of proceeds and 600
    // + 1200 = 1800 of cost.
    int64_t purchases = 0;
    for (std::size_t i = 0; i < c.orders.size(); ++i) {
      const int64_t value = static_cast<int64_t>(c.orders[i].rate) * c.after[i];
      (value < 0 ? sales : purchases) += value < 0 ? -value : value;
    }
    EXPECT_EQ(player.saleProceeds, sales);
    EXPECT_EQ(player.purchaseCost, purchases);
  }
}

TEST(CashCheck, PurchaseHelpers) {
  StartTestConsole();
  SetUpGame(NumberedCountries(5), 0);
  Player& player = PlayerAt(1);
  EXPECT_EQ(CountPurchases(1), 0);
  EXPECT_EQ(LastPurchase(1), 0);
  player.orders = {0, 3, -2, 0, 7, 0};
  EXPECT_EQ(CountPurchases(1), 2);
  EXPECT_EQ(LastPurchase(1), 4);
  EXPECT_TRUE(CashIsShort(1));  // 2 units sold pay 2.00 Kj of the 10.00 Kj bought
  player.cash = 799;
  EXPECT_TRUE(CashIsShort(1));
  player.cash = 800;
  EXPECT_FALSE(CashIsShort(1));
  EXPECT_EQ(player.orders[1], 3);  // asking changes nothing
  player.orders = {0, 5, -2, 1, 0, 0};
  EXPECT_EQ(LastPurchase(1), 3);  // a single unit is a purchase too
}

// Hands the caught end to the caller, so that several parts of its message can be checked. If
// nothing is thrown, the failure is recorded and an empty end returned. Only lambdas without
// captures convert to this parameter.
RunEnd StopOf(void (*step)()) {
  try {
    step();
  } catch (const RunEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the run went on";
  return {};
}

TEST(CashCheck, SaleProceedsBeyond32BitsStopTheRun) {
  StartTestConsole();
  SetUpGame({{"X", "Y", 1, 5000000, 1.0L, 500}}, 0);
  // 500 units at 5000000 bring 2500000000, more than the 2147483647 that a signed 32-bit number
  // holds.
  PlayerAt(1).orders[1] = -500;
  const RunEnd end = StopOf([] { CheckCash(1); });
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_NE(end.message.find("Verkaufserl"), std::string::npos) << end.message;
  EXPECT_NE(end.message.find("Spieler 1"), std::string::npos) << end.message;
}

TEST(CashCheck, CashPlusProceedsBelowZeroStopsInsteadOfCutting) {
  // With a negative factor the cut would turn the purchase into a sale.
  StartTestConsole();
  SetUpGame({{"X", "Y", 1, 100, 1.0L, 0}}, -100);
  // The purchase costs 500 against -100, a factor of -0.2, which would turn 5 units bought into 1
  // unit sold.
  PlayerAt(1).orders[1] = 5;
  const RunEnd end = StopOf([] { CheckCash(1); });
  EXPECT_EQ(end.exitCode, kExitError);
  // The stop has to come before any order is rewritten.
  EXPECT_EQ(PlayerAt(1).orders[1], 5);
}

}  // namespace
