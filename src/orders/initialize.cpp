/*
 * Does nothing when called, so its place among start-up steps is free.
 */
#include "orders/initialize.h"

void InitializeOrders() {}
