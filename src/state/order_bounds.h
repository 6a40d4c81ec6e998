#pragma once
// The bounds of one turn's order of one currency, the same wherever an order comes from: the
// order screen and a player's filled-in form.

#include <cstdint>

inline constexpr int32_t kSaleLimit = 500;  // also the automatic sale without orders
inline constexpr int32_t kPurchaseLimit = 1000000;
// The ready-made sale of the order screen's "/" key, allowed only where that much may be sold.
inline constexpr int32_t kSlashSale = -499;

// The largest sale allowed of a holding: at most kSaleLimit, never more than is held.
int32_t LargestSale(int32_t holding);
