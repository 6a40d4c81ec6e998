#pragma once
// Two runs on the same game at once would each write their own NAME.DAT and one GM's orders
// would be lost. A run therefore holds an exclusive lock on its game file while it runs; the
// lock dies with the process, so a killed run never blocks the next one, and it leaves no
// file behind.

#include <string>

// Locks baseName.DAT; when another run holds it, the run stops at once with a message. True
// when the lock is held (false when the file is gone or the file system has no locks).
bool LockGame(const std::string& baseName);

// Releases the lock (the end of the process does the same).
void UnlockGame();
