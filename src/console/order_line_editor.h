#pragma once
// The key-by-key editor of one signed order at the cursor. It never holds an order outside
// lowerBound..upperBound. A refused key, and a digit dropped because it would leave the bounds,
// sound the bell and put a short reason on line 24, the order screen's free line, which stays
// until the next key that is taken. "*" finishes at once with lowerBound (the largest sale),
// "/" with -499. After a "-" refused on the empty line, digits are refused until "+" or Esc:
// a sale that cannot be made never turns into a purchase.

#include <cstdint>

void EditOrderLine(int32_t& result, int32_t lowerBound, int32_t upperBound);
