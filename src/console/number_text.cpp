#include "console/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace {

// The blanks go in first and the text after them, so the string is built once.
std::string PadLeft(std::string_view text, int width) {
  const std::size_t blanks = width > 0 && text.size() < static_cast<std::size_t>(width)
                                 ? static_cast<std::size_t>(width) - text.size()
                                 : 0;
  std::string padded;
  padded.reserve(blanks + text.size());
  padded.append(blanks, ' ');
  padded += text;
  return padded;
}

std::string WorkOutRealText(long double value, int width, int decimals) {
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

// The text of a real is worked out through the C library's long double conversion, which costs
// as much as the rest of an order screen's row; the cost per SP of every country stands in a
// row of every order screen and in every report. So the texts are kept: a text depends only on
// the value, the width and the decimals, and a value that compares equal gives the same text
// (a zero shows no sign), so a kept one is never out of date. Values that are not finite are
// not kept (they do not compare equal, and the map needs an order); the map is emptied when
// it grows large, so that many runs in one process stay small.
struct RealKey {
  long double value;
  int width;
  int decimals;
  bool operator<(const RealKey& other) const {
    return std::tie(value, width, decimals) < std::tie(other.value, other.width, other.decimals);
  }
};
constexpr std::size_t kKeptRealTexts = 256;
std::map<RealKey, std::string> keptRealTexts;

}  // namespace

std::string IntText(int64_t value, int width) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return PadLeft(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

std::string RealText(long double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) return WorkOutRealText(value, width, decimals);
  const RealKey key{value, width, decimals};
  if (const auto kept = keptRealTexts.find(key); kept != keptRealTexts.end()) return kept->second;
  if (keptRealTexts.size() >= kKeptRealTexts) keptRealTexts.clear();
  return keptRealTexts.emplace(key, WorkOutRealText(value, width, decimals)).first->second;
}

std::string HundredthsText(int64_t hundredths, int width) {
  const bool negative = hundredths < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  char text[32];
  char* end = text;
  if (negative) *end++ = '-';
  end = std::to_chars(end, std::end(text), magnitude / 100).ptr;
  const uint64_t cents = magnitude % 100;
  *end++ = '.';
  *end++ = static_cast<char>('0' + cents / 10);
  *end++ = static_cast<char>('0' + cents % 10);
  return PadLeft(std::string_view(text, static_cast<std::size_t>(end - text)), width);
}

std::string CharText(char c, int width) {
  std::string text(width > 1 ? static_cast<std::size_t>(width - 1) : 0, ' ');
  text.push_back(c);
  return text;
}

std::string Fill(int n) {
  return CharText(' ', n);
}
