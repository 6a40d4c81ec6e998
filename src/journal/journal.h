#pragma once
// The questions of the dialogues whose answers the turn journal NAME.PRO records (journal_run.h
// has the journal across the run). Each reads its answer with the dialogue's own key read, where
// the dialogue would; a replayed journal, and after it another source of prepared answers
// (prepared_answers.h), answers first when it holds the answer, with the keys that type it, so
// that the answer goes through the same checks, cuts and messages as a typed one. The settled
// answer is recorded; during a replay it must be the recorded one: an answer that the dialogue
// does not take exactly as written stops the run with a message that names the journal's line.

#include <cstdint>

#include "state/game_state.h"

// The deadline, a line typed in the input colours.
Text AskDeadline();

// After " Liegt ein Zug für diesen Spieler vor?": true for "j".
bool AskOrdersArrived(int p);

// The order of player p for country c, typed in the order field at the cursor, within the bounds
// (EditOrderLine).
int32_t AskOrder(int p, int c, int32_t lowerBound, int32_t upperBound);

// After " Alles okay ?": true for "j". "n" drops the player's pass: the screen is typed again and
// only the second pass counts.
bool AskPlayerConfirmed(int p);

// The new number of centres of country c, typed at the cursor (EnterCentreCount).
int32_t AskCentres(int c);

// After " Alle Angaben in Ordnung ?"; "n" drops the counts of the pass, as above.
bool AskCentresConfirmed();
