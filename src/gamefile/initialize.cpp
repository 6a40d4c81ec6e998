/*
 * Puts the turn commit and the game file's spelling back to their starting state.
 */
#include "gamefile/atomic_write.h"
#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "gamefile/game_file.h"

void InitializeGameFile() {
  ResetTurnCommit();
  ForgetGameFileSpelling();
}
