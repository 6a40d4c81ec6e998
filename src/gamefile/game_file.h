#pragma once
#include <string>
#include <vector>

// Reads baseName.DAT into the game state and shows the game's header on the console, then waits
// for Enter below it.
void ReadGameFile(const std::string& baseName);
// Its two halves, for a run that has something to do once the game is read and before the wait.
void ReadGameFileAndShowHeader(const std::string& baseName);
void WaitBelowGameHeader();
// Reads a game file by its whole name (such as BSP.ARCHIV/1901-1/BSP.DAT) into the game state
// without a word on the console and without taking it for the file that the turn replaces: for
// the game files of the archive. A malformed file stops the run as NAME.DAT would.
void ReadGameFileQuietly(const std::string& fileName);

// Reads baseName.DAT as a run reads it, with nothing on the console and nothing changed or
// guarded: every problem it can find (" Fehler in NAME.DAT, Zeile N: ..."), in the order of the
// file, reading on after each where the file allows it. The game state holds what was read.
std::vector<std::string> CheckGameFile(const std::string& baseName);

// Writes the persistent game state to baseName.DAT, replacing the file.
void WriteGameFile(const std::string& baseName);

// Module start: the file operations use the real system calls.
void InitializeGameFile();
