#pragma once
// A player's per-country tables, indexed by a country number that is checked like the country
// table's own, so a bad count stops the run instead of reaching past the arrays.

#include <cstddef>
#include <cstdint>
#include <string>

#include "state/game_state.h"

inline int32_t& OrderOf(Player& player, int c) {
  CountryAt(c);
  return player.orders[static_cast<std::size_t>(c)];
}

inline int32_t& HoldingOf(Player& player, int c) {
  CountryAt(c);
  return player.holdings[static_cast<std::size_t>(c)];
}

// " von Spieler p", for the messages of an error stop.
std::string OfPlayer(int p);
