#pragma once
// The temporary files and folders that a killed run may have left.

#include <string>

// Removes the temporary files that a killed run may have left beside the files of baseName
// (NAME.DAT, .OLD, .AUS, .TAB, .HTM, .PRO, .KEY, also where a link leads), the temporary folders
// of NAME.POST and NAME.WEB beside them, and whatever is temporary in those two folders and in the
// archive; nothing when the folders are as the last run left them (game_folder.h). Only
// entries named exactly as this program names its temporary files are touched; the commit record
// is not one of them. Only safe while the run holds the game's lock, and once a commit record
// has been completed.
void RemoveLeftoverTemporaryFiles(const std::string& baseName);
