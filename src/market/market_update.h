#pragma once
// The exchange: every running rate moves by the turn's net demand after all orders are settled,
// and the cost of one SP through each currency follows from rate and supply centres.

// netDemand of every country: the sum of all players' orders for it.
void ComputeNetDemand();
// Moves every running rate (rate not 0) by netDemand div unitsPerTick, never below 1.
void MoveRates();
// costPerSP = rate / centres of every country with centres, and the cheapest of them
// (2147483647.0 when no country has centres).
void ComputeCostPerSP();
// ComputeNetDemand, MoveRates, ComputeCostPerSP.
void UpdateMarket();

inline constexpr long double kNoCheapestCostPerSP = 2147483647.0L;
