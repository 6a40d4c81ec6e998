#pragma once
// NAME.AUS: the evaluated turn as plain text in fixed columns, for the mail to the players.

#include <cstdint>
#include <string>

// "+" for a purchase, "-" for a sale, a blank for no order.
char OrderSignChar(int32_t order);

// The first line of NAME.AUS, without its line end: game, season and year, the game master
// centred before the deadline.
std::string TextHeaderLine();

// The whole of NAME.AUS, every line ended by CR LF, from the game state after the turn.
std::string TextReportText();

// Writes TextReportText() as gameFileName + ".AUS".
void WriteTextReport();
