#include "state/game_state.h"

#include "state/cp437.h"
#include "state/run_end.h"

GameState game;

namespace {
[[noreturn]] void BadIndex(std::string_view table, int index) {
  ErrorStop(std::string(" Interner Fehler: Index "_cp) + std::to_string(index) + " der Tabelle " +
            std::string(table) + std::string(" liegt außerhalb ihrer Grenzen."_cp));
}
}  // namespace

Player& PlayerAt(int p) {
  if (p < 1 || p > kMaxPlayers) BadIndex("Spieler", p);
  return game.players[static_cast<std::size_t>(p)];
}

Country& CountryAt(int c) {
  if (c < 1 || c > kMaxCountries) BadIndex("Länder"_cp, c);
  return game.countries[static_cast<std::size_t>(c)];
}

Text& SeasonNameAt(int s) {
  if (s < 1 || s > kMaxSeasons) BadIndex("Jahreszeiten", s);
  return game.seasonNames[static_cast<std::size_t>(s)];
}

void ResetGameState() {
  game = GameState{};
}
