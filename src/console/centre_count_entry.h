#pragma once
// The key-by-key entry of a number of supply centres at the cursor, from 0 up to totalCentres
// (up to 32767 when the game enforces no total). Refused keys sound the bell, and so does a digit
// that would pass the bound, which is dropped; only Enter after at least one digit ends it. The
// number is then shown right-aligned in 8 columns in the input colours, the cursor behind it.

#include <cstdint>

void EnterCentreCount(int32_t& result);
