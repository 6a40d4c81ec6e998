#pragma once
// A terminal for tests behind the seam of terminal_io.h: keys come from a string, and what the
// mirror sends is kept to be read. It waits as the program's terminal does (the hook, then the
// flush) when a key is wanted and its keys are used up; a hook may add keys then.

#include <string>
#include <string_view>

// The test terminal from now on, with these keys and a blank picture of 80x25.
void UseTestTerminal(std::string_view keys);
// The test terminal as one of that many lines (80 columns): 24 gives the short view, fewer the
// warning. Nothing of what the terminal showed is known afterwards.
void SetTestTerminalLines(int lines);
// Appends keys for the test terminal.
void AddTestKeys(std::string_view keys);
// What the mirror has produced since the last call, written or not.
std::string TakeMirrorOutput();
