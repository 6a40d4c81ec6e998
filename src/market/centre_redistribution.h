#pragma once
// The supply centres change hands once a year, in the centre-change season: the game master
// types every country's new number, sees the total against totalCentres, and confirms or types
// everything again. Only the confirmation replaces centres.

// The whole dialogue; returns at once in every other season.
void RedistributeCentres();
// Country c's line: "ist bereits ex!" for a country without centres (newCentres 0), else the
// old number and the entry of the new one into newCentres.
void ShowCentreLine(int c);
