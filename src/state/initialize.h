#pragma once

// Program start: every field of the game state is zero.
void InitializeState();
