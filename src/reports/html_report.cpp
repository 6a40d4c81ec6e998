/*
 * Builds the turn's report as one XHTML string and hands it to the report writer. The page runs
 * from the heading through the players' table, with four country rows beneath it, to the money and
 * SP tables. All figures are read from the game state, so holdings, rates, both order arrays and
 * the largest holdings must be final beforehand. The ranking tables take their sequence from the
 * order after the turn and the bracketed old places from the ranks before it.
 */
#include "reports/html_report.h"

#include <algorithm>
#include <string_view>

#include "console/number_text.h"
#include "reports/html_text.h"
#include "reports/report_common.h"
#include "reports/tab_report.h"
#include "state/program_texts.h"

namespace {

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// Table cells need no column alignment, so the padding blanks are removed.
std::string Hundredths(int64_t value) {
  return StripBlanks(HundredthsText(value, 3));
}

// "Herbst 1905": the evaluated turn, for the title and the heading table.
std::string TurnText() {
  return HtmlText(SeasonNameAt(game.currentSeason)) + " " + IntText(game.currentYear);
}

std::string HeaderRow() {
  std::string line = " <tr class=\"headline\"><th>Pseudonym</th><th>Kujambel</th>";
  for (int c = 1; c <= game.numCountries; ++c) {
    line += "<th>" + HtmlText(CountryAt(c).currency) + "</th>";
  }
  // The untitled last column holds the NMR or RED flag, which makes numCountries + 3 columns in
  // all.
  return line + "<th>&nbsp;</th></tr>";
}

// The rows of the players are most of the page: they are written into it in place.
void AddHoldingCell(std::string& out, const Player& player, int c) {
  const Country& country = CountryAt(c);
  const auto index = static_cast<std::size_t>(c);
  const int32_t holding = player.holdings[index];
  const int32_t order = player.orders[index];
  // The largest holder of a currency stands out, but only while its country has centres.
  const char* cell = country.centres > 0 && holding == country.largestHolding ? "th" : "td";
  // Players who tie for the largest holding all get the emphasised cell.
  out += '<';
  out += cell;
  out += '>';
  out += IntText(holding);
  // Only the direction of the order is visible as text; its amount stands in the title of the
  // image.
  out += OrderSignText(order);
  AppendOrderImage(out, order);
  out += "</";
  out += cell;
  out += '>';
}

void AddPlayerRow(std::string& out, const Player& player) {
  out += " <tr><td class=\"Name\">";
  AppendHtmlText(out, player.pseudonym);
  out += "</td><td>";
  out += HundredthsText(player.cash, 3);
  out += "</td>";
  for (int c = 1; c <= game.numCountries; ++c) {
    // The test is on the rate, not the centres: a country that has lost its centres but still has
    // a rate keeps showing its holdings.
    if (CountryAt(c).rate != 0) {
      AddHoldingCell(out, player, c);
    } else {
      out += "<td>&nbsp;</td>";
    }
  }
  // NMR takes precedence over RED. Without moves the order entry fills in sales only, so there is
  // no purchase to cut.
  const char* flag = player.noMovesReceived ? "NMR" : player.purchasesReduced ? "RED" : "&nbsp;";
  out += "<td>";
  out += flag;
  // The row ends its own line because it is built in place and does not pass through AddLine.
  out += "</td></tr>\r\n";
}

// The label spans the pseudonym and cash columns, so the cells that follow line up with their
// currencies.
std::string CountryRowStart(std::string_view label) {
  return " <tr><td colspan=\"2\">" + std::string(label) + "</td>";
}

// Must be the first of the four country rows, because its last cell reaches down over the next
// three, which therefore end without a flag cell.
std::string DemandRow() {
  std::string line = CountryRowStart("Ver&auml;nderung");
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    line += "<td>" + (country.rate != 0 ? IntText(country.netDemand) : "&nbsp;") + "</td>";
  }
  // This cell fills the flag column of all four country rows.
  return line + "<td rowspan=\"4\">&nbsp;</td></tr>";
}

// Tests the centres where DemandRow tests the rate, so a country with a rate but no centres shows
// its demand and a blank here.
std::string RatesRow() {
  std::string line = CountryRowStart("Kurse");
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    line += "<td>" + (country.centres != 0 ? Hundredths(country.rate) : "&nbsp;") + "</td>";
  }
  return line + "</tr>";
}

std::string CostRow() {
  std::string line = CountryRowStart("SP-Quotienten");
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    // The width of the other reports: without its blanks the text is the same, and the one
    // worked out for them is used again.
    const std::string cost = StripBlanks(RealText(country.costPerSP, 8, 2));
    line += "<td>" + (country.centres != 0 ? cost : "&nbsp;") + "</td>";
  }
  return line + "</tr>";
}

std::string CentresRow() {
  std::string line = CountryRowStart("Versorgungszentren");
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    std::string cell = "&nbsp;";
    // There are three cases: rate 0 leaves the cell blank, a rate without centres gives "ex !",
    // and otherwise the number of centres appears.
    if (country.rate != 0) cell = country.centres != 0 ? IntText(country.centres) : "ex !";
    line += "<td>" + cell + "</td>";
  }
  return line + "</tr>";
}

std::string RankingRow(int place, int32_t rank, const Player& player, const std::string& value,
                       int64_t change) {
  // `place` is the position after the turn and `rank` the one before it: place 2 with rank 5 shows
  // "(5)", while place 2 with rank 2 shows "(=)".
  const std::string oldPlace = rank == place ? "=" : IntText(rank);
  // The sign is written by hand and the amount made positive, so a minus never appears twice. No
  // change counts as a gain and gets a plus.
  return "   <tr><td>" + IntText(place) + ".</td><td>(" + oldPlace + ")</td><td class=\"Name\">" +
         HtmlText(player.pseudonym) + "</td><td>" + value + "</td><td>" +
         (change >= 0 ? "(+" : "(-") + Hundredths(change < 0 ? -change : change) + ")</td></tr>";
}

void AddMoneyTable(std::string& out) {
  AddLine(out, "<table class=\"Hochrechnung\">");
  AddLine(out, " <caption>Geldtabelle:</caption>");
  for (int k = 1; k <= game.numPlayers; ++k) {
    const Player& player = RankedPlayer(game.moneyOrder, k);
    AddLine(out, RankingRow(k, player.moneyRank, player, Hundredths(player.moneyAfter) + " KJ",
                            Change(player.moneyAfter, player.moneyBefore)));
  }
  AddLine(out, "</table>");
}

void AddSpTable(std::string& out) {
  AddLine(out, "<table class=\"Hochrechnung\">");
  AddLine(out, game.gameOver ? "<caption>Endg&uuml;ltige SP-Tabelle:</caption>"
                             : "<caption>Hochgerechnete SP-Tabelle:</caption>");
  // When spAfter was valued with gameOver set, it is a sum of multiples of 100, so the division by
  // 100 drops nothing: 250 units at 5 centres give 1000, shown as 10 SP.
  for (int k = 1; k <= game.numPlayers; ++k) {
    const Player& player = RankedPlayer(game.spOrder, k);
    // The final table counts whole SP only; the change still shows the hundredths it lost.
    const std::string value =
        game.gameOver ? IntText(player.spAfter / 100) : Hundredths(player.spAfter);
    AddLine(out, RankingRow(k, player.spRank, player, value + " SP",
                            Change(player.spAfter, player.spBefore)));
  }
  AddLine(out, "</table>");
}

}  // namespace

std::string OrderImage(int32_t order) {
  std::string image;
  AppendOrderImage(image, order);
  return image;
}

void AppendOrderImage(std::string& out, int32_t order) {
  // The whole 32-bit order counts: a purchase beyond 32767 units is still a long buy1000 bar
  // with its true amount in the title.
  const int64_t amount = order < 0 ? -static_cast<int64_t>(order) : order;
  std::string_view name = "blank";
  if (order > 1000) {
    name = "buy1000";
  } else if (order > 0) {
    // 1000 units still get this image; buy1000 starts at 1001.
    name = "buy";
  } else if (order == -500) {
    // Exactly 500 sold, the sale limit, has its own image. This test must come before the general
    // one for sales, which would otherwise catch it.
    name = "sell500";
  } else if (order < 0) {
    name = "sell";
  }
  // The bar starts at 4 and grows by 1 for every further 500 units: 500 gives 4, 501 gives 5, and
  // from 5501 on it stays at 15. An order of 0 is set apart because the formula would give it 4 as
  // well.
  const int64_t height = order == 0 ? 1 : std::min<int64_t>(15, 4 + (amount - 1) / 500);
  out += " <img src=\"../";
  out += name;
  out += ".gif\" alt=\"\" title=\"";
  // `amount` has lost its sign, so it is put back here; an order of 0 gets a plain "0".
  if (order > 0) out += '+';
  if (order < 0) out += '-';
  out += IntText(amount);
  out += "\" height=\"";
  out += IntText(height);
  out += "\" width=\"10\" />";
}

std::string OrderSignText(int32_t order) {
  if (order > 0) return "+";
  if (order < 0) return "-";
  return "&nbsp;";
}

std::string HtmlReportText() {
  const std::string gameName = HtmlText(game.gameName);
  const std::string masterName = HtmlText(game.gameMasterName);
  // The names are converted before they are joined, because the title already contains entities
  // that must not be converted a second time.
  const std::string turnTitle = gameName + ": B&ouml;rsenz&uuml;ge " + TurnText();
  std::string out;
  // Room for the whole page at once, about 100 characters a cell of the players' table: a
  // page that grows step by step copies itself and touches fresh memory at every step.
  const std::size_t rows = static_cast<std::size_t>(PlayerRows()) + 4;
  // The 4 extra rows are the country rows, the 3 extra cells pseudonym, cash and flag. With 7
  // player rows and 10 country columns this reserves 4096 + 100 x 11 x 13 = 18396 characters. It
  // is only an estimate; a longer page still grows as needed.
  const std::size_t cells = static_cast<std::size_t>(CountryColumns()) + 3;
  out.reserve(4096 + 100 * rows * cells);
  AddLine(out, "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>");
  AddLine(out,
          "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
          "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">");
  AddLine(out, "<html xmlns=\"http://www.w3.org/1999/xhtml\">");
  AddLine(out, "");
  AddLine(out, "<head>");
  AddLine(out, " <title>" + turnTitle + "</title>");
  AddLine(out, " <meta name=\"Author\"           content=\"" + masterName + "\" />");
  AddLine(out, " <meta name=\"Content-Language\" content=\"de\" />");
  AddLine(out, " <meta name=\"Description\"      content=\"Auswertung der Torvel-Partie " +
                   turnTitle + "\" />");
  AddLine(out, " <meta name=\"Generator\"        content=\"TORVEL/XY " +
                   std::string(programVersion) + " (" + std::string(generatorAuthor) + ", " +
                   std::string(buildStamp) + ")\" />");
  // Like the bar images, the style sheet is looked up one directory above the page.
  AddLine(out, " <link rel=\"Stylesheet\"        type=\"text/css\" href=\"../boerse.css\" />");
  AddLine(out, "</head>");
  AddLine(out, "");
  AddLine(out, "<body>");
  AddLine(out, "<table class=\"AuswertKopf\">");
  AddLine(out, " <tr>");
  AddLine(out, "  <th id=\"Partie\">" + gameName + "</th>");
  AddLine(out, "  <th id=\"GM\">GM: " + masterName + "</th>");
  AddLine(out, "  <th id=\"Spiel\">" + HtmlText(game.variantName) + "</th>");
  AddLine(out, " </tr>");
  AddLine(out, " <tr>");
  AddLine(out, "  <th id=\"Zug\">" + TurnText() + "</th>");
  AddLine(out, "  <th>&nbsp;</th>");
  AddLine(out, "  <th id=\"ZAT\">ZAT: " + HtmlText(game.nextDeadline) + "</th>");
  AddLine(out, " </tr>");
  AddLine(out, "</table>");
  AddLine(out, "");
  AddLine(out, "<table class=\"Boerse\">");
  AddLine(out, HeaderRow());
  // No AddLine here: each row brings its line end, and a second one would leave blank lines in the
  // page.
  for (int p = 1; p <= game.numPlayers; ++p) AddPlayerRow(out, PlayerAt(p));
  // An empty row across all columns separates the players from the country rows.
  AddLine(out, " <tr><td colspan=\"" + IntText(CountryColumns() + 3) + "\"></td></tr>");
  AddLine(out, DemandRow());
  AddLine(out, RatesRow());
  AddLine(out, CostRow());
  AddLine(out, CentresRow());
  AddLine(out, "</table>");
  AddLine(out, "");
  AddMoneyTable(out);
  AddSpTable(out);
  AddLine(out, "");
  AddLine(out, "</body>");
  AddLine(out, "</html>");
  return out;
}

void WriteHtmlReport() {
  // The text is complete before WriteReportFile is entered, so a stop while it is being formed
  // comes before any writing.
  WriteReportFile(".HTM", HtmlReportText());
}
