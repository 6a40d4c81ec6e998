#pragma once
#include <string>
#include <string_view>

#include "gamefile/game_file_read.h"

// The line-by-line copy of a game file: every line (at most 255 characters) with CR LF, up to
// the end of the file or a Ctrl-Z; at least one line.
std::string LineCopyOf(std::string_view content);

// Prepares the line copy of the game file read for NAME.OLD and says so on the console. The copy
// is put in place when the turn is saved, right before the new NAME.DAT.
void BackupGameFile(const GameFileBytes& gameFile);
