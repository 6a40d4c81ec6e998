#pragma once
// The questions of a new game, in the program's own screens: the game's name, its GM, the first
// and the last year, then the players, each with a pseudonym and cash in Kj, until an empty
// pseudonym (or the twentieth player). An answer that the game file cannot hold is asked again,
// with the reason on line 24.

#include <optional>
#include <string>

#include "state/game_state.h"

// Asks everything for baseName.DAT and fills the game state with the answers.
void AskNewGame(const std::string& baseName);

// The screen that shows what the game file will hold, ending with the cursor on line 21.
void ShowNewGame(const std::string& baseName);

// A year as typed: an optional sign and digits, blanks around them; within -32768..32767.
std::optional<int16_t> YearOf(const Text& typed);
// Cash in Kj as typed: digits with up to two decimals after "." or ",", blanks around them; in
// hundredths within the 32-bit range.
std::optional<int32_t> CashOf(const Text& typed);
