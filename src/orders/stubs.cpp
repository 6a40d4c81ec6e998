/*
 * Supplies an order dialogue that returns at once, asking and settling nothing.
 */
#include "orders/order_dialogue.h"

void RunPlayerOrderDialogue(int16_t) {}
