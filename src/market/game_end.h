#pragma once
// The end of the game: by time in the centre-change season of the last year, or by victory when
// a country holds enough centres. It turns the SP valuation after the turn into the final one.

// Sets gameOver to false: the game goes on until CheckGameEnd finds its end.
void InitializeGameEnd();
// Both checks, each end announced on the console with the bell; sets gameOver.
void CheckGameEnd();
