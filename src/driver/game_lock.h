#pragma once
// Two runs on the same game at once would each write their own NAME.DAT, and one GM's orders
// would be lost. A run therefore holds an exclusive lock on its game while it runs. The lock
// sits on NAME.LCK, an empty file beside the game file (where a link leads) that is never
// renamed, so it stays the same while NAME.DAT is replaced by a rename. The lock dies with the
// process, so a killed run never blocks the next one; the file may stay in the directory.

#include <string>

// Locks the game of baseName.DAT; when another run holds it, the run stops at once with a
// message. A lock file that cannot be created stops the run too: the turn could not be saved
// there. A file system without locks lets the run go on without one, with a warning on
// the screen.
void LockGame(const std::string& baseName);

// Releases the lock (the end of the process does the same). A run that leaves no temporary file
// and no commit record stamps the game's folders first (game_folder.h).
void UnlockGame();
