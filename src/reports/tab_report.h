#pragma once
// NAME.TAB: the exchange table and the two rankings of the turn as tab-separated fields, for
// spreadsheets.

#include <string>
#include <string_view>

// The text with every blank removed, wherever it stands.
std::string StripBlanks(std::string_view text);

// The whole of NAME.TAB, every line ended by CR LF, from the game state after the turn.
std::string TabReportText();

// Writes TabReportText() as gameFileName + ".TAB".
void WriteTabReport();
