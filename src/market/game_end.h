#pragma once

// Sets gameOver to false: the game goes on until CheckGameEnd finds its end.
void InitializeGameEnd();
void CheckGameEnd();
