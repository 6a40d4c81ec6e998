#pragma once
// How the offer at the game's selection (journal_offer.cpp) sets up this run's journal
// (journal.cpp).

#include <string>

#include "journal/journal_lines.h"

// This run's journal, for the game file whose check value is given.
void StartJournal(const std::string& baseName, const std::string& gameFile);

// The run takes its answers from the recorded journal, as if they were typed.
void ReplayJournal(const JournalFile& recorded);

// The journal found at the selection, which this run's replaces: filed in the archive under the
// mark once the run's journal begins, with the turn it names (or, without one, this run's).
void FileReplacedJournal(std::string bytes, std::string mark, std::string turnKey);
