#include "state/initialize.h"

#include "state/game_state.h"

void InitializeState() {
  ResetGameState();
}
