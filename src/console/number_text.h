#pragma once
// Number texts, the same on the console and in every file.

#include <cstdint>
#include <string>

// Decimal, a minus sign directly before the first digit, right-aligned in width columns; a
// longer number is written whole. Width 0 means no leading blanks.
std::string IntText(int64_t value, int width = 0);

// Fixed point with exactly `decimals` decimals, right-aligned in width columns. The digits are
// the value's decimal expansion to 18 significant digits, cut after the last decimal and
// rounded up when the first dropped digit is 5 or more (half-way goes away from zero).
std::string RealText(long double value, int width, int decimals);

// A value held in whole hundredths, as a real with two decimals; exact: 505 gives 5.05.
std::string HundredthsText(int64_t hundredths, int width);

// The character c preceded by width - 1 blanks; alone for a width of 1 or less.
std::string CharText(char c, int width);

// n blanks, but always at least one: the fill of the reports and screens.
std::string Fill(int n);
