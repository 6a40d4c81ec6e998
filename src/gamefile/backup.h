#pragma once
#include <string>

// The line-by-line copy of a game file: every line (at most 255 characters) with CR LF, up to
// the end of the file or a Ctrl-Z; at least one line.
std::string LineCopyOf(const std::string& content);

// Copies baseName.DAT line by line for baseName.OLD and says so on the console. The copy is
// put in place when the turn is saved, right before the new baseName.DAT.
void BackupGameFile(const std::string& baseName);
