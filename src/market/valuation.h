#pragma once
// Every player is valued in money and in SP twice a run, before the turn (afterTurn false) and
// after it (afterTurn true), and put in order by each value, largest first.

#include <array>
#include <cstdint>

#include "state/game_state.h"

// Cash plus the holdings of every country with centres at its rate, in 0.01 Kj.
int32_t MoneyValue(int p);
// In 0.01 SP. While the game goes on: holdings x centres of every country with centres plus the
// cash converted at cheapestCostPerSP (to nearest, ties to even). Once gameOver is set: only
// whole hundreds of units count, (holdings div 100) x (centres x 100), and no cash.
int32_t SpValue(int p);

// Values every player, stores moneyBefore or moneyAfter, sorts moneyOrder and, before the turn
// only, writes moneyRank.
void RankByMoney(bool afterTurn);
// The same with SpValue, spBefore / spAfter, spOrder and spRank.
void RankBySp(bool afterTurn);

// Selection sort of moneyOrder (spOrder) by the pass's values, always starting from player order
// 1..numPlayers. Equal values keep no stable order: the exchange can move an earlier player
// behind a later one with the same value.
void SortByMoney(bool afterTurn);
void SortBySp(bool afterTurn);

enum class Ranking { kMoney, kSp };

// The position in first..last of the order array of `ranking` holding the largest value of the
// pass; among equal values the lowest position.
int BestFrom(Ranking ranking, int first, int last, bool afterTurn);

using OrderArray = std::array<int32_t, kMaxPlayers + 1>;

// Exchanges entries i and j (each 1..20) of an order array.
void SwapOrderEntries(OrderArray& order, int i, int j);
