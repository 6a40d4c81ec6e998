/*
 * Copies a constant table of seven countries and a fixed calendar with its rules into the global
 * game state; players, years and the game's name are left to the dialogue.
 */
#include "newgame/classic_board.h"

#include <array>
#include <string_view>

#include "state/cp437.h"
#include "state/game_state.h"

namespace {

struct Power {
  std::string_view name;
  std::string_view currency;
  int32_t rate;  // 0.01 Kj per unit
  // The seven counts add up to 22, so 12 of the 34 centres in totalCentres start outside these
  // countries.
  int32_t centres;
};

constexpr std::array<Power, 7> kPowers = {{
    {"England", "Pfund", 150, 3},
    {"Frankreich", "Franc", 120, 3},
    {"Deutschland", "Mark", 130, 3},
    {"Italien", "Lira", 90, 3},
    {"Österreich-Ungarn"_cp, "Krone", 100, 3},
    {"Rußland"_cp, "Rubel", 110, 4},
    {"Türkei"_cp, "Piaster", 80, 3},
}};

}  // namespace

void SetUpClassicBoard() {
  game.variantName = "Diplomacy mit Börse"_cp;
  game.currentSeason = 1;
  game.seasonsPerYear = 2;
  SeasonNameAt(1) = "Frühjahr"_cp;
  SeasonNameAt(2) = "Herbst";
  game.centreChangeSeason = 2;
  game.totalCentres = 34;
  game.victoryCentres = 18;
  game.unitsPerTick = 100;
  game.numCountries = static_cast<int16_t>(kPowers.size());
  // The table counts from 0 and countries from 1: kPowers[0], England, becomes country 1.
  for (std::size_t i = 0; i < kPowers.size(); ++i) {
    Country& country = CountryAt(static_cast<int>(i) + 1);
    country.name = kPowers[i].name;
    country.currency = kPowers[i].currency;
    country.rate = kPowers[i].rate;
    country.centres = kPowers[i].centres;
  }
}
