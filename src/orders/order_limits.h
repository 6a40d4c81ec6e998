#pragma once
// The limits of one turn's orders and the fixed places of the order screen.

#include <cstdint>

inline constexpr int32_t kSaleLimit = 500;  // also the automatic sale without orders
inline constexpr int32_t kPurchaseLimit = 1000000;

inline constexpr int kOrderColumn = 72;
inline constexpr int kTableHeaderLine = 9;
inline constexpr int kFirstTableLine = 11;
inline constexpr int kHelpLine = 23;
// Rows, the cash lines and the confirmation all stay above the help line.
inline constexpr int kLastFreeLine = kHelpLine - 1;
inline constexpr int kRowsPerPage = kLastFreeLine - kFirstTableLine + 1;

// The largest sale allowed of a holding: at most kSaleLimit, never more than is held.
int32_t LargestSale(int32_t holding);
