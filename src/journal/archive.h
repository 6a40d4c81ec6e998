#pragma once
// The archive NAME.ARCHIV/ keeps every turn: one folder per saved turn, named by the evaluated
// turn so that the names sort in the order of the game ("1901-1" for season 1 of 1901; a redo
// of that turn beside it: "1901-1.2"), and folders for journals that were replaced without being
// used ("1901-1.abgelehnt" for one the game master declined, "1901-1.unfertig" for an unfinished
// one that no longer matched the game file, "1901-1.unbenutzt" for one changed after its turn).

#include <string>

// The turn of the game state as a folder name: the year in at least four digits, "-", the season.
std::string TurnKey();
// "1901-1 (Frühjahr 1901)" (UTF-8), as the journal's header names the turn.
std::string TurnText();

// A folder below baseName.ARCHIV that does not exist yet, for a turn and a mark (empty for a
// saved turn), as a code page 437 path such as "BSP.ARCHIV/1901-1.2".
std::string NewArchiveFolder(const std::string& baseName, const std::string& turnKey,
                             const std::string& mark);

// A turn's folder name as a journal's header may name it: "1905-2", the year and the season.
bool IsTurnKey(const std::string& key);

// The files filed with the latest saved folder of a turn; each empty when it is not there.
struct ArchivedTurn {
  std::string folder;   // code page 437 path; empty when the turn has no saved folder
  std::string journal;  // NAME.PRO
  std::string written;  // NAME.DAT, the game file the turn wrote
  std::string read;     // NAME.OLD, the game file it read
};
ArchivedTurn LatestArchivedTurn(const std::string& baseName, const std::string& turnKey);

// The journal filed with the latest saved folder of the turn; empty when there is none.
std::string ArchivedJournal(const std::string& baseName, const std::string& turnKey);
