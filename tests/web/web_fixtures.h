#pragma once
// Test support for the web folder: the turns of a small synthetic game whose texts the pages
// must escape, filed in an archive as a run files them, in a scratch directory.

#include <filesystem>
#include <string>

#include "web/history.h"

inline constexpr int kSyntheticTurns = 6;

// The game state right after the reports of turn k (0 .. kSyntheticTurns - 1) of the synthetic
// game: four countries, one of which loses its last centres in turn 1; five players with
// umlauts, quotation marks, angle brackets, tabs and control bytes in their names; the game
// ends with the last turn. The values after the turn are those of the program's own valuation.
// `variant` changes the orders' effect, as a redo of the turn with other answers would.
void SetUpSyntheticTurn(int k, int variant = 0);

// Files the turn of the game state in the archive of baseName as a run does (NAME.TAB and
// NAME.HTM as the reports write them, then NAME.DAT after the end of the turn, which advances
// the game state to the next turn), in the folder `folderName` ("1901-1", "1901-1.2").
void FileTurn(const std::string& baseName, const std::string& folderName);

// The page the reports write for the turn of the game state.
std::string PageOfTurn();

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
