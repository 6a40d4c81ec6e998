#pragma once
// The two small steps around the reports: the largest holding of every currency, and the end of
// the turn that takes countries without centres out of the market and advances the season.

// largestHolding of country c: the largest holding of its currency among all players, at
// least 0.
void LargestHoldingOf(int c);
void ComputeLargestHoldings();
// Rate and every holding of a country without centres become 0; then the season advances,
// past seasonsPerYear to season 1 of the next year.
void FinishTurn();
