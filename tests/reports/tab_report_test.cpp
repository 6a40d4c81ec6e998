/*
 * Checks the tab-separated report by setting the global game state, calling TabReportText and
 * comparing the result as a whole or line by line. Fields must be changed after the setup
 * function, which resets them, and before the text is built. The line indexes used here follow
 * from the layout: a header, one line per player, four further lines, a blank line, then two
 * tables with a heading and one line per player each.
 */
#include "reports/tab_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report_states.h"
#include "reports/html_report.h"
#include "reports/text_report.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

TEST(TabReport, LastTurnOfSmallGameByteForByte) {
  SetUpLastTurnOfSmallGame();
  EXPECT_EQ(TabReportText(), DataFile("KLEIN.TAB"));
}

// Blanks inside the text go as well as those around it, so a text of nothing but blanks becomes
// empty.
TEST(TabReport, StripBlanks) {
  EXPECT_EQ(StripBlanks("   12.50"), "12.50");
  EXPECT_EQ(StripBlanks("12.50"), "12.50");
  EXPECT_EQ(StripBlanks("    "), "");
  EXPECT_EQ(StripBlanks(""), "");
  EXPECT_EQ(StripBlanks(" a b  c "), "abc");
  EXPECT_EQ(StripBlanks("\t-1\t"), "\t-1\t");  // only blanks go
}

// The four lines before the blank one stay in place, empty, when there are no countries, so the
// tables start at a position that depends on the number of players alone.
TEST(TabReport, RunningGameWithoutPlayersOrCountries) {
  SetUpPlainGame(0, 0);
  EXPECT_EQ(TabReportText(),
            "Pseudonym\tKujambel\t\r\n"
            "\r\n\r\n\r\n\r\n"
            "\r\n"
            "Geldtabelle:\r\n"
            "Hochgerechnete SP-Tabelle:\r\n");
}

// A count below zero in the game file is an empty table; the reports make room for their lines
// from the counts, so every report must come out as it does for empty tables.
TEST(TabReport, CountsBelowZeroGiveEveryReportItsEmptyTables) {
  SetUpPlainGame(0, 0);
  const std::string text = TextReportText();
  const std::string tab = TabReportText();
  const std::string page = HtmlReportText();
  // -32768 is the lowest value a 16-bit count can hold. The expected texts are built before the
  // loop, and nothing but the two counts changes, so a difference can come from them alone.
  for (const int16_t count : {int16_t{-1}, int16_t{-32768}}) {
    game.numPlayers = count;
    game.numCountries = count;
    EXPECT_EQ(TextReportText(), text) << count;
    EXPECT_EQ(TabReportText(), tab) << count;
    EXPECT_EQ(HtmlReportText(), page) << count;
  }
}

TEST(TabReport, HeaderHasAnEmptyFieldOverTheFlags) {
  SetUpPlainGame(0, 2);
  CountryAt(1).currency = "Franc";
  CountryAt(2).currency = "Lira";
  EXPECT_EQ(ReportLines(TabReportText())[0], "Pseudonym\tKujambel\tFranc\tLira\t");
}

// Cash keeps a width of nine with leading blanks and grows beyond it when needed, as in
// 1234567.89. The holding has no padding and is followed directly by the sign of the order, a
// blank for 0. The last field is a single blank when neither flag is set, and NMR wins over RED
// when both are.
TEST(TabReport, PlayerLinesByTheirFieldRules) {
  struct Case {
    int32_t cash;
    int32_t holding;
    int32_t order;
    bool nmr;
    bool red;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, 0, false, false, "P1\t     0.00\t0 \t "},
      {123456789, 1200, 300, false, true, "P1\t1234567.89\t1200+\tRED"},
      {-250, -7, -1, true, true, "P1\t    -2.50\t-7-\tNMR"},
      {12345, 5, 0, true, false, "P1\t   123.45\t5 \tNMR"},
  };
  for (const Case& c : cases) {
    SetUpPlainGame(1, 1);
    Player& player = PlayerAt(1);
    player.cash = c.cash;
    player.holdings[1] = c.holding;
    player.orders[1] = c.order;
    player.noMovesReceived = c.nmr;
    player.purchasesReduced = c.red;
    EXPECT_EQ(ReportLines(TabReportText())[1], c.line) << c.line;
  }
}

TEST(TabReport, RunningRankingsInHundredths) {
  SetUpPlainGame(2, 1);
  Player& first = PlayerAt(1);
  first.moneyBefore = 253140;
  first.moneyAfter = 253140;
  first.spBefore = 105;
  first.spAfter = 4150;
  Player& second = PlayerAt(2);
  // The old place is shown when it differs from the new one: player 2 stands second and was first,
  // hence (1). Player 1 keeps place 1 and gets (=).
  second.moneyRank = 1;
  second.moneyBefore = 5;
  // The lowest 32-bit value. The change is -2147483648 - 5 = -2147483653 hundredths, which needs
  // more than 32 bits.
  second.moneyAfter = -2147483647 - 1;
  second.spRank = 1;
  second.spBefore = 50;
  second.spAfter = 0;
  const std::vector<std::string> lines = ReportLines(TabReportText());
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "Geldtabelle:");
  EXPECT_EQ(lines[9], "\t1.\t(=)\tP1\t2531.40 KJ\t(+0.00)");
  EXPECT_EQ(lines[10], "\t2.\t(1)\tP2\t-21474836.48 KJ\t(-21474836.53)");
  EXPECT_EQ(lines[11], "Hochgerechnete SP-Tabelle:");
  EXPECT_EQ(lines[12], "\t1.\t(=)\tP1\t41.50 SP\t(+40.45)");
  EXPECT_EQ(lines[13], "\t2.\t(1)\tP2\t0.00 SP\t(-0.50)");
}

// The result loses its decimals, 4100 becoming 41, while the change keeps them: 4100 - 4199 = -99
// is shown as -0.99.
TEST(TabReport, FinalSpTableShowsWholeSp) {
  SetUpPlainGame(1, 1);
  game.gameOver = true;
  PlayerAt(1).spBefore = 4199;
  PlayerAt(1).spAfter = 4100;
  const std::vector<std::string> lines = ReportLines(TabReportText());
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], "Endgültige SP-Tabelle:"_cp);
  // The u umlaut is a single code page 437 byte at index 4, not a UTF-8 pair.
  EXPECT_EQ(lines[9][4], '\x81');
  EXPECT_EQ(lines[10], "\t1.\t(=)\tP1\t41 SP\t(-0.99)");
}

// A tab inside a name would start a field of its own; it is written as a blank, and the file is
// exactly the file of the same names with blanks in their place. The other reports keep it.
TEST(TabReport, ATabInsideATextIsWrittenAsABlank) {
  // Puts the gap character inside, before and behind the names, singly and doubled. The byte 1 in
  // the second name shows that another control character is kept.
  const auto setUp = [](char gap) {
    SetUpPlainGame(2, 2);
    PlayerAt(1).pseudonym = std::string("Anna") + gap + "Berta";
    PlayerAt(2).pseudonym = std::string(1, gap) + "J\x94rg\x01" + gap + gap;
    CountryAt(1).currency = std::string("Franc") + gap;
    CountryAt(2).currency = std::string(1, gap) + "Lira";
  };
  setUp(' ');
  const std::string withBlanks = TabReportText();
  setUp('\t');
  const std::string withTabs = TabReportText();
  EXPECT_EQ(withTabs, withBlanks);
  const std::vector<std::string> lines = ReportLines(withTabs);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "Pseudonym\tKujambel\tFranc \t Lira\t");
  EXPECT_EQ(lines[1].substr(0, 11), "Anna Berta\t");
  EXPECT_EQ(lines[2].substr(0, 9), " J\x94rg\x01  \t");
  // Two countries give five fields and so four tabs; one more would mean that a tab from a name
  // got through.
  for (const std::size_t i : {1u, 2u}) {
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 4) << lines[i];
  }
  // A ranking line starts with a tab and has four more between its five fields. With two players
  // and two countries these lines are 9 and 10 for money, 12 and 13 for SP.
  for (const std::size_t i : {9u, 10u, 12u, 13u}) {
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 5) << lines[i];
  }
  EXPECT_NE(TextReportText().find("\r\nAnna\tBerta"), std::string::npos);
  EXPECT_NE(HtmlReportText().find(">Anna&#9675;Berta<"), std::string::npos);
}

}  // namespace
