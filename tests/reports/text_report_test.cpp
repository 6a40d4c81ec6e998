/*
 * Checks the plain-text report, whose columns are aligned with blanks, against whole files and
 * against single lines. A test puts the global game state in place through a setup function,
 * changes the fields it is about and then calls TextReportText or TextHeaderLine. Line indexes
 * depend on the number of players: the player lines begin at 5, four market rows with separators
 * follow, and the two rankings stand side by side in shared lines. The report ends with an empty
 * line.
 */
#include "reports/text_report.h"

#include <gtest/gtest.h>

#include <climits>

#include "report_states.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(TextReport, ExampleTurnByteForByte) {
  SetUpExampleTurn();
  EXPECT_EQ(TextReportText(), DataFile("example.AUS"));
}

// Covers both sides of zero and both ends of the 32-bit range.
TEST(TextReport, OrderSignChar) {
  EXPECT_EQ(OrderSignChar(1), '+');
  EXPECT_EQ(OrderSignChar(INT32_MAX), '+');
  EXPECT_EQ(OrderSignChar(0), ' ');
  EXPECT_EQ(OrderSignChar(-1), '-');
  EXPECT_EQ(OrderSignChar(INT32_MIN), '-');
}

// The left side gets half of the pad, rounded down, and the right side the rest, but neither gets
// less than one blank. Pad 21 gives 10 and 11, pad 3 gives 1 and 2, and pad 1 would give 0 and 1,
// so the left side is raised to 1. From pad 2 downwards, negative values included, the result
// stays 1 and 1.
TEST(TextReport, HeaderCentresTheGameMasterByPad) {
  struct Case {
    const char* gameName;  // season "Herbst", master "Hugo", deadline "12.04.2003": pad 29 - len
    int left;
    int right;
  };
  const Case cases[] = {
      {"Beispiel", 10, 11},                      // pad 21: the odd blank goes to the right
      {"Kriegszug", 10, 10},                     // pad 20
      {"Ein recht langer Partiename", 1, 1},     // pad 2
      {"Ein recht langer Partiename.", 1, 1},    // pad 1
      {"Ein recht langer Partiename..", 1, 1},   // pad 0
      {"Ein ziemlich langer Partiename", 1, 1},  // pad -1
      {"Ein Partiename weit jenseits aller Breiten", 1, 1},  // pad -13
      {"Mittellange Partie namens!", 1, 2},                  // pad 3
      {"Mittellange Partie", 5, 6},                          // pad 11
  };
  for (const Case& c : cases) {
    SetUpExampleTurn();
    game.gameName = c.gameName;
    EXPECT_EQ(TextHeaderLine(), std::string(c.gameName) + "  Herbst  1905" + Blanks(c.left) +
                                    "Hugo" + Blanks(c.right) + " ZAT: 12.04.2003")
        << c.gameName;
  }
}

// The pad is 49 minus the lengths of the game name, season, master and deadline. With "So" and
// "Hugo" it is 49 - 2 - 4 = 43, split into 21 and 22. The year is left out of the sum, so a year
// with more digits makes the line longer.
TEST(TextReport, HeaderPadCountsEveryTextButNotTheYear) {
  SetUpExampleTurn();
  game.currentYear = 7;
  game.gameName = "";
  game.gameMasterName = "";
  game.nextDeadline = "";
  SeasonNameAt(2) = "";
  // pad 49: 24 blanks left of the empty name, 25 right of it.
  EXPECT_EQ(TextHeaderLine(), "    7" + Blanks(24) + Blanks(25) + " ZAT: ");
  game.gameMasterName = "Hugo";
  SeasonNameAt(2) = "So";  // pad 43
  EXPECT_EQ(TextHeaderLine(), "  So  7" + Blanks(21) + "Hugo" + Blanks(22) + " ZAT: ");
}

// The ranking lines of a game of n players in which the places before the turn are given.
std::vector<std::string> TableLines(int players, const std::vector<int>& oldPlaces) {
  SetUpPlainGame(players, 1);
  for (int p = 1; p <= players; ++p) {
    // oldPlaces counts from 0 and needs an entry for every player.
    PlayerAt(p).moneyRank = oldPlaces[static_cast<std::size_t>(p - 1)];
    PlayerAt(p).spRank = oldPlaces[static_cast<std::size_t>(p - 1)];
  }
  const std::vector<std::string> lines = ReportLines(TextReportText());
  // The ranking lines are the last ones before the closing empty line, so both ends of the range
  // step back over that line.
  return std::vector<std::string>(lines.end() - 1 - players, lines.end() - 1);
}

TEST(TextReport, OldPlacesInOneColumnBelowTenPlayers) {
  const std::vector<std::string> lines = TableLines(9, {1, 3, 2, 4, 5, 6, 7, 9, 8});
  ASSERT_EQ(lines.size(), 9u);
  const std::string gap = Blanks(7);
  // The name is padded to 16 and followed by a blank, then come 11 columns for money or 9 for SP.
  // A money entry is 8 + 17 + 11 + 4 + 12 = 52 wide; with the gap of 7 the SP entry starts at
  // index 59.
  EXPECT_EQ(lines[0], "  1.(=) P1" + Blanks(15) + "       0.00 KJ (+     0.00)" + gap +
                          "  1.(=) P1" + Blanks(15) + "     0.00 SP (+   0.00)");
  EXPECT_EQ(lines[1].substr(0, 10), "  2.(3) P2");
  EXPECT_EQ(lines[2].substr(0, 10), "  3.(2) P3");
  EXPECT_EQ(lines[8].substr(0, 10), "  9.(8) P9");
  // The SP entries begin in column 60.
  EXPECT_EQ(lines[8].substr(59, 10), "  9.(8) P9");
}

// From ten players on the old place takes two columns, also for the places below ten: an unchanged
// place is (==) and an old place 2 is ( 2). The money entry grows to 53, which moves the SP entry
// to index 60.
TEST(TextReport, OldPlacesInTwoColumnsFromTenPlayers) {
  const std::vector<std::string> lines = TableLines(10, {1, 10, 3, 4, 5, 6, 7, 8, 9, 2});
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].substr(0, 11), "  1.(==) P1");
  EXPECT_EQ(lines[1].substr(0, 11), "  2.(10) P2");
  EXPECT_EQ(lines[2].substr(0, 11), "  3.(==) P3");
  EXPECT_EQ(lines[9].substr(0, 12), " 10.( 2) P10");
  // One column wider: the SP entries begin in column 61, under the SP heading.
  EXPECT_EQ(lines[1].substr(60, 11), "  2.(10) P2");
  EXPECT_EQ(lines[9].substr(60, 12), " 10.( 2) P10");
}

TEST(TextReport, FinalSpTableShowsWholeSpWithChangesInHundredths) {
  SetUpPlainGame(3, 1);
  game.gameOver = true;
  // The changes are taken from the exact values, not from the whole SP shown: 1099 - 777 = 322
  // gives 3.22, while 1099 itself is shown as 10.
  const int32_t spBefore[] = {1234, 777, -40};
  const int32_t spAfter[] = {900, 1099, -150};
  for (int p = 1; p <= 3; ++p) {
    PlayerAt(p).spBefore = spBefore[p - 1];
    PlayerAt(p).spAfter = spAfter[p - 1];
  }
  const std::vector<std::string> lines = ReportLines(TextReportText());
  ASSERT_EQ(lines.size(), 24u);
  // The 47 blanks between the headings are the same as in the report without players, so the
  // headings do not move with the number of players.
  EXPECT_EQ(lines[18], " Geldtabelle:" + Blanks(47) + std::string(" Endgültige SP-Tabelle:"_cp));
  EXPECT_EQ(lines[19], " ============" + Blanks(47) + " ======================");
  EXPECT_EQ(lines[20].substr(59), "  1.(=) P1" + Blanks(15) + "        9 SP (-   3.34)");
  EXPECT_EQ(lines[21].substr(59), "  2.(=) P2" + Blanks(15) + "       10 SP (+   3.22)");
  // Truncated toward zero: -1.50 SP are -1 whole SP.
  EXPECT_EQ(lines[22].substr(59), "  3.(=) P3" + Blanks(15) + "       -1 SP (-   1.10)");
  EXPECT_EQ(lines[23], "");
}

TEST(TextReport, NoPlayersAndNoCountries) {
  SetUpPlainGame(0, 0);
  // 25 is the width of the columns for name and cash; each country adds 8, which makes 41 for two
  // countries.
  const std::string sep(25, '=');
  const std::string expected = "Plain  Jahr  1" + Blanks(17) + "GM" + Blanks(17) +
                               " ZAT: bald\r\n"
                               "\r\n" +
                               sep + "\r\nPseudonym        Kujambel\r\n" + sep + "\r\n" + sep +
                               "\r\n" + std::string("Veränderung:"_cp) + Blanks(13) + "\r\n" + sep +
                               "\r\nNeue Kurse:" + Blanks(14) + "\r\n" + sep +
                               "\r\nKosten pro SP:" + Blanks(11) + "\r\n" + sep +
                               "\r\nVersorgungszentren:" + Blanks(8) + "\r\n" + sep +
                               "\r\n"
                               "\r\n"
                               " Geldtabelle:" +
                               Blanks(47) + " Hochgerechnete SP-Tabelle:\r\n" +
                               " ============" + Blanks(47) + " ==========================\r\n\r\n";
  EXPECT_EQ(TextReportText(), expected);
}

TEST(TextReport, CountriesWithoutPlayersKeepTheirCells) {
  SetUpPlainGame(0, 2);
  const std::vector<std::string> lines = ReportLines(TextReportText());
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[2], std::string(41, '='));
  EXPECT_EQ(lines[3], "Pseudonym        Kujambel      WE      WE");
  EXPECT_EQ(lines[6], std::string("Veränderung:"_cp) + Blanks(13) + "       0       0");
  EXPECT_EQ(lines[8], "Neue Kurse:" + Blanks(14) + "    1.00    1.00");
  EXPECT_EQ(lines[10], "Kosten pro SP:" + Blanks(11) + "  100.00  100.00");
  // The label and its blanks take 27 columns and the first count 6, so the digit ends in column 33
  // like the numbers of the rows above. Two blanks close the row behind the last count.
  EXPECT_EQ(lines[12], "Versorgungszentren:" + Blanks(8) + "     1       1  ");
}

// The name is padded to 15, then come a blank, cash in 9 columns, a blank and the holding in 7,
// followed by the order sign. Longer values are not cut but push the rest of the line to the
// right, as the 16 and 17 character names and the last digits of "Reich" show. NMR wins when both
// flags are set, and without a flag nothing follows the sign.
TEST(TextReport, PlayerLinesByTheirColumnRules) {
  struct Case {
    const char* pseudonym;
    int32_t cash;
    int32_t holding;
    int32_t order;
    bool nmr;
    bool red;
    const char* line;
  };
  const Case cases[] = {
      {"X", 12345, 0, 0, false, false, "X                  123.45       0 "},
      {"Fuenfzehn Zeich", 5, -3, -500, false, true, "Fuenfzehn Zeich      0.05      -3- RED"},
      {"Sechzehn Zeichen", 0, 7, 1, true, false, "Sechzehn Zeichen      0.00       7+ NMR"},
      {"Siebzehn Zeichen!", 0, 7, 1, true, true, "Siebzehn Zeichen!      0.00       7+ NMR"},
      {"Reich", 100000000, 12345678, 2, false, false, "Reich           1000000.00 12345678+"},
      {"Arm", -250, 0, -1, false, false, "Arm                 -2.50       0-"},
  };
  for (const Case& c : cases) {
    SetUpPlainGame(1, 1);
    Player& player = PlayerAt(1);
    player.pseudonym = c.pseudonym;
    player.cash = c.cash;
    player.holdings[1] = c.holding;
    player.orders[1] = c.order;
    player.noMovesReceived = c.nmr;
    player.purchasesReduced = c.red;
    // The player line comes after the header, an empty line, a separator, the column headings and
    // another separator.
    EXPECT_EQ(ReportLines(TextReportText())[5], c.line) << c.pseudonym;
  }
}

TEST(TextReport, MarketCellsByTheirColumnRules) {
  SetUpPlainGame(1, 1);
  Country& country = CountryAt(1);
  country.rate = 201;
  country.centres = 8;
  country.netDemand = -123456789;
  // A tie that binary fractions hold exactly, so the expected 25.13 shows that a half is rounded
  // up here and not to the even digit.
  country.costPerSP = Real48::From(201.0L / 8.0L);  // 25.125 exactly
  const std::vector<std::string> lines = ReportLines(TextReportText());
  // The net demand has 8 columns and no separating blank of its own, so a value of ten characters
  // begins right behind the label's blanks.
  EXPECT_EQ(lines[7], std::string("Veränderung:"_cp) + Blanks(13) + "-123456789");
  EXPECT_EQ(lines[9], "Neue Kurse:" + Blanks(14) + "    2.01");
  EXPECT_EQ(lines[11], "Kosten pro SP:" + Blanks(11) + "   25.13");
  EXPECT_EQ(lines[13], "Versorgungszentren:" + Blanks(8) + "     8  ");
}

// The names of 17 and 16 characters lie on both sides of the 16 column limit. The first moves its
// own entry one column to the right; the second still fits.
TEST(TextReport, RankingEntriesByTheirColumnRules) {
  SetUpPlainGame(2, 1);
  Player& first = PlayerAt(1);
  first.pseudonym = "Siebzehn Zeichen!";
  first.moneyBefore = 2147483647;
  // The change is -2147483648 - 2147483647 = -4294967295 hundredths. Its sign is printed first and
  // the digits after it, beyond their usual 9 columns.
  first.moneyAfter = -2147483647 - 1;  // the change lies beyond 32 bits and is shown exactly
  first.spBefore = 100;
  first.spAfter = 100;
  Player& second = PlayerAt(2);
  second.pseudonym = "Sechzehn Zeichen";
  second.moneyBefore = 0;
  second.moneyAfter = 123456789;
  second.spBefore = 5;
  second.spAfter = -5;
  const std::vector<std::string> lines = ReportLines(TextReportText());
  EXPECT_EQ(lines[19], "  1.(=) Siebzehn Zeichen! -21474836.48 KJ (-42949672.95)" + Blanks(7) +
                           "  1.(=) Siebzehn Zeichen!      1.00 SP (+   0.00)");
  EXPECT_EQ(lines[20], "  2.(=) Sechzehn Zeichen  1234567.89 KJ (+1234567.89)" + Blanks(7) +
                           "  2.(=) Sechzehn Zeichen     -0.05 SP (-   0.10)");
}

TEST(TextReport, RankingOfAPlayerOutsideTheTableStopsTheRun) {
  SetUpExampleTurn();
  // The second place now names player 0, but players count from 1.
  game.moneyOrder[2] = 0;
  try {
    TextReportText();
    // Reached when the report returns normally, which has to fail the test. An exception of
    // another type is not caught here and fails it too.
    FAIL() << "no error stop";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitError);
  }
}

}  // namespace
