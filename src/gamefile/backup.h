#pragma once
#include <string>

// Copies baseName.DAT line by line to baseName.OLD and reports it on the console. The copy is
// put in place when the turn is saved, right before the new baseName.DAT.
void BackupGameFile(const std::string& baseName);
