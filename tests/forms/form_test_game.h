#pragma once
// A small game for the form tests: turn 1905-2 (Herbst), four countries of which Deutschland is
// out, three players, and a fixed secret.

#include <string>

#include "forms/kennung.h"
#include "state/cp437.h"
#include "state/game_state.h"

inline FormSecret TestSecret(unsigned char first = 1) {
  FormSecret secret;
  for (std::size_t i = 0; i < secret.key.size(); ++i) {
    secret.key[i] = static_cast<unsigned char>(first + i);
  }
  return secret;
}

inline void SetCountry(int c, std::string_view name, std::string_view currency, int32_t rate,
                       int32_t centres) {
  Country& country = CountryAt(c);
  country.name = std::string(name);
  country.currency = std::string(currency);
  country.rate = rate;
  country.centres = centres;
}

inline void StartFormTestGame() {
  ResetGameState();
  game.gameName = "Beispiel";
  game.seasonsPerYear = 2;
  SeasonNameAt(1) = std::string("Frühjahr"_cp);
  SeasonNameAt(2) = "Herbst";
  game.currentYear = 1905;
  game.currentSeason = 2;
  game.numCountries = 4;
  SetCountry(1, "England", "Pfund", 150, 3);
  SetCountry(2, "Frankreich", "Franc", 120, 3);
  SetCountry(3, "Deutschland", "Mark", 0, 0);
  SetCountry(4, "Italien", "Lira", 90, 2);
  game.numPlayers = 3;
  const char* names[] = {"Ahab", "Bea", "Cora"};
  for (int p = 1; p <= 3; ++p) {
    PlayerAt(p).pseudonym = names[p - 1];
    PlayerAt(p).cash = 44600;
  }
  PlayerAt(3).holdings[1] = 100;
  PlayerAt(3).holdings[2] = 0;
  PlayerAt(3).holdings[4] = 499;
  PlayerAt(1).holdings[1] = 800;
  PlayerAt(1).holdings[4] = 3;
}

// The form lines of player p for the test game, quoted with `quote` before every line.
inline std::vector<std::string> QuotedForm(const std::vector<std::string>& utf8Lines,
                                           const std::string& quote) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8Lines) lines.push_back(quote + line);
  return lines;
}
