#include "state/real48.h"

#include <cmath>
#include <string>

#include "state/cp437.h"
#include "state/run_end.h"

namespace {

constexpr long double kSmallest = 0x1p-128L;  // smaller magnitudes are stored as zero
constexpr long double kTooLarge = 0x1p127L;   // this magnitude and above do not fit

[[noreturn]] void Overflow(std::string_view what) {
  ErrorStop(std::string(" Fehler: Zahlenüberlauf bei "_cp) + std::string(what) +
            std::string(": der Wert ist zu groß für eine Real-Zahl."_cp));
}

}  // namespace

Real48 Real48::From(long double x, std::string_view what) {
  if (std::isnan(x)) {
    ErrorStop(std::string(" Fehler: ungültiges Rechenergebnis bei "_cp) + std::string(what) + ".");
  }
  const long double magnitude = std::fabs(x);
  if (magnitude < kSmallest) return Real48{0.0L};
  if (magnitude >= kTooLarge) Overflow(what);  // rounding never makes a magnitude smaller
  // Halvings and doublings are exact: they bring the magnitude into [2^39, 2^40), where its 40
  // significant bits stand before the point. (frexp and ldexp would do the same, but they bring
  // in the maths library, and loading it costs every start of the program.)
  long double scaled = magnitude;
  long double scale = 1.0L;
  while (scaled >= 0x1p40L) {
    scaled *= 0.5L;
    scale *= 2.0L;
  }
  while (scaled < 0x1p39L) {
    scaled *= 2.0L;
    scale *= 0.5L;
  }
  // Halfway cases go away from zero: a half added below 2^40 is exact, and the cut is trunc.
  const long double rounded = std::trunc(scaled + 0.5L) * scale;
  if (rounded >= kTooLarge) Overflow(what);
  return Real48{std::signbit(x) ? -rounded : rounded};
}
