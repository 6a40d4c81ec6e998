#pragma once
#include <string>

// Reads baseName.DAT into the game state and shows the game's header on the console.
void ReadGameFile(const std::string& baseName);

// Writes the persistent game state to baseName.DAT, replacing the file.
void WriteGameFile(const std::string& baseName);

// Module start: the file operations use the real system calls.
void InitializeGameFile();
