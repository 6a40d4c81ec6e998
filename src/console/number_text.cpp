#include "console/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string PadLeft(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace

std::string IntText(int64_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string RealText(long double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  std::string digits;  // significant digits
  int pointPos = 0;    // digits before the decimal point (may be <= 0 or beyond digits)
  if (magnitude != 0.0L && std::isfinite(magnitude)) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.17Le", magnitude);  // 18 significant digits
    const char* e = buf;
    for (; *e != 'e'; ++e) {
      if (*e >= '0' && *e <= '9') digits.push_back(*e);
    }
    pointPos = static_cast<int>(std::strtol(e + 1, nullptr, 10)) + 1;
  }
  // Keep every digit up to the last decimal; the first dropped one decides the rounding.
  const int kept = pointPos + decimals;  // number of significant digits kept
  std::string fixed;  // the kept digits, from the highest place down to 10^-decimals
  bool roundUp = false;
  if (kept > 0) {
    for (int i = 0; i < kept; ++i) {
      fixed.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                          : '0');
    }
    roundUp =
        kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5';
  } else if (kept == 0) {
    roundUp = !digits.empty() && digits[0] >= '5';
  }
  if (roundUp) {
    int i = static_cast<int>(fixed.size()) - 1;
    for (; i >= 0; --i) {
      if (fixed[static_cast<std::size_t>(i)] == '9') {
        fixed[static_cast<std::size_t>(i)] = '0';
      } else {
        ++fixed[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) fixed.insert(fixed.begin(), '1');  // a carry out of the highest place
  }
  const int total = static_cast<int>(fixed.size());
  if (total < decimals + 1) fixed.insert(0, static_cast<std::size_t>(decimals + 1 - total), '0');
  const std::size_t intLen = fixed.size() - static_cast<std::size_t>(decimals);
  std::string integerPart = fixed.substr(0, intLen);
  const std::string fraction = fixed.substr(intLen);
  // Leading zeros of the integer part go, one zero stays.
  const std::size_t nz = integerPart.find_first_not_of('0');
  integerPart = nz == std::string::npos ? "0" : integerPart.substr(nz);
  std::string text = negative && magnitude != 0.0L ? "-" : "";
  text += integerPart;
  if (decimals > 0) {
    text += '.';
    text += fraction;
  }
  return PadLeft(text, width);
}

std::string HundredthsText(int64_t hundredths, int width) {
  const bool negative = hundredths < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  const uint64_t cents = magnitude % 100;
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return PadLeft(text, width);
}

std::string CharText(char c, int width) {
  std::string text(width > 1 ? static_cast<std::size_t>(width - 1) : 0, ' ');
  text.push_back(c);
  return text;
}

std::string Fill(int n) {
  return CharText(' ', n);
}
