#pragma once
// The rules and countries that a new game starts with: the classic board of seven great powers,
// their currencies, rates and centres, and the calendar and rules of the sample game. The GM
// can change any of them in the game file before the first turn.

// Fills the game state with them: the sample's second header line ("Diplomacy mit Börse"),
// two seasons (Frühjahr, Herbst; the centres change in the autumn), 34 centres in all, victory
// with 18, 100 units per tick of a rate, and the seven countries. The game's name, its GM, the
// years and the players are the dialogue's.
void SetUpClassicBoard();
