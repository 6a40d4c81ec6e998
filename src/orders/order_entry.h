#pragma once
// The order screen of one player from the orders question to the last order field: the cash,
// the table of the countries with supply centres and one order field at the end of each row.

#include <cstdint>

// Asks whether orders arrived, shows the table and takes (or, without orders, fills in) one
// order per country with centres. The cursor ends at column 1 below the last order field.
// Rows beyond one page (lines 11 to 22) are shown a page at a time, so no row or field ever
// reaches the help line.
void EnterOrders(int16_t p);

// The number of countries with supply centres: the rows of the table.
int CountriesWithCentres();

// One row of the table at the cursor, with a line end; nothing for a country without centres.
void WriteCountryLine(int16_t p, int16_t c);

// The order of player p for country c: typed into the field at the end of its row, the largest
// sale without orders, 0 for a country without centres.
void EnterOrder(int16_t p, int16_t c);
