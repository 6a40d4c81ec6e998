#pragma once
// The one global game state of a run. Tables have fixed capacities and are indexed from 1, as
// the game numbers its players, countries and seasons; index 0 of every table is unused.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/cp437.h"
#include "state/real48.h"

inline constexpr int kMaxPlayers = 20;
inline constexpr int kMaxCountries = 20;
inline constexpr int kMaxSeasons = 5;
inline constexpr std::size_t kMaxTextLength = 255;

// A text of at most 255 code page 437 characters, held byte for byte.
using Text = std::string;

struct Player {
  Text pseudonym;
  int32_t cash = 0;                                   // 0.01 Kj
  std::array<int32_t, kMaxCountries + 1> holdings{};  // WE per country
  std::array<int32_t, kMaxCountries + 1> orders{};    // WE: positive buys, negative sells
  int32_t saleProceeds = 0;                           // 0.01 Kj
  int32_t purchaseCost = 0;                           // 0.01 Kj
  bool noMovesReceived = false;                       // NMR
  bool purchasesReduced = false;                      // RED
  Real48 reductionFactor;
  int32_t moneyBefore = 0;  // 0.01 Kj
  int32_t moneyAfter = 0;   // 0.01 Kj
  int32_t moneyRank = 0;
  int32_t spBefore = 0;  // 0.01 SP
  int32_t spAfter = 0;   // 0.01 SP
  int32_t spRank = 0;
};

struct Country {
  Text name;
  Text currency;
  int32_t centres = 0;     // 0: out of the game
  int32_t newCentres = 0;  // typed in this run's redistribution
  int32_t rate = 0;        // 0.01 Kj per WE; 0 for a country that is out
  int32_t netDemand = 0;   // WE
  Real48 costPerSP;        // Kj per SP
  int32_t largestHolding = 0;
};

struct GameState {
  int16_t currentPlayer = 0;
  bool gameOver = false;
  int16_t orderEntryLine = 0;
  Text gameFileName;
  Text gameName;
  Text variantName;
  Text gameMasterName;
  int16_t currentSeason = 0;
  int16_t seasonsPerYear = 0;
  std::array<Text, kMaxSeasons + 1> seasonNames;
  int16_t currentYear = 0;
  int16_t lastYear = 0;
  int16_t centreChangeSeason = 0;
  int16_t totalCentres = 0;
  int16_t victoryCentres = 0;
  int16_t unitsPerTick = 0;
  Text nextDeadline;
  std::array<Player, kMaxPlayers + 1> players;
  int16_t numPlayers = 0;
  std::array<Country, kMaxCountries + 1> countries;
  int16_t numCountries = 0;
  Real48 cheapestCostPerSP;
  std::array<int32_t, kMaxPlayers + 1> moneyOrder{};
  std::array<int32_t, kMaxPlayers + 1> spOrder{};
};

extern GameState game;

// Checked access by the game's own numbers: an index outside 1..capacity stops the run. They
// are inline, as the tables and reports call them for every cell.
[[noreturn]] void BadIndex(std::string_view table, int index);

inline Player& PlayerAt(int p) {
  if (p < 1 || p > kMaxPlayers) BadIndex("Spieler", p);
  return game.players[static_cast<std::size_t>(p)];
}

inline Country& CountryAt(int c) {
  if (c < 1 || c > kMaxCountries) BadIndex("Länder"_cp, c);
  return game.countries[static_cast<std::size_t>(c)];
}

inline Text& SeasonNameAt(int s) {
  if (s < 1 || s > kMaxSeasons) BadIndex("Jahreszeiten", s);
  return game.seasonNames[static_cast<std::size_t>(s)];
}

// Sets every field to zero, as at program start (tests use it between cases).
void ResetGameState();
