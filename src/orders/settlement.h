#pragma once
// The confirmed orders of one player take effect: cash changes by the sale proceeds minus the
// purchase cost of the last cash check, every holding by its order. Nothing is shown.

#include <cstdint>

void SettleOrders(int16_t p);
