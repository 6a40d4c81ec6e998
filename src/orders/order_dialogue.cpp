#include "orders/order_dialogue.h"

#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "journal/journal.h"
#include "orders/cash_check.h"
#include "orders/order_entry.h"
#include "orders/order_limits.h"
#include "orders/order_summary.h"
#include "orders/settlement.h"
#include "state/game_state.h"

namespace {

void WriteStanding(const Player& player) {
  WriteLine(" Pseudonym: " + player.pseudonym.substr(0, 14) + std::string(10, ' ') +
            " SP: " + HundredthsText(player.spBefore, 9) + " (" + IntText(player.spRank) + ".) " +
            " Geld: " + HundredthsText(player.moneyBefore, 9) + " (" + IntText(player.moneyRank) +
            ".)");
}

// The cash lines go below the last row when the whole table is on the screen and they and the
// question fit above the help line. Otherwise they replace the table, and the orders as they
// will be settled are listed under them, so the game master still sees all he confirms.
void ShowCashCheck(int16_t p) {
  const int linesNeeded = (CashIsShort(p) ? 1 : 0) + 4;  // shortage, empty, cash, empty, question
  const bool wholeTableShown = CountriesWithCentres() <= kRowsPerPage;
  if (wholeTableShown && WhereY() + linesNeeded - 1 <= kLastFreeLine) {
    CheckCash(p);
    return;
  }
  for (int y = kTableHeaderLine; y <= kLastFreeLine; ++y) {
    GotoXY(1, y);
    ClearToEndOfLine();
  }
  GotoXY(1, kTableHeaderLine);
  CheckCash(p);
  WriteLine();
  WriteOrderSummary(p);
}

}  // namespace

void RunPlayerOrderDialogue(int16_t p) {
  for (;;) {
    ClearScreen();
    WriteLine();
    WriteStanding(PlayerAt(p));
    WriteLine();
    EnterOrders(p);
    ShowCashCheck(p);
    WriteLine();
    Write(" Alles okay ?");
    if (AskPlayerConfirmed(p)) break;
  }
  SettleOrders(p);
}
