/*
 * Gives the market functions empty bodies that leave all game data unchanged, except
 * InitializeGameEnd, which clears gameOver so that a run starts undecided.
 */
#include "market/centre_redistribution.h"
#include "market/game_end.h"
#include "market/housekeeping.h"
#include "market/market_update.h"
#include "market/valuation.h"
#include "state/game_state.h"

void ComputeNetDemand() {}
void MoveRates() {}
void ComputeCostPerSP() {}
void UpdateMarket() {}
void RankByMoney(bool) {}
void RankBySp(bool) {}
void RedistributeCentres() {}
void InitializeGameEnd() { game.gameOver = false; }
void CheckGameEnd() {}
void ComputeLargestHoldings() {}
void FinishTurn() {}
