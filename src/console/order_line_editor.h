#pragma once
// The key-by-key editor of one signed order at the cursor. It never holds an order outside
// lowerBound..upperBound: refused keys sound the bell, and so does a digit that would leave the
// bounds, which is dropped. "*" finishes at once with lowerBound (the largest sale), "/" with
// -499.

#include <cstdint>

void EditOrderLine(int32_t& result, int32_t lowerBound, int32_t upperBound);
