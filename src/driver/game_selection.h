#pragma once

// Asks for the game file and the next deadline; sets gameFileName and nextDeadline. A game
// file that does not exist ends the program in order after the game master's Enter; one that
// is found is locked for this run before anything else of it is looked at.
void SelectGame();
