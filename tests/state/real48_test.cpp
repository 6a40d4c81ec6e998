/*
 * Checks Real48::From against exact long double values: rounding to 40 significant bits, tiny
 * magnitudes becoming zero, overflow ending in RunEnd, and a stored value converting back without
 * further loss.
 */
#include "state/real48.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/run_end.h"

namespace {

// Scaling 1 by a power of two is exact, so the expected values bring in no rounding of their own.
long double Pow2(int e) {
  return std::ldexp(1.0L, e);
}

TEST(Real48, RoundsTo40BitSignificandTiesAwayFromZero) {
  struct Case {
    const char* what;
    long double in;
    long double stored;
  };
  // The case just below a tie needs 63 significant bits; with a 53-bit long double it would
  // collapse into the tie and round up.
  const Case cases[] = {
      {"exact small integer", 3.0L, 3.0L},
      {"exact 25.125", 201.0L / 8.0L, 25.125L},
      // 1/3 = 0.666.. * 2^-1; 40 bits: round(2^41 / 3) = 733007751851 (the fraction is .67)
      {"one third", 1.0L / 3.0L, 733007751851.0L * Pow2(-41)},
      // halfway between 1 and the next 40-bit value 1 + 2^-39: away from zero, not to even
      {"tie above one", 1.0L + Pow2(-40), 1.0L + Pow2(-39)},
      {"tie below minus one", -(1.0L + Pow2(-40)), -(1.0L + Pow2(-39))},
      {"just below a tie", 1.0L + Pow2(-40) - Pow2(-62), 1.0L},
      {"smallest magnitude kept", Pow2(-128), Pow2(-128)},
      {"below the range is zero", Pow2(-128) - Pow2(-140), 0.0L},
      {"negative below the range", -Pow2(-130), 0.0L},
      {"largest value", (2.0L - Pow2(-39)) * Pow2(126), (2.0L - Pow2(-39)) * Pow2(126)},
      {"zero", 0.0L, 0.0L},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Real48::From(c.in).value, c.stored) << c.what;
  }
}

TEST(Real48, OverflowStopsTheRun) {
  // The third value is below 2^127, but rounding in steps of 2^-39 carries its significand up to
  // 2, so it overflows too.
  for (long double x : {Pow2(127), -Pow2(127), (2.0L - Pow2(-41)) * Pow2(126), Pow2(200)}) {
    try {
      Real48::From(x, "costPerSP");
      FAIL() << "no error stop for " << static_cast<double>(x);
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.exitCode, kExitError);
      EXPECT_NE(end.message.find("costPerSP"), std::string::npos);
    }
  }
}

TEST(Real48, ReadingBackIsExact) {
  const Real48 r = Real48::From(100.0L / 3.0L);
  const long double back = r;
  // Rounding an already rounded value must change nothing.
  EXPECT_EQ(Real48::From(back).value, r.value);
  EXPECT_NE(back, 100.0L / 3.0L);  // the 40-bit value differs from the extended quotient
}

}  // namespace
