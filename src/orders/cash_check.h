#pragma once
// The costing of one player's orders at the rates of the start of the turn, and the cut of
// purchases that cash plus sale proceeds cannot pay. Sales are never cut.

#include <cstdint>

// Costs the orders, cuts the purchases when cash is short, and writes from the cursor the
// shortage line (after a cut), an empty line and " Bargeld = " with the cash after the orders.
void CheckCash(int16_t p);

// True when cash plus the proceeds of the current orders' sales cannot pay their purchases,
// that is when CheckCash will cut. Changes nothing.
bool CashIsShort(int16_t p);

void SumSaleProceeds(int16_t p);  // sets saleProceeds
void SumPurchaseCost(int16_t p);  // sets purchaseCost
int16_t CountPurchases(int16_t p);
// The highest country number with a purchase order, 0 when there is none.
int16_t LastPurchase(int16_t p);

// Sets reductionFactor and purchasesReduced and lowers the purchases so that cash plus
// saleProceeds pays them. Only for a shortage: the purchases cost more than that money.
void CutPurchases(int16_t p);
