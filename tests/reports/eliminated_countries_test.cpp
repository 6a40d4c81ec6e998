// A country that lost its last centre in this turn still shows its holdings, orders and net
// demand in every report; one that is out since an earlier turn shows only its currency.

#include <gtest/gtest.h>

#include "report_states.h"
#include "reports/html_report.h"
#include "reports/tab_report.h"
#include "reports/text_report.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

// One player, country 1 out in this turn, country 2 out since earlier. A stale holding of the
// long-gone country must not show anywhere.
void SetUpEliminations() {
  SetUpPlainGame(1, 2);
  Country& now = CountryAt(1);
  now.centres = 0;
  now.rate = 79;
  now.netDemand = -150;
  Country& earlier = CountryAt(2);
  earlier.centres = 0;
  earlier.rate = 0;
  earlier.netDemand = 12;
  Player& player = PlayerAt(1);
  player.holdings[1] = 300;
  player.orders[1] = -100;
  player.holdings[2] = 40;
  player.orders[2] = 0;
}

TEST(EliminatedCountries, TextReport) {
  SetUpEliminations();
  const std::vector<std::string> lines = ReportLines(TextReportText());
  EXPECT_EQ(lines[3], "Pseudonym        Kujambel      WE      WE");
  EXPECT_EQ(lines[5], "P1" + std::string(19, ' ') + "0.00     300-        ");
  EXPECT_EQ(lines[7], std::string("Veränderung:"_cp) + std::string(13, ' ') + "    -150        ");
  EXPECT_EQ(lines[9], "Neue Kurse:" + std::string(14 + 16, ' '));
  EXPECT_EQ(lines[11], "Kosten pro SP:" + std::string(11 + 16, ' '));
  EXPECT_EQ(lines[13], "Versorgungszentren:" + std::string(8, ' ') + "  EX !          ");
}

TEST(EliminatedCountries, TabReport) {
  SetUpEliminations();
  const std::vector<std::string> lines = ReportLines(TabReportText());
  EXPECT_EQ(lines[0], "Pseudonym\tKujambel\tWE\tWE\t");
  EXPECT_EQ(lines[1], "P1\t     0.00\t300-\t \t ");
  EXPECT_EQ(lines[2], "-150\t---\t");
  EXPECT_EQ(lines[3], " \t \t");
  EXPECT_EQ(lines[4], " \t \t");
  EXPECT_EQ(lines[5], "EX !\t \t");
}

TEST(EliminatedCountries, HtmlReport) {
  SetUpEliminations();
  CountryAt(1).largestHolding = 300;
  const std::vector<std::string> lines = ReportLines(HtmlReportText());
  EXPECT_EQ(lines[28],
            " <tr class=\"headline\"><th>Pseudonym</th><th>Kujambel</th><th>WE</th><th>WE</th>"
            "<th>&nbsp;</th></tr>");
  EXPECT_EQ(lines[29],
            " <tr><td class=\"Name\">P1</td><td>0.00</td><td>300- <img src=\"../sell.gif\" "
            "alt=\"\" title=\"-100\" height=\"4\" width=\"10\" /></td><td>&nbsp;</td>"
            "<td>&nbsp;</td></tr>");
  EXPECT_EQ(lines[31],
            " <tr><td colspan=\"2\">Ver&auml;nderung</td><td>-150</td><td>&nbsp;</td>"
            "<td rowspan=\"4\">&nbsp;</td></tr>");
  EXPECT_EQ(lines[32], " <tr><td colspan=\"2\">Kurse</td><td>&nbsp;</td><td>&nbsp;</td></tr>");
  EXPECT_EQ(lines[33],
            " <tr><td colspan=\"2\">SP-Quotienten</td><td>&nbsp;</td><td>&nbsp;</td></tr>");
  EXPECT_EQ(lines[34],
            " <tr><td colspan=\"2\">Versorgungszentren</td><td>ex !</td><td>&nbsp;</td></tr>");
}

}  // namespace
