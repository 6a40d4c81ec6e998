#pragma once

void ComputeNetDemand();
void MoveRates();
void ComputeCostPerSP();
void UpdateMarket();
