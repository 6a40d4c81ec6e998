#pragma once
// A redo of the turn that wrote the game file, without the game master's copy of NAME.OLD over
// it: the run reads the game from the bytes that turn read, and every reading of the game file
// gives those bytes, while the game file itself stays what the commit checks is unchanged and
// then replaces.

#include <string>

// From now on reading the file `name` (the game file) gives readBytes; the commit checks that the
// file still holds onDisk, the bytes it holds now.
void ReadGameFileInstead(const std::string& name, std::string onDisk, std::string readBytes);

// The bytes that reading the file `name` gives instead of its own, or nullptr.
const std::string* GameFileReadInstead(const std::string& name);

// What the game file must hold at the commit while the run reads other bytes, or nullptr.
const std::string* GameFileOnDisk();

// Every reading of the game file is its own again (a fresh run).
void ForgetGameFileInstead();
