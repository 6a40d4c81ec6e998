#pragma once
// Real48: a binary floating-point number with a 40-bit significand and an 8-bit exponent.
// Computations run in long double (64-bit significand) and are rounded to Real48 only when
// stored: to 40 bits, ties away from zero; magnitudes below 2^-128 become zero; a rounded
// magnitude of 2^127 or more is an overflow and stops the run. Reading one back is exact.

#include <cfloat>
#include <string_view>

static_assert(LDBL_MANT_DIG == 64,
              "torvel computes in the x87 extended type (64-bit significand); this platform's "
              "long double is different and would give different results");

struct Real48 {
  long double value = 0.0L;  // always a value that 40 bits represent exactly

  // Stores x by the rounding rules above; `what` names the field in the overflow message.
  static Real48 From(long double x, std::string_view what = "einer Gleitkommazahl");

  operator long double() const { return value; }
};
