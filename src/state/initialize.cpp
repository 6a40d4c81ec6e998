#include "state/initialize.h"

#include <string>

#include "state/emergency.h"
#include "state/game_state.h"

void InitializeState() {
  ResetGameState();
  // No game is chosen yet: a stop now has nothing to report about a turn.
  const std::string plain = " Die Auswertung wurde abgebrochen.";
  SetCancelMessages(plain, plain);
  NoteTurnSaved(false);
}
