#pragma once
// Game states after a turn, set up by hand, from which the reports are written in the tests.

#include <string>
#include <vector>

// The turn of the text report's example: Beispiel, Herbst 1905, three players and three
// countries, Lira losing its last centres in this turn and Peseta out since an earlier one.
void SetUpExampleTurn();

// The last turn of a small game, Kleinkrieg, Herbst 1910: a country out in this turn (Gulden),
// one out since earlier (Rubel), a cut purchase, a player without orders, a tie for the largest
// holding, every kind of order image, and a place change in the final SP table.
void SetUpLastTurnOfSmallGame();

// A running game of n players and m countries (n, m >= 0) with plain values, for the rules
// that depend on the sizes of the tables. Player p holds 100 * p units of every currency and
// is ranked by player number, before and after.
void SetUpPlainGame(int players, int countries);

// The bytes of tests/reports/data/<name>.
std::string DataFile(const std::string& name);

// The lines of a report without their CR LF; a text that does not end in CR LF gets a last
// entry "<no line end>" so that the tests see it.
std::vector<std::string> ReportLines(const std::string& text);
