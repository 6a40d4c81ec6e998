#pragma once
// Every player is valued in money and in SP twice a run, before the turn (afterTurn false) and
// after it (afterTurn true), and put in order by each value, largest first.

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
