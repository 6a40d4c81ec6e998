/*
 * Decides after a turn whether the game is over, by time or by centres. Both checks only ever set
 * gameOver, so InitializeGameEnd must have cleared it earlier.
 */
#include "market/game_end.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/primitives.h"
#include "state/cp437.h"
#include "state/game_state.h"

void InitializeGameEnd() {
  game.gameOver = false;
}

namespace {

bool HasReachedVictory(const Country& country) {
  // A negative setting -V asks for V - currentYear centres; formed in 32 bits, where
  // -(-32768) - 32767 and the like cannot wrap.
  const int32_t needed = game.victoryCentres > 0
                             ? int32_t{game.victoryCentres}
                             : -int32_t{game.victoryCentres} - int32_t{game.currentYear};
  return country.centres >= needed;
}

}  // namespace

void CheckGameEnd() {
  if (game.currentSeason == game.centreChangeSeason && game.currentYear == game.lastYear) {
    game.gameOver = true;
    Beep();
    WriteLine(" Partie-Ende durch Zeitablauf!");
  }
  // 0 switches the victory check off; an end by time found above stands.
  if (game.victoryCentres == 0) return;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    // The loop runs on after a hit, so several countries can be announced.
    if (!HasReachedVictory(country)) continue;
    game.gameOver = true;
    Beep();
    WriteLine(" " + country.name + " hat die Siegbedingung erreicht!");
  }
}
