/*
 * Sets up small games in the global state, runs CheckGameEnd once on each and compares the
 * messages on the test console, the number of bells and game.gameOver. StartGame has to come
 * first, and a case then changes single fields or the cursor before the check. A game can end by
 * victory, by time or by both at once, and each message brings one bell.
 */
#include "market/game_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "market/market_test_support.h"
#include "state/game_state.h"
#include "support/console_fixture.h"

namespace {

// Entry i names country i + 1. StartGame reads one entry for each element of centres, so a case
// can have four countries at most.
const char* const kNames[] = {"Albion", "Burgund", "Castilien", "Dalmatien"};

// Centre season 2 of 2, year 10 of last year 20: no end by time unless a case changes it.
void StartGame(int16_t victoryCentres, int16_t year, const std::vector<int32_t>& centres) {
  StartTestConsole();
  game.seasonsPerYear = 2;
  game.currentSeason = 2;
  game.centreChangeSeason = 2;
  game.currentYear = year;
  game.lastYear = 20;
  game.victoryCentres = victoryCentres;
  game.numCountries = static_cast<int16_t>(centres.size());
  for (std::size_t i = 0; i < centres.size(); ++i) {
    SetCountry(static_cast<int>(i) + 1, 100, centres[i], kNames[i]);
  }
}

// Collects the rows above the cursor, which works because each message leaves the cursor at the
// start of the next row. Without a message the cursor is still in row 1 and the result is empty.
std::vector<std::string> LinesFromTop() {
  std::vector<std::string> lines;
  for (int y = 1; y < WhereY(); ++y) lines.push_back(TrimmedLine(y));
  return lines;
}

TEST(GameEnd, ByVictory) {
  struct Case {
    const char* what;
    int16_t victoryCentres;
    int16_t year;
    std::vector<int32_t> centres;
    std::vector<std::string> lines;
  };
  // A positive victoryCentres is the threshold itself, and 0 switches victory off. A negative one
  // gives a threshold that falls with the years, its magnitude minus the year: -30 in year 13
  // gives 30 - 13 = 17, and -32768 in year -32767 gives 32768 + 32767 = 65535, which needs more
  // than 16 bits.
  const std::vector<Case> cases = {
      {"at least 18", 18, 10, {18, 17}, {" Albion hat die Siegbedingung erreicht!"}},
      {"17 is not 18", 18, 10, {17, 0}, {}},
      {"-30 in year 13 asks for 17",
       -30,
       13,
       {16, 17},
       {" Burgund hat die Siegbedingung erreicht!"}},
      {"-30 in year 14 asks for 16",
       -30,
       14,
       {16, 15},
       {" Albion hat die Siegbedingung erreicht!"}},
      {"every winner in country order",
       18,
       10,
       {3, 20, 0, 18},
       {" Burgund hat die Siegbedingung erreicht!", " Dalmatien hat die Siegbedingung erreicht!"}},
      {"a threshold of 0 or below: every country, those out included",
       -12,
       12,
       {0, 5, 0},
       {" Albion hat die Siegbedingung erreicht!", " Burgund hat die Siegbedingung erreicht!",
        " Castilien hat die Siegbedingung erreicht!"}},
      {"no condition, not even for all centres", 0, 10, {34, 0}, {}},
      // 32768 + 0 centres: a 16-bit threshold would wrap to -32768 and let everyone win.
      {"the threshold is formed without wrapping", -32768, 0, {32767}, {}},
      {"the largest threshold reached",
       -32768,
       -32767,
       {0, 2147483647},
       {" Burgund hat die Siegbedingung erreicht!"}},
  };
  for (const Case& c : cases) {
    StartGame(c.victoryCentres, c.year, c.centres);
    CheckGameEnd();
    EXPECT_EQ(LinesFromTop(), c.lines) << c.what;
    EXPECT_EQ(screen.bells, static_cast<int>(c.lines.size())) << c.what;
    EXPECT_EQ(game.gameOver, !c.lines.empty()) << c.what;
  }
}

TEST(GameEnd, ByTimeOnlyInTheCentreSeasonOfTheLastYear) {
  struct Case {
    int16_t season;
    int16_t year;
    bool ends;
  };
  // Season and year must both match exactly. Year 21 does not end the game, so the year is
  // compared for equality and not for "20 or later".
  const Case cases[] = {{2, 20, true}, {1, 20, false}, {2, 19, false}, {2, 21, false}};
  for (const Case& c : cases) {
    // With victoryCentres 0 nobody can win, so any end seen here comes from time.
    StartGame(0, c.year, {5});
    game.currentSeason = c.season;
    CheckGameEnd();
    EXPECT_EQ(game.gameOver, c.ends) << c.season << "/" << c.year;
    EXPECT_EQ(TrimmedLine(1), c.ends ? " Partie-Ende durch Zeitablauf!" : "");
    EXPECT_EQ(screen.bells, c.ends ? 1 : 0);
  }
}

TEST(GameEnd, TimeAndVictoryTogetherBelowWhatIsOnTheScreen) {
  // Year 20 in season 2 ends the game by time, and with a threshold of 10 countries 1 and 3 win
  // while country 2 with 3 centres does not.
  StartGame(10, 20, {12, 3, 10});
  Write("vorher");
  // The messages must start at the cursor's row and leave the rows above it alone, so nothing may
  // clear the screen first.
  GotoXY(1, 4);
  CheckGameEnd();
  EXPECT_EQ(TrimmedLine(1), "vorher");
  EXPECT_EQ(TrimmedLine(4), " Partie-Ende durch Zeitablauf!");
  EXPECT_EQ(TrimmedLine(5), " Albion hat die Siegbedingung erreicht!");
  EXPECT_EQ(TrimmedLine(6), " Castilien hat die Siegbedingung erreicht!");
  EXPECT_EQ(WhereY(), 7);
  EXPECT_EQ(WhereX(), 1);
  // One bell for the end by time and one for each of the two winners.
  EXPECT_EQ(screen.bells, 3);
  EXPECT_TRUE(game.gameOver);
}

}  // namespace
