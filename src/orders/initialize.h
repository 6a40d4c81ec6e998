#pragma once

// The orders module keeps no state of its own between runs; there is nothing to set up.
void InitializeOrders();
