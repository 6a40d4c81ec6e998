// Games with more countries with centres than one screen holds below the table: the rows come a
// page at a time (lines 11 to 22), and when the cash lines do not fit below the last row they
// replace the table, followed by a list of the orders as they will be settled. Nothing is ever
// written on the help line or below it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "orders/order_dialogue.h"
#include "orders/order_test_game.h"
#include "state/cp437.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

std::string Repeat(const std::string& keys, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

void ExpectBottomUntouched() {
  EXPECT_EQ(TrimmedLine(23), kHelp);
  EXPECT_EQ(TrimmedLine(24), "");
  EXPECT_EQ(TrimmedLine(25), "");
}

// Eleven times "1" and Enter leave the dialogue asking for the order of Land 12 with no key left.
// That raises RunEnd, which RunDialogue turns into false, and the screen can be read as it stood
// at that moment.
TEST(LargeGame, FirstPageHoldsTwelveRows) {
  StartTestConsole("j" + Repeat("1\r", 11));
  SetUpGame(NumberedCountries(20), 100000);
  ASSERT_FALSE(RunDialogue());  // waiting in the field of Land 12
  std::vector<std::string> expected;
  for (int n = 1; n <= 11; ++n) expected.push_back(NumberedRow(n, "+1"));
  expected.push_back(NumberedRow(12, ""));
  EXPECT_EQ(Lines(11, 22), expected);
  ExpectBottomUntouched();
  EXPECT_EQ(screen.x, 72);
  EXPECT_EQ(screen.y, 22);
}

// Twelve orders complete the first page and seven more lead to the field of Land 20, the eighth
// row of the second page. Different order values, +1 and +2, make a row left over from the first
// page recognisable.
TEST(LargeGame, SecondPageReplacesTheRows) {
  StartTestConsole("j" + Repeat("1\r", 12) + Repeat("2\r", 7));
  SetUpGame(NumberedCountries(20), 100000);
  ASSERT_FALSE(RunDialogue());  // waiting in the field of Land 20
  std::vector<std::string> expected;
  for (int n = 13; n <= 19; ++n) expected.push_back(NumberedRow(n, "+2"));
  expected.push_back(NumberedRow(20, ""));
  expected.resize(12);  // the rest of the first page's rows is gone
  EXPECT_EQ(Lines(11, 22), expected);
  EXPECT_EQ(TrimmedLine(10),
            " ----                  ---------         ---   ----   -----  --------");
  ExpectBottomUntouched();
  EXPECT_EQ(screen.y, 18);
}

// The orders 100, 200 up to 2000 add up to 21000 units, which cost 21000.00 Kj against 1000.00 Kj
// of cash. The factor is 1000 / 21000 = 0.04762, and each order loses its fraction: 100 becomes 4
// and 2000 becomes 95. The cut orders come to 990 units, which leaves 10.00 Kj.
TEST(LargeGame, TwentyCountriesWithShortage) {
  std::string keys = "j";
  for (int i = 1; i <= 20; ++i) keys += std::to_string(100 * i) + "\r";
  StartTestConsole(keys + "j");
  SetUpGame(NumberedCountries(20), 100000);
  ASSERT_TRUE(RunDialogue());
  const std::vector<std::string> expected = {
      " Bargeld =  1000.00",
      "",
      std::string(" Nicht genug Bargeld vorhanden - Einkäufe werden gekürzt (Faktor: 0.04762)"_cp),
      "",
      " Bargeld =    10.00",
      "",
      " Land 1                 +4 Land 2                 +9 Land 3                +14",
      " Land 4                +19 Land 5                +23 Land 6                +28",
      " Land 7                +33 Land 8                +38 Land 9                +42",
      " Land 10               +47 Land 11               +52 Land 12               +57",
      " Land 13               +61 Land 14               +66 Land 15               +71",
      " Land 16               +76 Land 17               +80 Land 18               +85",
      " Land 19               +90 Land 20               +95",
      "",
      kConfirm,
      "",
  };
  EXPECT_EQ(Lines(7, 22), expected);
  ExpectBottomUntouched();
  const Player& player = PlayerAt(1);
  EXPECT_TRUE(player.purchasesReduced);
  EXPECT_EQ(player.orders[20], 95);
  // The settlement uses the cut order, not the typed one: 200 held plus 95 bought.
  EXPECT_EQ(player.holdings[20], 295);
  EXPECT_EQ(player.cash, 1000);
}

// Without orders each country sells its whole holding, since even the largest, 200, is below the
// limit of 500 for one sale. The 2100 units at 1.00 Kj raise the cash from 1000.00 to 3100.00 Kj.
TEST(LargeGame, TwentyCountriesWithoutOrders) {
  StartTestConsole("nj");
  SetUpGame(NumberedCountries(20), 100000);
  ASSERT_TRUE(RunDialogue());
  const std::vector<std::string> expected = {
      "",
      " Bargeld =  3100.00",
      "",
      " Land 1                -10 Land 2                -20 Land 3                -30",
      " Land 4                -40 Land 5                -50 Land 6                -60",
      " Land 7                -70 Land 8                -80 Land 9                -90",
      " Land 10              -100 Land 11              -110 Land 12              -120",
      " Land 13              -130 Land 14              -140 Land 15              -150",
      " Land 16              -160 Land 17              -170 Land 18              -180",
      " Land 19              -190 Land 20              -200",
      "",
      kConfirm,
      "",
      "",
  };
  EXPECT_EQ(Lines(9, 22), expected);
  ExpectBottomUntouched();
  EXPECT_EQ(PlayerAt(1).holdings[20], 0);
  EXPECT_EQ(PlayerAt(1).cash, 310000);
}

TEST(LargeGame, EightCountriesFitBelowTheTableWithoutShortage) {
  StartTestConsole("j" + Repeat("1\r", 8) + "j");
  SetUpGame(NumberedCountries(8), 100000);
  ASSERT_TRUE(RunDialogue());
  std::vector<std::string> expected;
  for (int n = 1; n <= 8; ++n) expected.push_back(NumberedRow(n, "+1"));
  for (const std::string& line :
       {std::string(), std::string(" Bargeld =   992.00"), std::string(), kConfirm}) {
    expected.push_back(line);
  }
  EXPECT_EQ(Lines(11, 22), expected);
  ExpectBottomUntouched();
}

// The shortage line needs one line more than eight rows leave free, so the same table now gives
// way to the list. The cash of 5.00 Kj against a cost of 8.00 Kj gives the factor 0.625, and every
// single unit is cut to 0, so nothing is spent.
TEST(LargeGame, EightCountriesWithShortageUseTheList) {
  StartTestConsole("j" + Repeat("1\r", 8) + "j");
  SetUpGame(NumberedCountries(8), 500);
  ASSERT_TRUE(RunDialogue());
  const std::vector<std::string> expected = {
      std::string(" Nicht genug Bargeld vorhanden - Einkäufe werden gekürzt (Faktor: 0.62500)"_cp),
      "",
      " Bargeld =     5.00",
      "",
      " Land 1                  0 Land 2                  0 Land 3                  0",
      " Land 4                  0 Land 5                  0 Land 6                  0",
      " Land 7                  0 Land 8                  0",
      "",
      kConfirm,
      "",
      "",
      "",
      "",
      "",
  };
  EXPECT_EQ(Lines(9, 22), expected);
  ExpectBottomUntouched();
}

TEST(LargeGame, NineCountriesUseTheList) {
  StartTestConsole("nj");
  SetUpGame(NumberedCountries(9), 100000);
  ASSERT_TRUE(RunDialogue());
  const std::vector<std::string> expected = {
      "",
      " Bargeld =  1450.00",
      "",
      " Land 1                -10 Land 2                -20 Land 3                -30",
      " Land 4                -40 Land 5                -50 Land 6                -60",
      " Land 7                -70 Land 8                -80 Land 9                -90",
      "",
      kConfirm,
  };
  EXPECT_EQ(Lines(9, 16), expected);
  ExpectBottomUntouched();
}

// The row is cut to 71 columns, which drops the figures behind the currency but keeps the order
// field in column 72.
TEST(LargeGame, OverlongNameNeverWrapsItsRow) {
  // A row that reached column 80 would push every later row below its order field.
  std::vector<TestCountry> countries = NumberedCountries(2);
  countries[0].name = std::string(60, 'N');
  StartTestConsole("j1\r2\rj");
  SetUpGame(countries, 100000);
  ASSERT_TRUE(RunDialogue());
  // ScreenLine is used here because the blanks before the field count: one blank, 60 letters and
  // ten columns of currency and padding make 71.
  EXPECT_EQ(ScreenLine(11).substr(0, 71), " " + std::string(60, 'N') + " [W1]     ");
  EXPECT_EQ(TrimmedLine(12), NumberedRow(2, "+2"));
  EXPECT_EQ(ScreenCell(80, 11).ch, ' ');
  EXPECT_EQ(PlayerAt(1).orders[1], 1);
  EXPECT_EQ(PlayerAt(1).orders[2], 2);
}

}  // namespace
