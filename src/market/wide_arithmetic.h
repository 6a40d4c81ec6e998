#pragma once
// The market's sums and products are formed wider than the 32-bit fields they end in, so that a
// result which does not fit its field stops the run instead of wrapping into a wrong value.

#include <cstdint>
#include <string>
#include <string_view>

// a + b; a sum beyond the 64-bit range stops the run like a 32-bit overflow of `what`.
int64_t AddWide(int64_t a, int64_t b, std::string_view what);

// x rounded to the nearest integer, a tie going to the even neighbour; a result outside the
// signed 32-bit range stops the run, naming `what`.
int32_t RoundToInt32(long double x, std::string_view what);

// "<what> von Spieler <p>", the name of a player's value in an overflow message.
std::string OfPlayer(std::string_view what, int p);

// "<what> von Land <c> (<name>)", the name of a country's value in an overflow message.
std::string OfCountry(std::string_view what, int c);
