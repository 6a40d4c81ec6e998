/*
 * Runs the whole order dialogue of one player on scripted keys and compares the resulting screen,
 * line by line, with the expected text. Each test first queues the keys and then sets up the game,
 * because the dialogue reads both as soon as it starts. Afterwards the tests check the global game
 * state, where confirmed orders have changed cash and holdings. Money and rates are kept in units
 * of 0.01 Kj, so 100000 is shown as 1000.00. Keys, rows and countries must match in number: a
 * missing key ends the run early and RunDialogue returns false.
 */
#include "orders/order_dialogue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "orders/order_test_game.h"
#include "state/cp437.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

const std::string kQuestion(" Liegt ein Zug für diesen Spieler vor? (j/n) :"_cp);
const std::string kHeader(
    " Land                  [Währung]         SCs   Kurs   Kj/SP  (Vorrat)"_cp);
const std::string kDashes(" ----                  ---------         ---   ----   -----  --------");

// The factor is passed as text, so a test fixes the five decimals shown as well as the value.
std::string Shortage(const char* factor) {
  return std::string(" Nicht genug Bargeld vorhanden - Einkäufe werden gekürzt (Faktor: "_cp) +
         factor + ")";
}

// The holdings are chosen for the sale keys: none, a few, and more than one sale may take. The
// last row fills the name and currency columns completely, and its cost of 12.34 / 12 must be
// rounded to 1.03.
std::vector<TestCountry> SevenCountries() {
  return {
      {"England", "Pfund", 5, 250, 0.5L, 100},
      {"Frankreich", "Franc", 6, 180, 0.3L, 0},
      {"Deutschland", "Mark", 4, 500, 1.25L, 800},
      {"Italien", "Lira", 3, 75, 0.25L, 37},
      {std::string("Österreich-Ungarn"_cp), "Krone", 5, 120, 0.24L, 5},
      {"Russland", "Rubel", 8, 96, 0.12L, 1200},
      {"Schweizer Eidgenossen", "Franken (Gold)", 12, 1234, 12.34L / 12, 12345},
  };
}

// The pseudonym is longer than the standing line shows, and the amounts are in hundredths: 123456
// appears as 1234.56.
void SetStanding() {
  Player& player = PlayerAt(1);
  player.pseudonym = "Kaiser Wilhelm der Zweite";
  player.spBefore = 123456;
  player.spRank = 3;
  player.moneyBefore = 9876543;
  player.moneyRank = 12;
}

TEST(OrderDialogue, SevenCountriesWithoutShortage) {
  StartTestConsole("j10\r*/*-3\r\r0\r200\rj");
  SetUpGame(SevenCountries(), 100000);
  SetStanding();
  ASSERT_TRUE(RunDialogue());
  const std::vector<std::string> expected = {
      "",
      " Pseudonym: Kaiser Wilhelm           SP:   1234.56 (3.)  Geld:  98765.43 (12.)",
      "",
      kQuestion,
      "",
      "",
      " Bargeld =  1000.00",
      "",
      kHeader,
      kDashes,
      " England               [Pfund]             5   2.50    0.50  (   100): +10",
      " Frankreich            [Franc]             6   1.80    0.30  (     0): 0",
      " Deutschland           [Mark]              4   5.00    1.25  (   800): -499",
      " Italien               [Lira]              3   0.75    0.25  (    37): -37",
      std::string(" Österreich-Ungarn     [Krone]             5   1.20    0.24  (     5): -3"_cp),
      " Russland              [Rubel]             8   0.96    0.12  (  1200): +0",
      " Schweizer Eidgenossen [Franken (Gold)]   12  12.34    1.03  ( 12345): +200",
      "",
      " Bargeld =  1033.35",
      "",
      kConfirm,
      "",
      kHelp,
      "",
      "",
  };
  EXPECT_EQ(Lines(1, 25), expected);
  EXPECT_EQ(WhereY(), 22);
  EXPECT_EQ(screen.bells, 1);  // the Enter on the empty field of Russland
  // Typed orders stand in the input colours, everything else in the normal ones.
  EXPECT_TRUE(CellsHaveAttr(11, 72, 74, kInputAttr));
  EXPECT_TRUE(CellsHaveAttr(11, 1, 71, kNormalAttr));
  EXPECT_TRUE(CellsHaveAttr(11, 75, 80, kNormalAttr));
  EXPECT_TRUE(CellsHaveAttr(17, 72, 75, kInputAttr));
  EXPECT_TRUE(CellsHaveAttr(21, 1, 80, kNormalAttr));

  const Player& player = PlayerAt(1);
  EXPECT_FALSE(player.noMovesReceived);
  EXPECT_FALSE(player.purchasesReduced);
  // Index 0 is unused, so that a country's number is its index; the entries behind country 7 must
  // stay 0.
  EXPECT_EQ(player.orders, (std::array<int32_t, 21>{0, 10, 0, -499, -37, -3, 0, 200}));
  EXPECT_EQ(player.cash, 103335);
  EXPECT_EQ(player.holdings, (std::array<int32_t, 21>{0, 110, 0, 301, 0, 2, 1200, 12545}));
  EXPECT_EQ(game.orderEntryLine, 17);
}

// The purchases cost 25000.00 and 12340.00 Kj, so the factor is 1000 / 37340 = 0.02678. The orders
// shrink to 267 and 26 units, which cost 667.50 and 320.84 Kj and leave 11.66 Kj.
TEST(OrderDialogue, SevenCountriesWithShortage) {
  StartTestConsole("j10000\r0\r0\r0\r0\r0\r1000\rj");
  SetUpGame(SevenCountries(), 100000);
  SetStanding();
  ASSERT_TRUE(RunDialogue());
  // The table keeps the orders as typed; the cut ones are found only in the player's data.
  EXPECT_EQ(TrimmedLine(11),
            " England               [Pfund]             5   2.50    0.50  (   100): +10000");
  EXPECT_EQ(TrimmedLine(17),
            " Schweizer Eidgenossen [Franken (Gold)]   12  12.34    1.03  ( 12345): +1000");
  const std::vector<std::string> expected = {
      Shortage("0.02678"), "", " Bargeld =    11.66", "", kConfirm, kHelp, "", "",
  };
  EXPECT_EQ(Lines(18, 25), expected);
  const Player& player = PlayerAt(1);
  EXPECT_TRUE(player.purchasesReduced);
  EXPECT_EQ(player.orders[1], 267);
  EXPECT_EQ(player.orders[7], 26);
  EXPECT_EQ(player.cash, 1166);
  EXPECT_EQ(player.holdings[1], 367);
  EXPECT_EQ(player.holdings[7], 12371);
}

std::vector<TestCountry> ThreeCountries() {
  return {
      {"England", "Pfund", 5, 250, 0.5L, 800},
      {"Frankreich", "Franc", 6, 180, 0.3L, 37},
      {"Deutschland", "Mark", 4, 500, 1.25L, 0},
  };
}

// The first pass costs 2750.00 Kj and sets purchasesReduced, which the second pass has to clear
// again. Its 100 units at 2.50 Kj leave 750.00 of the original 1000.00 Kj, which shows that the
// rejected orders were not settled.
TEST(OrderDialogue, RejectedPassIsTypedAgainFromAClearedScreen) {
  // The first pass is cut; after "n" nothing of it is shown or kept.
  StartTestConsole(
      "j300\r0\r400\rn"
      "j100\r0\r0\rj");
  SetUpGame(ThreeCountries(), 100000);
  ASSERT_TRUE(RunDialogue());
  const std::vector<std::string> expected = {
      "",
      " Pseudonym:            SP:      0.00 (0.)  Geld:      0.00 (0.)",
      "",
      kQuestion,
      "",
      "",
      " Bargeld =  1000.00",
      "",
      kHeader,
      kDashes,
      " England               [Pfund]             5   2.50    0.50  (   800): +100",
      " Frankreich            [Franc]             6   1.80    0.30  (    37): +0",
      " Deutschland           [Mark]              4   5.00    1.25  (     0): +0",
      "",
      " Bargeld =   750.00",
      "",
      kConfirm,
      "",
      "",
      "",
      "",
      "",
      kHelp,
  };
  EXPECT_EQ(Lines(1, 23), expected);
  const Player& player = PlayerAt(1);
  EXPECT_FALSE(player.purchasesReduced);
  EXPECT_EQ(player.orders[1], 100);
  EXPECT_EQ(player.orders[3], 0);
  EXPECT_EQ(player.cash, 75000);  // settled once, with the second pass
  EXPECT_EQ(player.holdings[1], 900);
  EXPECT_EQ(player.holdings[3], 0);
}

// One automatic sale takes at most 500 units, so England keeps 300 of its 800, while the 37 of
// Frankreich go completely. This limit is one unit above the -499 that the "/" key enters.
TEST(OrderDialogue, WithoutOrdersTheLargestSalesAreFilledIn) {
  StartTestConsole("nj");
  SetUpGame(ThreeCountries(), 100000);
  ASSERT_TRUE(RunDialogue());
  EXPECT_EQ(TrimmedLine(11),
            " England               [Pfund]             5   2.50    0.50  (   800): -500");
  EXPECT_EQ(TrimmedLine(12),
            " Frankreich            [Franc]             6   1.80    0.30  (    37): -37");
  EXPECT_EQ(TrimmedLine(13),
            " Deutschland           [Mark]              4   5.00    1.25  (     0): 0");
  EXPECT_TRUE(CellsHaveAttr(11, 72, 75, kInputAttr));
  EXPECT_TRUE(CellsHaveAttr(12, 72, 74, kInputAttr));
  // An order of 0 that was filled in has no sign and takes one cell; a typed 0 appears as "+0".
  EXPECT_TRUE(CellsHaveAttr(13, 72, 72, kInputAttr));
  EXPECT_TRUE(CellsHaveAttr(13, 73, 80, kNormalAttr));
  // 500 at 2.50 and 37 at 1.80 bring 1316.60 Kj.
  EXPECT_EQ(TrimmedLine(15), " Bargeld =  2316.60");
  EXPECT_EQ(TrimmedLine(17), kConfirm);
  EXPECT_EQ(screen.bells, 0);
  const Player& player = PlayerAt(1);
  EXPECT_TRUE(player.noMovesReceived);
  EXPECT_FALSE(player.purchasesReduced);
  EXPECT_EQ(player.orders[1], -500);
  EXPECT_EQ(player.orders[2], -37);
  EXPECT_EQ(player.orders[3], 0);
  EXPECT_EQ(player.holdings[1], 300);
  EXPECT_EQ(player.holdings[2], 0);
  EXPECT_EQ(player.holdings[3], 0);
  EXPECT_EQ(player.cash, 231660);
}

// Bulgarien has no centres and is skipped, so the three typed orders belong to countries 1, 3 and
// 4. The cash is 100.00 - 1.00 + 6.00 - 1.50 = 103.50 Kj.
TEST(OrderDialogue, CountryWithoutCentresHasNoRowAndOrderZero) {
  StartTestConsole("j1\r-2\r3\rj");
  SetUpGame(
      {
          {"Albanien", "Lek", 2, 100, 0.5L, 0},
          {"Bulgarien", "Lew", 0, 0, 9.99L, 50},
          {"Griechenland", "Drachme", 3, 300, 1.0L, 2},
          {"Serbien", "Dinar", 1, 50, 0.5L, 0},
      },
      10000);
  PlayerAt(1).orders[2] = 77;  // left from an earlier pass
  ASSERT_TRUE(RunDialogue());
  const std::vector<std::string> expected = {
      " Albanien              [Lek]               2   1.00    0.50  (     0): +1",
      " Griechenland          [Drachme]           3   3.00    1.00  (     2): -2",
      " Serbien               [Dinar]             1   0.50    0.50  (     0): +3",
      "",
      " Bargeld =   103.50",
      "",
      kConfirm,
  };
  EXPECT_EQ(Lines(11, 17), expected);
  const Player& player = PlayerAt(1);
  // The old order of 77 must be cleared although the country has no field; otherwise it could
  // still be settled. The holding of 50 stays.
  EXPECT_EQ(player.orders[2], 0);
  EXPECT_EQ(player.holdings[2], 50);
  EXPECT_EQ(player.holdings[3], 0);
  EXPECT_EQ(player.cash, 10350);
}

// With no field to fill, the two keys answer the opening question and the confirmation. The cash
// lines follow directly below the dashes.
TEST(OrderDialogue, NoCountryWithCentres) {
  StartTestConsole("jj");
  SetUpGame({{"Albanien", "Lek", 0, 0, 0.0L, 4}}, 500);
  ASSERT_TRUE(RunDialogue());
  EXPECT_EQ(Lines(10, 15),
            (std::vector<std::string>{kDashes, "", " Bargeld =     5.00", "", kConfirm, ""}));
  EXPECT_EQ(TrimmedLine(23), kHelp);
  EXPECT_EQ(PlayerAt(1).cash, 500);
}

// The name is cut but not padded: the same gap follows a short one, so "SP:" moves to the left.
// Negative money keeps its sign.
TEST(OrderDialogue, StandingLineCutsThePseudonymTo14) {
  StartTestConsole("nj");
  SetUpGame({}, 0);
  Player& player = PlayerAt(1);
  player.pseudonym = "Abcdefghijklmnopqrst";
  player.spBefore = 5;
  player.spRank = 1;
  player.moneyBefore = -250;
  player.moneyRank = 20;
  ASSERT_TRUE(RunDialogue());
  EXPECT_EQ(TrimmedLine(2),
            " Pseudonym: Abcdefghijklmn           SP:      0.05 (1.)  Geld:     -2.50 (20.)");
  player.pseudonym = "Ab";
  // The second run uses up its own keys on the same console, with the standing unchanged except
  // for the name.
  AddTestKeys("nj");
  ASSERT_TRUE(RunDialogue());
  EXPECT_EQ(TrimmedLine(2), " Pseudonym: Ab           SP:      0.05 (1.)  Geld:     -2.50 (20.)");
}

// The key string serves two runs: "nj" for the automatic sale and "j-*j" for the typed one.
TEST(OrderDialogue, NegativeHoldingAllowsNoSale) {
  // Without orders the automatic sale of a negative holding would be a purchase.
  StartTestConsole(
      "nj"
      "j-*j");
  SetUpGame({{"Albanien", "Lek", 2, 100, 0.5L, -5}}, 1000);
  ASSERT_TRUE(RunDialogue());
  // Both order and holding must be unchanged, since the second run starts from the state the first
  // one settled.
  EXPECT_EQ(PlayerAt(1).orders[1], 0);
  EXPECT_EQ(PlayerAt(1).holdings[1], -5);
  EXPECT_EQ(TrimmedLine(11),
            " Albanien              [Lek]               2   1.00    0.50  (    -5): 0");
  // Typed: "-" sounds the bell, "*" writes 0.
  ASSERT_TRUE(RunDialogue());
  EXPECT_EQ(screen.bells, 1);
  EXPECT_EQ(PlayerAt(1).orders[1], 0);
}

}  // namespace
