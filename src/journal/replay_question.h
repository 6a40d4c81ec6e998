#pragma once
// The questions that offer a journal for a replay at the game's selection (code page 437, with
// the leading blank, without the answer prompt).

#include <string>

#include "journal/journal_lines.h"

// A journal recorded against this very game file: a finished turn is done again, an unfinished
// one goes on where it ends, which the question names: " BSP.PRO: Auswertung bei Spieler 3
// (Cora) fortsetzen?" when the journal ends inside that player's screen, "nach Spieler 2
// (Bruno)" when it ends with his confirmation.
std::string ReplayQuestion(const std::string& journalName, const JournalFile& recorded);

// A finished journal changed after its turn, while the game file is the one that turn wrote.
std::string RedoQuestion(const std::string& journalName, const std::string& turnKey);
