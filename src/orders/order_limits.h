#pragma once
// The limits of one turn's orders and the fixed places of the order screen.

#include <cstdint>

#include "state/order_bounds.h"

inline constexpr int kOrderColumn = 72;
inline constexpr int kTableHeaderLine = 9;
inline constexpr int kFirstTableLine = 11;
inline constexpr int kHelpLine = 23;
// Rows, the cash lines and the confirmation all stay above the help line.
inline constexpr int kLastFreeLine = kHelpLine - 1;
inline constexpr int kRowsPerPage = kLastFreeLine - kFirstTableLine + 1;
