/*
 * Forms the tail of error messages; callers append it directly after a noun.
 */
#include "orders/player_tables.h"

std::string OfPlayer(int p) {
  return " von Spieler " + std::to_string(p);
}
