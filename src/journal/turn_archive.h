#pragma once
// The turn's folder of the archive (archive.h): what the game's folder holds after the turn, filed
// with the turn's commit, so that the archive has it exactly when the turn is saved.

#include <string>

// The journal once complete: the archive files its text (an empty baseName forgets it).
void KeepJournalForTheArchive(const std::string& baseName, const std::string& turnKey,
                              const std::string& journalFile, std::string text);

// Right before the commit, when every file of the turn is staged: the turn's folder of the
// archive, holding a copy of each file of the game that the turn puts in place and the journal.
// Its NAME.OLD is the game file as the turn read it, byte for byte (not its line copy), so that
// it can be put back for a redo of the turn; a file made once for the game is never filed.
void FileTurnInArchive();
