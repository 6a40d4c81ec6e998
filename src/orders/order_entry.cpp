#include "orders/order_entry.h"

#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "console/screen.h"
#include "journal/journal.h"
#include "orders/order_limits.h"
#include "orders/player_tables.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

// At most a page of rows, from the first table line, for the countries from `first` on.
void WriteTablePage(int16_t p, int first) {
  GotoXY(1, kFirstTableLine);
  int rows = 0;
  for (int c = first; c <= game.numCountries && rows < kRowsPerPage; ++c) {
    if (CountryAt(c).centres == 0) continue;
    WriteCountryLine(p, static_cast<int16_t>(c));
    ++rows;
  }
}

void ClearTableRows() {
  for (int y = kFirstTableLine; y <= kLastFreeLine; ++y) {
    GotoXY(1, y);
    ClearToEndOfLine();
  }
}

}  // namespace

int CountriesWithCentres() {
  int count = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    if (CountryAt(c).centres != 0) ++count;
  }
  return count;
}

void WriteCountryLine(int16_t p, int16_t c) {
  const Country& country = CountryAt(c);
  if (country.centres == 0) return;
  // Built in one string: every order screen writes a row for every country.
  std::string row;
  row.reserve(2 * static_cast<std::size_t>(kScreenColumns));
  row += ' ';
  row += country.name;
  row += Fill(22 - static_cast<int>(country.name.size()));
  row += '[';
  row += country.currency;
  row += ']';
  row += Fill(15 - static_cast<int>(country.currency.size()));
  row += IntText(country.centres, 4);
  row += HundredthsText(country.rate, 7);
  row += RealText(country.costPerSP, 8, 2);
  row += "  (";
  row += IntText(HoldingOf(PlayerAt(p), c), 6);
  row += "): ";
  // A row that reached column 80 would wrap, and every later row would stand below its field.
  const auto widest = static_cast<std::size_t>(kScreenColumns - 1);
  if (row.size() > widest) row.resize(widest);
  WriteLine(row);
}

void EnterOrder(int16_t p, int16_t c) {
  Player& player = PlayerAt(p);
  int32_t& order = OrderOf(player, c);
  if (CountryAt(c).centres == 0) {
    order = 0;
    return;
  }
  game.orderEntryLine = static_cast<int16_t>(game.orderEntryLine + 1);
  GotoXY(kOrderColumn, game.orderEntryLine);
  const int32_t lowerBound = -LargestSale(HoldingOf(player, c));
  if (player.noMovesReceived) {
    order = lowerBound;
    SetInputColours();
    Write(IntText(order));
    SetNormalColours();
    return;
  }
  order = AskOrder(p, c, lowerBound, kPurchaseLimit);
}

void EnterOrders(int16_t p) {
  Player& player = PlayerAt(p);
  Write(" Liegt ein Zug für diesen Spieler vor?"_cp);
  player.noMovesReceived = !AskOrdersArrived(p);
  WriteLine();
  WriteLine();
  WriteLine(" Bargeld = " + HundredthsText(player.cash, 8));
  WriteLine();
  WriteLine(" Land                  [Währung]         SCs   Kurs   Kj/SP  (Vorrat)"_cp);
  WriteLine(" ----                  ---------         ---   ----   -----  --------");
  WriteTablePage(p, 1);
  GotoXY(1, kHelpLine);
  WriteLine(" Sondertasten: \"*\"=max. Verkauf, \"/\"=\"-499\", <Esc> löscht Eingabezeile"_cp);
  game.orderEntryLine = kFirstTableLine - 1;
  for (int c = 1; c <= game.numCountries; ++c) {
    if (CountryAt(c).centres != 0 && game.orderEntryLine == kLastFreeLine) {
      // The page is full: the next rows take its place.
      ClearTableRows();
      WriteTablePage(p, c);
      game.orderEntryLine = kFirstTableLine - 1;
    }
    EnterOrder(p, static_cast<int16_t>(c));
  }
  // Column 1 below the last field; without any field, the first table line.
  GotoXY(1, game.orderEntryLine + 1);
}
