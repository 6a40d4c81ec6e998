#include "market/wide_arithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "console/number_text.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

[[noreturn]] void TooLarge(std::string_view what, std::string_view value) {
  ErrorStop(std::string(" Fehler: Zahlenüberlauf bei "_cp) + std::string(what) + ": " +
            std::string(value) + " passt nicht in 32 Bit.");
}

}  // namespace

int64_t AddWide(int64_t a, int64_t b, std::string_view what) {
  int64_t sum = 0;
  // Twenty products of two 32-bit numbers can leave even the 64-bit range; such a sum is far
  // outside every 32-bit field it could end in.
  if (__builtin_add_overflow(a, b, &sum)) TooLarge(what, "die Summe");
  return sum;
}

int32_t RoundToInt32(long double x, std::string_view what) {
  // Ties to even, spelled out so that it depends on no rounding mode: x - floor(x) is exact.
  // A value with a half in it has at most 63 bits before the point, so its integral part
  // fits 64 bits for the test whether it is odd.
  const long double lower = std::floor(x);
  const long double fraction = x - lower;
  long double rounded = lower;
  if (fraction > 0.5L || (fraction == 0.5L && static_cast<int64_t>(lower) % 2 != 0)) {
    rounded += 1.0L;
  }
  if (std::isnan(rounded)) TooLarge(what, "kein Zahlenwert");
  if (rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max()) {
    TooLarge(what, RealText(rounded, 0, 0));
  }
  return static_cast<int32_t>(rounded);
}

std::string OfPlayer(std::string_view what, int p) {
  return std::string(what) + " von Spieler " + std::to_string(p);
}

std::string OfCountry(std::string_view what, int c) {
  return std::string(what) + " von Land " + std::to_string(c) + " (" + CountryAt(c).name + ")";
}
