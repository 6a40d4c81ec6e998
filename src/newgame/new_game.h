#pragma once
// A new game (torvel --neu NAME): the classic board, the GM's answers in the program's own
// screens, and NAME.DAT written through the game file's writer, so that the first run reads it
// like any other.

#include <string>

// The message that refuses the new game when baseName.DAT, or a file whose name differs from it
// only in case, exists already; empty when the name is free.
std::string NewGameRefusal(const std::string& baseName);

// Asks for the game until the GM confirms it, writes baseName.DAT and waits for Enter.
void RunNewGame(const std::string& baseName);
