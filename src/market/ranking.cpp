#include "market/valuation.h"

#include <array>
#include <cstdint>
#include <string>

#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

enum class Ranking { kMoney, kSp };

using OrderArray = std::array<int32_t, kMaxPlayers + 1>;

// Entry 0 is unused. The check is against kMaxPlayers, not numPlayers, so it guards the array and
// not the current player count.
int32_t& OrderEntry(OrderArray& order, int i) {
  if (i < 1 || i > kMaxPlayers) {
    ErrorStop(std::string(" Interner Fehler: Platz "_cp) + std::to_string(i) +
              std::string(" der Rangliste liegt außerhalb ihrer Grenzen."_cp));
  }
  return order[static_cast<std::size_t>(i)];
}

OrderArray& OrderOf(Ranking ranking) {
  return ranking == Ranking::kMoney ? game.moneyOrder : game.spOrder;
}

int32_t PassValue(Ranking ranking, int p, bool afterTurn) {
  const Player& player = PlayerAt(p);
  if (ranking == Ranking::kMoney) return afterTurn ? player.moneyAfter : player.moneyBefore;
  return afterTurn ? player.spAfter : player.spBefore;
}

// The position in first..last of the order array of `ranking` holding the largest value of the
// pass; among equal values the lowest position.
int BestFrom(Ranking ranking, int first, int last, bool afterTurn) {
  OrderArray& order = OrderOf(ranking);
  int best = first;
  for (int j = first + 1; j <= last; ++j) {
    if (PassValue(ranking, OrderEntry(order, j), afterTurn) >
        PassValue(ranking, OrderEntry(order, best), afterTurn)) {
      best = j;
    }
  }
  return best;
}

// Exchanges entries i and j (each 1..20) of an order array.
void SwapOrderEntries(OrderArray& order, int i, int j) {
  int32_t& a = OrderEntry(order, i);
  int32_t& b = OrderEntry(order, j);
  const int32_t kept = a;
  a = b;
  b = kept;
}

// Selection sort of the order array by the pass's values, always starting from player order
// 1..numPlayers. Equal values keep no stable order: the exchange can move an earlier player
// behind a later one with the same value.
void SortOrder(Ranking ranking, bool afterTurn) {
  OrderArray& order = OrderOf(ranking);
  for (int i = 1; i <= game.numPlayers; ++i) OrderEntry(order, i) = i;
  // Values 5, 5, 9 show the lost stability: the first step swaps places 1 and 3, giving players 3,
  // 2, 1, so player 1 ends behind player 2.
  for (int i = 1; i <= game.numPlayers - 1; ++i) {
    SwapOrderEntries(order, i, BestFrom(ranking, i, game.numPlayers, afterTurn));
  }
}

void SortByMoney(bool afterTurn) {
  SortOrder(Ranking::kMoney, afterTurn);
}
void SortBySp(bool afterTurn) {
  SortOrder(Ranking::kSp, afterTurn);
}

void Rank(Ranking ranking, bool afterTurn) {
  for (int p = 1; p <= game.numPlayers; ++p) {
    Player& player = PlayerAt(p);
    if (ranking == Ranking::kMoney) {
      (afterTurn ? player.moneyAfter : player.moneyBefore) = MoneyValue(p);
    } else {
      (afterTurn ? player.spAfter : player.spBefore) = SpValue(p);
    }
  }
  if (ranking == Ranking::kMoney) {
    SortByMoney(afterTurn);
  } else {
    SortBySp(afterTurn);
  }
  // The places are those before the turn; the reports set them beside the order after it.
  if (afterTurn) return;
  OrderArray& order = OrderOf(ranking);
  for (int i = 1; i <= game.numPlayers; ++i) {
    Player& player = PlayerAt(OrderEntry(order, i));
    (ranking == Ranking::kMoney ? player.moneyRank : player.spRank) = i;
  }
}

}  // namespace

void RankByMoney(bool afterTurn) {
  Rank(Ranking::kMoney, afterTurn);
}
void RankBySp(bool afterTurn) {
  Rank(Ranking::kSp, afterTurn);
}
