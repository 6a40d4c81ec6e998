#include "console/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NumberText, Integers) {
  EXPECT_EQ(IntText(123456, 4), "123456");
  EXPECT_EQ(IntText(-7, 4), "  -7");
  EXPECT_EQ(IntText(0, 0), "0");
  EXPECT_EQ(IntText(-25, 8), "     -25");
  EXPECT_EQ(IntText(-2147483648LL, 3), "-2147483648");
}

TEST(NumberText, RealsByTheEighteenDigitRule) {
  struct Case {
    long double value;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.0L / 3.0L, 7, 5, "0.33333"},
      {2.0L / 3.0L, 8, 2, "    0.67"},
      {25.125L, 0, 2, "25.13"},
      {-25.125L, 0, 2, "-25.13"},
      {12.625L, 8, 2, "   12.63"},
      {0.125L, 3, 2, "0.13"},
      {0.0L, 7, 5, "0.00000"},
      {9.999L, 0, 2, "10.00"},
      {0.004L, 0, 2, "0.00"},
      {0.005L, 0, 2, "0.01"},
      {0.0001L, 0, 2, "0.00"},
      {2147483647.0L, 8, 2, "2147483647.00"},
      {1.5L, 0, 0, "2"},
      {123.456L, 10, 1, "     123.5"},
      {1e20L, 0, 2, "100000000000000000000.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RealText(c.value, c.width, c.decimals), c.text)
        << static_cast<double>(c.value) << " " << c.width << ":" << c.decimals;
  }
}

// The texts of reals are kept for values that come again: a kept text must be the one of
// exactly that value, width and decimals, also after many other values and across runs.
TEST(NumberText, KeptRealTextsBelongToTheirValueWidthAndDecimals) {
  EXPECT_EQ(RealText(2.0L / 3.0L, 8, 2), "    0.67");
  EXPECT_EQ(RealText(2.0L / 3.0L, 3, 2), "0.67");
  EXPECT_EQ(RealText(2.0L / 3.0L, 8, 5), " 0.66667");
  EXPECT_EQ(RealText(2.0L / 3.0L + 1e-15L, 8, 5), " 0.66667");
  EXPECT_EQ(RealText(0.665L, 8, 2), "    0.67");
  EXPECT_EQ(RealText(0.664L, 8, 2), "    0.66");
  EXPECT_EQ(RealText(-0.0L, 5, 2), " 0.00");
  EXPECT_EQ(RealText(-1.5L, 5, 1), " -1.5");
  EXPECT_EQ(RealText(1.5L, 5, 1), "  1.5");
  EXPECT_EQ(RealText(-1.5L, 5, 1), " -1.5");
  // More values than are kept at a time, twice over in the other order and another width.
  for (int k = 0; k < 1000; ++k) {
    EXPECT_EQ(RealText(k + 0.25L, 0, 2), std::to_string(k) + ".25") << k;
  }
  for (int k = 999; k >= 0; --k) {
    EXPECT_EQ(RealText(k + 0.25L, 0, 2), std::to_string(k) + ".25") << k;
    const std::string rounded = std::to_string(k) + ".3";  // half-way goes away from zero
    EXPECT_EQ(RealText(k + 0.25L, 9, 1), std::string(9 - rounded.size(), ' ') + rounded) << k;
  }
}

TEST(NumberText, HundredthsAreExact) {
  EXPECT_EQ(HundredthsText(505, 0), "5.05");
  EXPECT_EQ(HundredthsText(5, 0), "0.05");
  EXPECT_EQ(HundredthsText(-250, 0), "-2.50");
  EXPECT_EQ(HundredthsText(-5, 6), " -0.05");
  EXPECT_EQ(HundredthsText(34000, 9), "   340.00");
  EXPECT_EQ(HundredthsText(2147483647, 9), "21474836.47");
  EXPECT_EQ(HundredthsText(-2147483648LL, 0), "-21474836.48");
}

TEST(NumberText, CharactersAndFills) {
  EXPECT_EQ(CharText('x', 3), "  x");
  EXPECT_EQ(CharText('x', 1), "x");
  EXPECT_EQ(CharText('x', 0), "x");
  EXPECT_EQ(Fill(4), "    ");
  EXPECT_EQ(Fill(1), " ");
  EXPECT_EQ(Fill(0), " ");
  EXPECT_EQ(Fill(-3), " ");
}

}  // namespace
