/*
 * Checks the HTML report by filling the shared game state, rendering the page with HtmlReportText
 * and comparing the result with fixed text. One test compares a whole page with a stored file; the
 * others pick single lines by their start or search for fragments that include the line ends. The
 * small helpers for order images and signs are called directly, without any game state. State has
 * to be changed before the page is rendered, since the page is a string that later changes do not
 * reach. Most pages also go through an XHTML check, which finds broken markup the text comparisons
 * do not look at.
 */
#include "reports/html_report.h"

#include <gtest/gtest.h>

#include <climits>

#include "report_states.h"
#include "reports/tab_report.h"
#include "reports/text_report.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "xhtml_check.h"

namespace {

// The line of the page that starts with `start`, or "" when there is none.
std::string LineStartingWith(const std::string& page, const std::string& start) {
  // The first match wins, so `start` has to be specific enough. "P1<" with the bracket does not
  // match a player P10, and the single leading space keeps to the holdings table, as ranking rows
  // are indented by three.
  for (const std::string& line : ReportLines(page)) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return "";
}

TEST(HtmlReport, LastTurnOfSmallGameByteForByte) {
  SetUpLastTurnOfSmallGame();
  const std::string page = HtmlReportText();
  // Line ends and spacing count here too, so any change to the fixed layout needs a new KLEIN.HTM.
  EXPECT_EQ(page, DataFile("KLEIN.HTM"));
  EXPECT_VALID_XHTML(page);
}

TEST(HtmlReport, OrderImageOfASaleOfTheFullLimit) {
  EXPECT_EQ(OrderImage(-500),
            " <img src=\"../sell500.gif\" alt=\"\" title=\"-500\" height=\"4\" width=\"10\" />");
}

TEST(HtmlReport, OrderImageNamesTitlesAndHeights) {
  struct Case {
    int32_t order;
    const char* name;
    const char* title;
    int height;
  };
  // The heights follow the amount divided by 500, rounded up, plus 3, with 15 as the limit: 1001
  // gives 3 + 3 = 6, 5500 gives 11 + 3 = 14, and 5501 reaches 15. Zero stands apart with height 1.
  // The larger buy image starts at 1001, while sell500 belongs to exactly -500, so -499 and -501
  // are listed as its neighbours. INT32_MIN is there because its amount, 2147483648, does not fit
  // in an int32_t.
  const Case cases[] = {
      {0, "blank", "0", 1},
      {1, "buy", "+1", 4},
      {500, "buy", "+500", 4},
      {1000, "buy", "+1000", 5},
      {1001, "buy1000", "+1001", 6},
      {5500, "buy1000", "+5500", 14},
      {5501, "buy1000", "+5501", 15},
      {20000, "buy1000", "+20000", 15},
      {32767, "buy1000", "+32767", 15},
      // Beyond 16 bits the true amount decides, as it does below.
      {40000, "buy1000", "+40000", 15},
      {INT32_MAX, "buy1000", "+2147483647", 15},
      {-1, "sell", "-1", 4},
      {-499, "sell", "-499", 4},
      {-500, "sell500", "-500", 4},
      {-501, "sell", "-501", 5},
      {-32768, "sell", "-32768", 15},
      {INT32_MIN, "sell", "-2147483648", 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrderImage(c.order), std::string(" <img src=\"../") + c.name +
                                       ".gif\" alt=\"\" title=\"" + c.title + "\" height=\"" +
                                       std::to_string(c.height) + "\" width=\"10\" />")
        << c.order;
  }
}

TEST(HtmlReport, OrderSignText) {
  EXPECT_EQ(OrderSignText(300), "+");
  EXPECT_EQ(OrderSignText(-1), "-");
  EXPECT_EQ(OrderSignText(0), "&nbsp;");
}

TEST(HtmlReport, LargestHoldingIsMarkedOnlyWhileTheCountryHasCentres) {
  SetUpPlainGame(2, 3);
  // Country 1: nobody holds any, so every 0 is the largest. Country 2: a tie. Country 3: out in
  // this turn, its largest holder is not marked.
  for (int p = 1; p <= 2; ++p) {
    Player& player = PlayerAt(p);
    // The index is the country number, so slot 0 belongs to no column and the values for countries
    // 1 to 3 are 0, 70 and 70.
    player.holdings = {0, 0, 70, 70};
  }
  // Has to follow the loop, which would overwrite it. With a largest holding of 0, player 1's 0
  // becomes a th cell and this -5 stays a td cell.
  PlayerAt(2).holdings[1] = -5;
  CountryAt(1).largestHolding = 0;
  CountryAt(2).largestHolding = 70;
  CountryAt(3).largestHolding = 70;
  CountryAt(3).centres = 0;
  const std::string blank =
      "&nbsp; <img src=\"../blank.gif\" alt=\"\" title=\"0\" height=\"1\" width=\"10\" />";
  const std::string page = HtmlReportText();
  EXPECT_EQ(LineStartingWith(page, " <tr><td class=\"Name\">P1<"),
            " <tr><td class=\"Name\">P1</td><td>0.00</td><th>0" + blank + "</th><th>70" + blank +
                "</th><td>70" + blank + "</td><td>&nbsp;</td></tr>");
  EXPECT_EQ(LineStartingWith(page, " <tr><td class=\"Name\">P2<"),
            " <tr><td class=\"Name\">P2</td><td>0.00</td><td>-5" + blank + "</td><th>70" + blank +
                "</th><td>70" + blank + "</td><td>&nbsp;</td></tr>");
  EXPECT_VALID_XHTML(page);
}

// The row spans the countries plus three: name, money and the closing cell. One country gives 4,
// none gives 3.
TEST(HtmlReport, SpacerRowSpansEveryColumn) {
  SetUpPlainGame(1, 1);
  EXPECT_EQ(LineStartingWith(HtmlReportText(), " <tr><td colspan=\"4\""),
            " <tr><td colspan=\"4\"></td></tr>");
  SetUpPlainGame(1, 0);
  const std::string page = HtmlReportText();
  EXPECT_EQ(LineStartingWith(page, " <tr><td colspan=\"3\""), " <tr><td colspan=\"3\"></td></tr>");
  // The closing cell reaches down over the four summary rows, so it appears in this row only and
  // the Kurse row below ends without one.
  EXPECT_EQ(LineStartingWith(page, " <tr><td colspan=\"2\">Ver"),
            " <tr><td colspan=\"2\">Ver&auml;nderung</td><td rowspan=\"4\">&nbsp;</td></tr>");
  EXPECT_EQ(LineStartingWith(page, " <tr><td colspan=\"2\">Kurse"),
            " <tr><td colspan=\"2\">Kurse</td></tr>");
  EXPECT_VALID_XHTML(page);
}

TEST(HtmlReport, RunningGameShowsProjectedSpInHundredths) {
  SetUpPlainGame(2, 1);
  // Amounts are held in hundredths: 253140 shows as 2531.40, and the change is 253140 - 252000 =
  // 1140, shown as +11.40. SP work the same way, 4150 - 4200 giving -0.50.
  PlayerAt(1).moneyAfter = 253140;
  PlayerAt(1).moneyBefore = 252000;
  PlayerAt(1).spAfter = 4150;
  PlayerAt(1).spBefore = 4200;
  // Player 2 is listed second, so the differing rank 1 appears in brackets instead of the equals
  // sign.
  PlayerAt(2).moneyRank = 1;
  PlayerAt(2).spRank = 1;
  PlayerAt(2).noMovesReceived = true;
  // Both flags are set on one player to show that NMR takes the place of RED.
  PlayerAt(2).purchasesReduced = true;
  const std::string page = HtmlReportText();
  EXPECT_NE(page.find("\r\n<caption>Hochgerechnete SP-Tabelle:</caption>\r\n"), std::string::npos);
  EXPECT_NE(page.find("\r\n   <tr><td>1.</td><td>(=)</td><td class=\"Name\">P1</td>"
                      "<td>2531.40 KJ</td><td>(+11.40)</td></tr>\r\n"
                      "   <tr><td>2.</td><td>(1)</td><td class=\"Name\">P2</td>"
                      "<td>0.00 KJ</td><td>(+0.00)</td></tr>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("\r\n   <tr><td>1.</td><td>(=)</td><td class=\"Name\">P1</td>"
                      "<td>41.50 SP</td><td>(-0.50)</td></tr>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<td>NMR</td></tr>\r\n"), std::string::npos);
  EXPECT_EQ(page.find("RED"), std::string::npos);
  EXPECT_VALID_XHTML(page);
}

TEST(HtmlReport, GameTextsAreEscapedOnThePageOnly) {
  SetUpExampleTurn();
  game.gameName = "Krieg & \"Frieden\"";
  game.variantName = "<Standard>";
  game.gameMasterName = std::string("Jürgen \"JJ\" & Co"_cp);
  SeasonNameAt(2) = "Herbst<1>";
  game.nextDeadline = std::string("<bald> & \"pünktlich\""_cp);
  PlayerAt(1).pseudonym = "A&B";
  PlayerAt(2).pseudonym = std::string("<Bärbel>"_cp);
  CountryAt(1).currency = "\"Franc\"";
  const std::string page = HtmlReportText();
  // Characters from the game's texts come out as numeric entities such as &#252;, while the page's
  // own wording uses named ones such as &ouml;, so both forms meet in the expected lines.
  const std::string turn = "Herbst&lt;1&gt; 1905";
  const std::string title = "Krieg &amp; &quot;Frieden&quot;: B&ouml;rsenz&uuml;ge " + turn;
  EXPECT_EQ(LineStartingWith(page, " <title>"), " <title>" + title + "</title>");
  EXPECT_EQ(LineStartingWith(page, " <meta name=\"Author\""),
            std::string(" <meta name=\"Author\"           content=\"J&#252;rgen &quot;JJ&quot; "
                        "&amp; Co\" />"));
  EXPECT_EQ(
      LineStartingWith(page, " <meta name=\"Description\""),
      " <meta name=\"Description\"      content=\"Auswertung der Torvel-Partie " + title + "\" />");
  EXPECT_EQ(LineStartingWith(page, "  <th id=\"Partie\">"),
            "  <th id=\"Partie\">Krieg &amp; &quot;Frieden&quot;</th>");
  EXPECT_EQ(LineStartingWith(page, "  <th id=\"Spiel\">"),
            "  <th id=\"Spiel\">&lt;Standard&gt;</th>");
  EXPECT_EQ(LineStartingWith(page, "  <th id=\"Zug\">"), "  <th id=\"Zug\">" + turn + "</th>");
  EXPECT_EQ(LineStartingWith(page, "  <th id=\"ZAT\">"),
            "  <th id=\"ZAT\">ZAT: &lt;bald&gt; &amp; &quot;p&#252;nktlich&quot;</th>");
  EXPECT_EQ(LineStartingWith(page, " <tr class=\"headline\">"),
            " <tr class=\"headline\"><th>Pseudonym</th><th>Kujambel</th><th>&quot;Franc&quot;</th>"
            "<th>Lira</th><th>Peseta</th><th>&nbsp;</th></tr>");
  // The helper gives "" for a missing line, so being unequal to "" means the row exists.
  EXPECT_NE(LineStartingWith(page, " <tr><td class=\"Name\">A&amp;B</td>"), "");
  EXPECT_NE(LineStartingWith(page, " <tr><td class=\"Name\">&lt;B&#228;rbel&gt;</td>"), "");
  EXPECT_NE(page.find("<td class=\"Name\">A&amp;B</td><td>1756.00 KJ</td>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"Name\">&lt;B&#228;rbel&gt;</td><td>23.00 SP</td>"),
            std::string::npos);
  EXPECT_VALID_XHTML(page);

  // The plain-text reports keep every byte as held.
  EXPECT_EQ(TextHeaderLine().substr(0, 30), "Krieg & \"Frieden\"  Herbst<1>  ");
  // \x84 is the CP437 byte for ä; the escape ends before the r, which is no hex digit.
  EXPECT_NE(TextReportText().find("\r\n<B\x84rbel>"), std::string::npos);
  EXPECT_NE(TabReportText().find("\r\nA&B\t"), std::string::npos);
  EXPECT_NE(TabReportText().find("Kujambel\t\"Franc\"\t"), std::string::npos);
}

// Without players the two ranking tables hold their captions only. The XHTML 1.1 DTD wants a
// row in every table, but the page keeps its fixed form; it stays well-formed.
TEST(HtmlReport, GameWithoutPlayersKeepsEmptyRankingTables) {
  SetUpPlainGame(0, 2);
  const std::string page = HtmlReportText();
  EXPECT_NE(page.find("<table class=\"Hochrechnung\">\r\n"
                      " <caption>Geldtabelle:</caption>\r\n"
                      "</table>\r\n"
                      "<table class=\"Hochrechnung\">\r\n"
                      "<caption>Hochgerechnete SP-Tabelle:</caption>\r\n"
                      "</table>\r\n"
                      "\r\n"
                      "</body>\r\n"
                      "</html>\r\n"),
            std::string::npos);
  // The skip leaves the test at once, so the text check above it still runs where xmllint is
  // missing.
  if (!XmllintPresent()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(XhtmlErrors(page, false), "");
  SetUpPlainGame(0, 0);
  EXPECT_EQ(XhtmlErrors(HtmlReportText(), false), "");
}

TEST(HtmlReport, FullTablesAreValid) {
  SetUpPlainGame(20, 20);
  game.gameOver = true;
  for (int c = 1; c <= 20; ++c) {
    for (int p = 1; p <= 20; ++p) {
      // Orders run from -18000 to +20000, with player 10 at zero, so sales, blanks and purchases
      // all occur, including exactly -500 for player 5 in country 1.
      PlayerAt(p).orders[static_cast<std::size_t>(c)] = (p - 10) * 100 * c;
    }
  }
  CountryAt(20).centres = 0;
  CountryAt(19).centres = 0;
  // With no centres and a rate of 0, country 19 counts as out since an earlier turn, unlike
  // country 20, whose rate is left alone.
  CountryAt(19).rate = 0;
  const std::string page = HtmlReportText();
  EXPECT_EQ(LineStartingWith(page, " <tr><td colspan=\"23\""),
            " <tr><td colspan=\"23\"></td></tr>");
  EXPECT_VALID_XHTML(page);
}

}  // namespace
