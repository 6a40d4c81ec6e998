#include "orders/cash_check.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "orders/player_tables.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

// Sums and products run in 64 bits: a purchase of a million units already costs more than a
// 32-bit field holds, and must be cut, not wrapped. Orders are bounded by the editor, so 20 of
// these products cannot reach the 64-bit limit.
int64_t SaleTotal(Player& player) {
  int64_t total = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    const int32_t order = OrderOf(player, c);
    if (order < 0) total += static_cast<int64_t>(CountryAt(c).rate) * -static_cast<int64_t>(order);
  }
  return total;
}

int64_t PurchaseTotal(Player& player) {
  int64_t total = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    const int32_t order = OrderOf(player, c);
    if (order > 0) total += static_cast<int64_t>(CountryAt(c).rate) * order;
  }
  return total;
}

int64_t Available(const Player& player) {
  return static_cast<int64_t>(player.cash) + player.saleProceeds;
}

}  // namespace

void SumSaleProceeds(int16_t p) {
  Player& player = PlayerAt(p);
  player.saleProceeds =
      CheckedInt32(SaleTotal(player), std::string("dem Verkaufserlös"_cp) + OfPlayer(p));
}

void SumPurchaseCost(int16_t p) {
  Player& player = PlayerAt(p);
  player.purchaseCost = CheckedInt32(PurchaseTotal(player), "den Einkaufskosten" + OfPlayer(p));
}

int16_t CountPurchases(int16_t p) {
  Player& player = PlayerAt(p);
  int16_t count = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    if (OrderOf(player, c) > 0) ++count;
  }
  return count;
}

int16_t LastPurchase(int16_t p) {
  Player& player = PlayerAt(p);
  int16_t last = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    if (OrderOf(player, c) > 0) last = static_cast<int16_t>(c);
  }
  return last;
}

bool CashIsShort(int16_t p) {
  Player& player = PlayerAt(p);
  return static_cast<int64_t>(player.cash) + SaleTotal(player) < PurchaseTotal(player);
}

void CutPurchases(int16_t p) {
  Player& player = PlayerAt(p);
  const int64_t available = Available(player);
  const int64_t cost = PurchaseTotal(player);
  if (available < 0 || cost <= available) {
    ErrorStop(std::string(" Interner Fehler: Einkäufe"_cp) + OfPlayer(p) +
              std::string(" sollen ohne Geldmangel gekürzt werden."_cp));
  }
  player.reductionFactor =
      Real48::From(static_cast<long double>(available) / static_cast<long double>(cost),
                   std::string("dem Kürzungsfaktor"_cp) + OfPlayer(p));
  player.purchasesReduced = true;
  if (CountPurchases(p) == 1) {
    // One purchase alone: the most units the money pays for, without the factor's rounding.
    const int16_t b = LastPurchase(p);
    OrderOf(player, b) = static_cast<int32_t>(available / CountryAt(b).rate);
    return;
  }
  const long double factor = player.reductionFactor;
  for (int c = 1; c <= game.numCountries; ++c) {
    int32_t& order = OrderOf(player, c);
    if (order > 0)
      order = static_cast<int32_t>(std::trunc(static_cast<long double>(order) * factor));
  }
}

void CheckCash(int16_t p) {
  Player& player = PlayerAt(p);
  player.purchasesReduced = false;
  SumSaleProceeds(p);
  if (Available(player) < 0) {
    // The game file reader admits no negative cash or rates; the cut would turn purchases into
    // sales with a negative factor.
    ErrorStop(std::string(" Fehler: Bargeld und Verkaufserlös"_cp) + OfPlayer(p) +
              " sind zusammen negativ: " + std::to_string(Available(player)) + ".");
  }
  // The cost before a cut need not fit its 32-bit field; only the cost that is settled is kept.
  if (Available(player) < PurchaseTotal(player)) {
    CutPurchases(p);
    WriteLine(std::string(" Nicht genug Bargeld vorhanden - Einkäufe werden gekürzt (Faktor: "_cp) +
              RealText(player.reductionFactor, 7, 5) + ")");
  }
  SumPurchaseCost(p);
  WriteLine();
  WriteLine(" Bargeld = " + HundredthsText(Available(player) - player.purchaseCost, 8));
}
