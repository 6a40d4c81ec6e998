#include "gamefile/file_system.h"
#include "gamefile/game_file.h"

void InitializeGameFile() {
  UseRealFileSystem();
}
