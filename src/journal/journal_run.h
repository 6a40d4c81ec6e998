#pragma once
// The turn journal across the steps of a run: offered at the game's selection, begun once the
// game file is read, closed after the last answer, before the turn is saved.

#include <string>

#include "gamefile/game_file_read.h"

// With the game's lock held, before anything else of it is asked: a journal that was recorded
// against exactly this game file is offered at a terminal for a replay with one yes/no
// question; so is a finished one that the game master changed after its turn while the game
// file is still the one that turn wrote (its turn is done again from the game file that turn
// read). With "j" the run takes its answers as if they were typed; with "n" it starts afresh,
// and the declined journal is filed in the archive before this run's journal replaces it (so is
// an unfinished journal of another game file, and a finished one changed after its turn was
// filed). A key script means the same whatever lies beside it: without a terminal no journal
// is offered, and one that would have been is filed as declined; a replay is asked for with
// RequestReplay.
void OfferJournal(const std::string& baseName, const GameFileBytes& gameFile);

// `torvel --protokoll`: the journal that would be offered is taken without the question, and a
// run without one stops at the offer, naming why, before anything is written.
void RequestReplay(bool requested);

// True while a replayed journal holds every answer of the turn (a redo, or a finished journal
// taken again): nothing but the journal answers the run's questions.
bool ReplayTakesEveryAnswer();

// Once the game file is read: this run's journal begins (during a replay it is written only
// once every recorded answer is taken).
void BeginJournal();

// After the last answer: the journal is complete and written, and kept for the turn's folder of
// the archive (turn_archive.h).
void CloseJournal();

// At the end of a run that stops early: what is recorded and not yet written goes out, if it
// can; a failure here is not reported again.
void WriteJournalAtStop();

// Program start: no journal, no source of prepared answers; the journal takes the keys that
// come before the keyboard's (input_source.h).
void InitializeJournal();
