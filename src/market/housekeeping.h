#pragma once

void ComputeLargestHoldings();
void FinishTurn();
