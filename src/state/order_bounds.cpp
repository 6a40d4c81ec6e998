#include "state/order_bounds.h"

#include <algorithm>

int32_t LargestSale(int32_t holding) {
  // A negative holding allows no sale; without the floor its negated limit would be a purchase.
  return std::min(kSaleLimit, std::max(holding, int32_t{0}));
}
