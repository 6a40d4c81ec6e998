#pragma once
// A compact list of one player's orders, for games whose table leaves no room for the cash
// lines below it.

#include <cstdint>

// From the cursor: the name and order of every country with centres, three to a line, in
// country order; purchases with "+". Seven lines at most for 20 countries.
void WriteOrderSummary(int16_t p);
