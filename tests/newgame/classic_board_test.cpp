// A new game starts on the board of the sample game, with its calendar and rules.

#include "newgame/classic_board.h"

#include <gtest/gtest.h>

#include <string>

#include "gamefile/game_file.h"
#include "state/game_state.h"
#include "support/console_fixture.h"

namespace {

TEST(ClassicBoard, IsTheSampleGamesBoardAndRules) {
  StartTestConsole();
  // Loads the sample into the global game. An error in the list ends the test here, since the
  // comparison below would otherwise run against a state that was not read properly.
  ASSERT_EQ(CheckGameFile(std::string(TORVEL_SOURCE_DIR) + "/sample/BEISPIEL"),
            std::vector<std::string>{});
  // A copy is needed because SetUpClassicBoard writes to the same global that the sample was
  // loaded into.
  const GameState sample = game;
  StartTestConsole();
  SetUpClassicBoard();
  EXPECT_EQ(game.variantName, sample.variantName);
  EXPECT_EQ(game.currentSeason, sample.currentSeason);
  EXPECT_EQ(game.seasonsPerYear, sample.seasonsPerYear);
  // Runs to kMaxSeasons and not to seasonsPerYear, so the names of seasons not in use must agree
  // as well.
  for (int s = 1; s <= kMaxSeasons; ++s) {
    EXPECT_EQ(game.seasonNames[static_cast<std::size_t>(s)],
              sample.seasonNames[static_cast<std::size_t>(s)]);
  }
  EXPECT_EQ(game.centreChangeSeason, sample.centreChangeSeason);
  EXPECT_EQ(game.totalCentres, sample.totalCentres);
  EXPECT_EQ(game.victoryCentres, sample.victoryCentres);
  EXPECT_EQ(game.unitsPerTick, sample.unitsPerTick);
  // Both counts must be right before the loop indexes the two country lists side by side.
  ASSERT_EQ(game.numCountries, 7);
  ASSERT_EQ(game.numCountries, sample.numCountries);
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& ours = CountryAt(c);
    const Country& theirs = sample.countries[static_cast<std::size_t>(c)];
    EXPECT_EQ(ours.name, theirs.name) << c;
    EXPECT_EQ(ours.currency, theirs.currency) << c;
    EXPECT_EQ(ours.rate, theirs.rate) << c;
    EXPECT_EQ(ours.centres, theirs.centres) << c;
  }
  EXPECT_EQ(game.numPlayers, 0);  // the players are the GM's
}

}  // namespace
