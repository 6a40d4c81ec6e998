/*
 * Builds the tab-separated report in memory from the shared game state and hands the finished text
 * to WriteReportFile in one piece. TabReportText fixes the order: header, players, four country
 * lines, then the money and SP rankings. The line helpers return a line without its end, and
 * AddLine adds CR LF. Since a tab separates fields, names and currencies go through FieldText, and
 * padded numbers other than the cash lose their blanks.
 */
#include "reports/tab_report.h"

#include "console/number_text.h"
#include "reports/report_common.h"
#include "reports/text_report.h"
#include "state/cp437.h"

namespace {

constexpr char kTab = '\t';

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// A text of the game as a field: a tab inside it would start a field of its own and shift every
// later column of the line, so it is written as a blank. Every other byte stays as held.
std::string FieldText(std::string_view text) {
  std::string field(text);
  for (char& ch : field) {
    if (ch == kTab) ch = ' ';
  }
  return field;
}

std::string Hundredths(int64_t value, int width) {
  return StripBlanks(HundredthsText(value, width));
}

std::string HeaderLine() {
  std::string line = "Pseudonym\tKujambel\t";
  for (int c = 1; c <= game.numCountries; ++c) line += FieldText(CountryAt(c).currency) + kTab;
  return line;
}

std::string PlayerLine(const Player& player) {
  // The cash keeps its nine columns, unlike every other number of the file.
  std::string line = FieldText(player.pseudonym) + kTab + HundredthsText(player.cash, 9) + kTab;
  for (int c = 1; c <= game.numCountries; ++c) {
    const auto index = static_cast<std::size_t>(c);
    // A rate of 0 leaves the field blank but still gets its tab, so later countries keep their
    // column. Otherwise holding and order sign share one field: 500 with a purchase gives 500+.
    if (CountryAt(c).rate != 0) {
      line += IntText(player.holdings[index]);
      line += OrderSignChar(player.orders[index]);
    } else {
      line += ' ';
    }
    line += kTab;
  }
  // Missing moves win when both flags are set.
  if (player.noMovesReceived) {
    line += "NMR";
  } else if (player.purchasesReduced) {
    line += "RED";
  } else {
    line += ' ';
  }
  return line;
}

// This and the next three lines carry no label: country 1 is their first field, but the third
// field of a player line.
std::string DemandLine() {
  std::string line;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    line += (country.rate != 0 ? IntText(country.netDemand) : "---") + kTab;
  }
  return line;
}

std::string RatesLine() {
  std::string line;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    // Rates and costs depend on the centres, whereas holdings and demand depend on the rate.
    line += (country.centres != 0 ? Hundredths(country.rate, 8) : " ") + kTab;
  }
  return line;
}

std::string CostLine() {
  std::string line;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    line += (country.centres != 0 ? StripBlanks(RealText(country.costPerSP, 8, 2)) : " ") + kTab;
  }
  return line;
}

std::string CentresLine() {
  std::string line;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    // The rate is tested first: at 0 the field is blank whatever the centres are, and EX ! needs a
    // rate with no centres left.
    if (country.rate == 0) {
      line += ' ';
    } else {
      line += country.centres != 0 ? IntText(country.centres) : "EX !";
    }
    line += kTab;
  }
  return line;
}

// The leading tab makes an empty first field. Place 3 with old rank 5 gives the fields 3. and (5);
// an unchanged rank gives (=).
std::string RankingStart(int place, int32_t rank, const Player& player) {
  const std::string oldPlace = rank == place ? "=" : IntText(rank);
  return kTab + IntText(place) + "." + kTab + "(" + oldPlace + ")" + kTab +
         FieldText(player.pseudonym) + kTab;
}

std::string ChangeText(int64_t change, int width) {
  // The sign is written by hand and the magnitude formatted alone, so a change of 0 shows a plus.
  // Negating in 64 bits holds even the widest difference of two 32-bit values.
  return (change >= 0 ? "(+" : "(-") + Hundredths(change < 0 ? -change : change, width) + ")";
}

std::string MoneyLine(int place) {
  const Player& player = RankedPlayer(game.moneyOrder, place);
  return RankingStart(place, player.moneyRank, player) + Hundredths(player.moneyAfter, 11) + " KJ" +
         kTab + ChangeText(Change(player.moneyAfter, player.moneyBefore), 9);
}

std::string SpLine(int place) {
  const Player& player = RankedPlayer(game.spOrder, place);
  // After the game the division drops the hundredths: 1299 becomes 12.
  const std::string value =
      game.gameOver ? StripBlanks(IntText(player.spAfter / 100, 9)) : Hundredths(player.spAfter, 9);
  return RankingStart(place, player.spRank, player) + value + " SP" + kTab +
         ChangeText(Change(player.spAfter, player.spBefore), 7);
}

}  // namespace

std::string StripBlanks(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (ch != ' ') out += ch;
  }
  return out;
}

std::string TabReportText() {
  std::string out;
  // Room for every line at once: the table lines and about as many lines of the rankings.
  const std::size_t lines = 2 * static_cast<std::size_t>(PlayerRows()) + 8;
  // This is only an estimate, and a longer text still grows. The clamped counts matter, as a
  // negative one cast to size_t would ask for a huge reserve.
  out.reserve(lines * (24 + 8 * static_cast<std::size_t>(CountryColumns())));
  AddLine(out, HeaderLine());
  for (int p = 1; p <= game.numPlayers; ++p) AddLine(out, PlayerLine(PlayerAt(p)));
  AddLine(out, DemandLine());
  AddLine(out, RatesLine());
  AddLine(out, CostLine());
  AddLine(out, CentresLine());
  AddLine(out, "");
  AddLine(out, "Geldtabelle:");
  for (int k = 1; k <= game.numPlayers; ++k) AddLine(out, MoneyLine(k));
  AddLine(out, game.gameOver ? "Endgültige SP-Tabelle:"_cp : "Hochgerechnete SP-Tabelle:");
  for (int k = 1; k <= game.numPlayers; ++k) AddLine(out, SpLine(k));
  return out;
}

void WriteTabReport() {
  WriteReportFile(".TAB", TabReportText());
}
