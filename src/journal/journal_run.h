#pragma once
// The turn journal across the steps of a run: offered at the game's selection, begun once the
// game file is read, closed after the last answer, before the turn is saved.

#include <string>

// With the game's lock held, before anything else of it is asked: a journal that was recorded
// against exactly this game file is offered for a replay with one yes/no question. With "j"
// the run takes its answers as if they were typed; with "n" it starts afresh, and the declined
// journal is filed in the archive before this run's journal replaces it (so is an unfinished
// journal of another game file, and a finished one changed after its turn was filed).
void OfferJournal(const std::string& baseName);

// Once the game file is read: this run's journal begins (during a replay it is written only
// once every recorded answer is taken).
void BeginJournal();

// After the last answer: the journal is complete and written, and the turn's folder of the
// archive is prepared for the commit of the turn.
void CloseJournal();

// At the end of a run that stops early: what is recorded and not yet written goes out, if it
// can; a failure here is not reported again.
void WriteJournalAtStop();

// Program start: no journal.
void InitializeJournal();
