#pragma once
// torvel --formulare NAME: the order form of every player for the game file as it is, written
// into NAME.POST/ (made when it is missing) without a deadline, which only a run asks for. The
// game's secret NAME.KEY is made when it is missing; nothing else is touched.

#include <string>
#include <vector>

// The forms of the game state's turn, without a deadline, staged for the commit into
// name.POST/, and NAME.KEY when it is missing; gives the lines that say so once they are written.
std::vector<std::string> StageForms(const std::string& name);

// Writes the forms; gives the exit code.
int WriteFormsCommand(const char* name);
