/*
 * Holds the run's one game state, resets it with a fresh object and ends the run on a bad index.
 */
#include "state/game_state.h"

#include "state/cp437.h"
#include "state/run_end.h"

GameState game;

void BadIndex(std::string_view table, int index) {
  ErrorStop(std::string(" Interner Fehler: Index "_cp) + std::to_string(index) + " der Tabelle " +
            std::string(table) + std::string(" liegt außerhalb ihrer Grenzen."_cp));
}

void ResetGameState() {
  game = GameState{};
}
