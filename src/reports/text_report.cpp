/*
 * Lays out the turn as fixed-width text from the shared game state, then passes the whole text to
 * WriteReportFile. TextReportText sets the order: header, exchange table with separators, then
 * both rankings side by side. The table helpers share one grid, 25 columns of label followed by 8
 * per country, so a width changed in one of them must be changed in the others too. The ranking
 * helpers build half a line each, and AddLine ends the joined line.
 */
#include "reports/text_report.h"

#include <string_view>

#include "console/number_text.h"
#include "reports/report_common.h"
#include "state/cp437.h"

namespace {

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// Counts bytes, which equal columns because code page 437 uses one byte per character; in UTF-8 an
// ä would count twice.
int Length(const Text& text) {
  return static_cast<int>(text.size());
}

// A text right-aligned in width columns; a longer one is written whole.
std::string RightAligned(const Text& text, int width) {
  const int blanks = width - Length(text);
  return blanks > 0 ? std::string(static_cast<std::size_t>(blanks), ' ') + text : text;
}

// 16 columns of name and 9 of cash make the 25; seven countries give 25 + 56 = 81.
std::string Separator() {
  return std::string(static_cast<std::size_t>(25 + 8 * CountryColumns()), '=');
}

std::string ColumnHeader() {
  std::string line = "Pseudonym        Kujambel";
  for (int c = 1; c <= game.numCountries; ++c) line += RightAligned(CountryAt(c).currency, 8);
  return line;
}

std::string PlayerLine(const Player& player) {
  std::string line = player.pseudonym + Fill(16 - Length(player.pseudonym));
  line += HundredthsText(player.cash, 9);
  // This blank moves the holdings one column right, so their last digit stands under the
  // currency's last letter, in column 33 for country 1, and the order sign follows in column 34.
  line += ' ';
  for (int c = 1; c <= game.numCountries; ++c) {
    if (CountryAt(c).rate == 0) {
      line += Fill(8);
    } else {
      const auto index = static_cast<std::size_t>(c);
      line += IntText(player.holdings[index], 7);
      line += OrderSignChar(player.orders[index]);
    }
  }
  // Missing moves win over reduced purchases; being last on the line, the mark needs no padding.
  if (player.noMovesReceived) {
    line += " NMR";
  } else if (player.purchasesReduced) {
    line += " RED";
  }
  return line;
}

std::string DemandLine() {
  // The label fills 12 columns once converted by _cp, and 12 + 13 reaches the common 25.
  std::string line = std::string("Veränderung:"_cp) + Fill(13);
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    line += country.rate == 0 ? Fill(8) : IntText(country.netDemand, 8);
  }
  return line;
}

std::string RatesLine() {
  std::string line = "Neue Kurse:" + Fill(14);
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    // Rates and costs are blanked by missing centres, not by a rate of 0 as in the demand line.
    line += country.centres == 0 ? Fill(8) : HundredthsText(country.rate, 8);
  }
  return line;
}

std::string CostLine() {
  std::string line = "Kosten pro SP:" + Fill(11);
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    line += country.centres == 0 ? Fill(8) : RealText(country.costPerSP, 8, 2);
  }
  return line;
}

std::string CentresLine() {
  // The label area is 27 wide here, as each number takes 6 columns plus 2 blanks: 27 + 6 ends in
  // column 33, like the lines above.
  std::string line = "Versorgungszentren:" + Fill(8);
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    if (country.rate == 0) {
      line += Fill(8);
    } else if (country.centres == 0) {
      line += "  EX !  ";
    } else {
      line += IntText(country.centres, 6) + "  ";
    }
  }
  return line;
}

// The place before the turn beside the place after it; below 10 players in one column, from
// 10 on in two, so that the ranking columns stay aligned.
std::string OldPlace(int32_t rank, int place) {
  const bool narrow = game.numPlayers < 10;
  if (rank == place) return narrow ? "=" : "==";
  return IntText(rank, narrow ? 1 : 2);
}

std::string EntryStart(int place, int32_t rank, const Player& player) {
  return IntText(place, 3) + ".(" + OldPlace(rank, place) + ") " + player.pseudonym +
         Fill(17 - Length(player.pseudonym));
}

// The callers write the opening bracket, this the closing one. The sign is set apart from the
// magnitude, so 0 shows as a plus.
std::string ChangeText(int64_t change, int width) {
  return (change >= 0 ? "+" : "-") + HundredthsText(change < 0 ? -change : change, width) + ")";
}

std::string MoneyEntry(int place) {
  const Player& player = RankedPlayer(game.moneyOrder, place);
  return EntryStart(place, player.moneyRank, player) + HundredthsText(player.moneyAfter, 11) +
         " KJ (" + ChangeText(Change(player.moneyAfter, player.moneyBefore), 9);
}

std::string SpEntry(int place) {
  const Player& player = RankedPlayer(game.spOrder, place);
  // The final table counts whole SP only; the change still shows the hundredths it lost.
  const std::string value =
      game.gameOver ? IntText(player.spAfter / 100, 9) : HundredthsText(player.spAfter, 9);
  return EntryStart(place, player.spRank, player) + value + " SP (" +
         ChangeText(Change(player.spAfter, player.spBefore), 7);
}

}  // namespace

// Only the sign counts, not the amount; the tab report uses the same character.
char OrderSignChar(int32_t order) {
  if (order > 0) return '+';
  if (order < 0) return '-';
  return ' ';
}

std::string TextHeaderLine() {
  const Text& season = SeasonNameAt(game.currentSeason);
  // The year's digits do not enter pad; a long header leaves one blank on each side.
  const int pad = 49 - Length(game.gameName) - Length(season) - Length(game.gameMasterName) -
                  Length(game.nextDeadline);
  // The odd blank goes to the right: a pad of 7 puts 3 before the game master and 4 after.
  return game.gameName + "  " + season + "  " + IntText(game.currentYear) + Fill(pad / 2) +
         game.gameMasterName + Fill(pad - pad / 2) + " ZAT: " + game.nextDeadline;
}

std::string TextReportText() {
  std::string out;
  // Room for every line at once: the table lines and about as many lines of the rankings.
  const std::size_t lines = 2 * static_cast<std::size_t>(PlayerRows()) + 16;
  out.reserve(lines * (27 + 8 * static_cast<std::size_t>(CountryColumns())));
  const std::string separator = Separator();
  AddLine(out, TextHeaderLine());
  AddLine(out, "");
  AddLine(out, separator);
  AddLine(out, ColumnHeader());
  AddLine(out, separator);
  for (int p = 1; p <= game.numPlayers; ++p) AddLine(out, PlayerLine(PlayerAt(p)));
  // All four lines are built before the first is appended, and each gets a separator above it.
  for (const std::string& line : {DemandLine(), RatesLine(), CostLine(), CentresLine()}) {
    AddLine(out, separator);
    AddLine(out, line);
  }
  AddLine(out, separator);
  AddLine(out, "");
  if (game.gameOver) {
    AddLine(out, " Geldtabelle:" + Fill(47) + std::string(" Endgültige SP-Tabelle:"_cp));
    AddLine(out, " ============" + Fill(47) + " ======================");
  } else {
    AddLine(out, " Geldtabelle:" + Fill(47) + " Hochgerechnete SP-Tabelle:");
    AddLine(out, " ============" + Fill(47) + " ==========================");
  }
  // Row a pairs place a of both rankings, usually two different players. From ten players on, a
  // money entry that fits its widths has 53 columns; the gap of 7 makes 60, where the right
  // heading starts too (13 + 47).
  for (int a = 1; a <= game.numPlayers; ++a) AddLine(out, MoneyEntry(a) + Fill(7) + SpEntry(a));
  AddLine(out, "");
  return out;
}

void WriteTextReport() {
  WriteReportFile(".AUS", TextReportText());
}
