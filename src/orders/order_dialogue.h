#pragma once
#include <cstdint>

// The whole order dialogue of player p, ending with the settlement of the confirmed orders.
void RunPlayerOrderDialogue(int16_t p);
