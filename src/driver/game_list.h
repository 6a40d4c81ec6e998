#pragma once
// The games in the folder, named where a mistyped name was not found.

#include <string>
#include <vector>

// " Vorhandene Partien: A, B" in at most 79 characters: when not every name fits, as many as
// fit followed by ", ..."; empty when there are none.
std::string GameListLine(const std::vector<std::string>& games);
