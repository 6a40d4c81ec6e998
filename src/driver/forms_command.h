#pragma once
// torvel --formulare NAME: the order form of every player for the game file as it is, written
// into NAME.POST/ (made when it is missing) without a deadline, which only a run asks for. The
// game's secret NAME.KEY is made when it is missing; nothing else is touched.

// Writes the forms; gives the exit code.
int WriteFormsCommand(const char* name);
