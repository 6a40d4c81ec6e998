#pragma once
// A new game (torvel --neu NAME): the classic board, the GM's answers in the program's own
// screens, and NAME.DAT written through the game file's writer, so that the first run reads it
// like any other.

#include <functional>
#include <string>
#include <vector>

// The message that refuses the new game when baseName.DAT, or a file whose name differs from it
// only in case, exists already; empty when the name is free.
std::string NewGameRefusal(const std::string& baseName);

// What a new game gets beside its game file (the players' first forms, the web folder), staged
// for the same commit as NAME.DAT; gives the lines that say so once it is saved.
using NewGameCompanions = std::function<std::vector<std::string>()>;

// Asks for the game until the GM confirms it, writes baseName.DAT with its companions and waits
// for Enter.
void RunNewGame(const std::string& baseName, const NewGameCompanions& companions);
