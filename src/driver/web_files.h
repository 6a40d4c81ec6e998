#pragma once
// The game's web folder NAME.WEB/ in the runs of the program: kept up to date by every turn that
// is saved once the folder exists, and made (again) from the archive by `torvel --web NAME`.
// A game without the folder runs as if there were none.

#include <string>
#include <string_view>
#include <vector>

// Before anything of the game is written: NAME.WEB, when it is there, must be a folder (or a link
// to one), and the files a turn writes in it must be able to take a plain file (no folder in a
// file's place, no link to a pipe, a device or another file of the turn); otherwise the run stops
// with the file named and the consequence after the message.
void CheckWebFolder(const std::string& baseName, std::string_view consequence);

// Once the turn's reports are staged and before the end of the turn advances the season: the
// folder's files that the turn changes, staged for the commit, when the game has the folder.
void StageWebFolderOfTheTurn();

// A new game's web folder, before its first turn, staged for the commit of its game file; gives
// the line that says so once it is written.
std::vector<std::string> StageNewWebFolder(const std::string& baseName);

// torvel --web NAME (NAME in UTF-8, as given on the command line): the folder made from every
// turn of the archive, only files whose bytes change written; gives the exit code.
int MakeWebFolder(const char* name);
