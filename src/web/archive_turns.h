#pragma once
// The turns of a game as its archive NAME.ARCHIV/ holds them, for making the web folder anew.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/web_folder.h"

// The turn and the redo number of an archive folder's name: "1905-2" is turn 2 of 1905, the
// first of its folders; "1905-2.3" its third. None for every other name, such as the folders
// of journals that were declined, left unfinished or unused ("1905-2.abgelehnt").
struct ArchiveFolderName {
  int16_t year = 0;
  int16_t season = 0;
  int redo = 1;
};
std::optional<ArchiveFolderName> TurnFolderName(std::string_view name);

// Every saved turn of the game baseName (as the run names it, such as "BSP"), in the order of
// the game, each from the latest of its folders (a redo replaces its turn): its record made
// from the folder's game file, which holds the game after the turn, and its NAME.TAB (whether
// the game ended with it), and its page, the folder's NAME.HTM. A game without an archive has
// no turns. A turn folder without one of these files, or with a malformed game file, stops the
// run with a message that names the file. The game state is left as it was.
std::vector<TurnWithPage> ArchivedTurns(const std::string& baseName);
