#include "state/real48.h"

#include <cmath>
#include <string>

#include "state/cp437.h"
#include "state/run_end.h"

Real48 Real48::From(long double x, std::string_view what) {
  if (std::isnan(x)) {
    ErrorStop(std::string(" Fehler: ungültiges Rechenergebnis bei "_cp) + std::string(what) + ".");
  }
  const long double magnitude = std::fabs(x);
  if (magnitude < std::ldexp(1.0L, -128)) return Real48{0.0L};
  int exponent = 0;
  const long double fraction = std::frexp(x, &exponent);  // 0.5 <= |fraction| < 1
  // Scaling by a power of two is exact, and roundl rounds halfway cases away from zero.
  const long double significand = std::round(std::ldexp(fraction, 40));
  const long double rounded = std::ldexp(significand, exponent - 40);
  if (std::isinf(rounded) || std::fabs(rounded) >= std::ldexp(1.0L, 127)) {
    ErrorStop(std::string(" Fehler: Zahlenüberlauf bei "_cp) + std::string(what) +
              std::string(": der Wert ist zu groß für eine Real-Zahl."_cp));
  }
  return Real48{rounded};
}
