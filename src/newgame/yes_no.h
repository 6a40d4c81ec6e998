#pragma once
// The yes/no questions of a new game's dialogue.

#include <string_view>

// Writes the question and " (j/n) : " and waits for J, j, N or n, as every question of the
// program does; ends the line and returns true for yes. At a terminal every other key is
// ignored; in a key script a key that is no answer stops the run, naming the question and the
// key, since every later key would answer something else than the script meant.
bool AskNewGameYesNo(std::string_view question);
