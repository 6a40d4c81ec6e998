#pragma once
// What the three reports of a turn share: the players of the ranking tables, the condition of
// a country, the change of a value and the writing of a finished report file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/game_state.h"

// The player in place `place` of a ranking order (moneyOrder or spOrder); a place or a player
// number outside its table stops the run.
const Player& RankedPlayer(const std::array<int32_t, kMaxPlayers + 1>& order, int place);

// numCountries as the width of a table: a count below 0 is an empty table, as every loop over
// the countries treats it.
int CountryColumns();
// numPlayers as the length of a table, the same way.
int PlayerRows();

// after - before without leaving the integer range: the changes of the ranking tables are
// shown exactly even where the two values lie more than 2^31 apart.
int64_t Change(int32_t after, int32_t before);

// Writes the whole text of a report as the file gameFileName + extension, replacing an older
// one.
void WriteReportFile(std::string_view extension, std::string text);
