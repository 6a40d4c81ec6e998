// Placeholder bodies until the game file module is built; each does nothing.
#include "gamefile/backup.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file.h"

void BackupGameFile(const std::string&) {}
void ReadGameFile(const std::string&) {}
void WriteGameFile(const std::string&) {}
void DeleteIfExists(const std::string&) {}
void OpenForReading(TextFileIn&, const std::string&) {}
void CreateForWriting(TextFileOut&, const std::string&) {}
void WriteText(TextFileOut&, std::string_view) {}
void WriteTextLine(TextFileOut&, std::string_view) {}
void CloseFile(TextFileOut&) {}
