#pragma once
#include <string>

// Copies baseName.DAT line by line to baseName.OLD and reports it on the console.
void BackupGameFile(const std::string& baseName);
