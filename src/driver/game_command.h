#pragma once
// What the commands on one game (torvel --pruefen NAME, --eingang NAME, --formulare NAME,
// --web NAME) share: the game's name as the selection takes it, the answer when there is no such
// game, and the end of a command that stops with a message.

#include <cstdio>
#include <functional>
#include <string>

// The game's base name from a command-line argument in UTF-8: code page 437, at most the 8
// characters the selection takes; "?" for a name without a code page 437 form.
std::string CommandGameName(const char* arg);

// A line of text in code page 437 written to `to` in UTF-8.
void PrintCommandLine(std::FILE* to, const std::string& text);

// Whether the game file of `name` is there (FindGameFile: `name` then spelt as in the folder;
// a game file that cannot be read stops the command); when it is not, the games that are there
// and the message " Datei "NAME.DAT" nicht gefunden!" are written to `to`.
bool FindCommandGame(std::string& name, std::FILE* to);

// Runs a command's work, which gives the command's exit code: a stop gives its exit code (an
// error, when it came with the code of a finished run) and its message on standard error, as do
// a lack of memory and an internal error. The game's lock, when the command took it, is given
// back.
int RunGameCommand(const std::function<int()>& work);
