/*
 * Takes a new game from the fixed board through the dialogue to a committed game file. The answers
 * live in the global game state, so a rejected round is simply overwritten by the next one, while
 * the board is set up only once.
 */
#include "newgame/new_game.h"

#include "console/console.h"
#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "gamefile/game_file_lookup.h"
#include "newgame/classic_board.h"
#include "newgame/new_game_dialogue.h"
#include "newgame/yes_no.h"
#include "state/run_end.h"

std::string NewGameRefusal(const std::string& baseName) {
  const std::string taken = TakenGameFileName(baseName);
  if (taken.empty()) return {};
  return " Fehler: Die Datei " + taken + " gibt es schon; torvel --neu legt nur neue Partien an.";
}

void RunNewGame(const std::string& baseName, const NewGameCompanions& companions) {
  SetUpClassicBoard();
  do {
    AskNewGame(baseName);
    ShowNewGame(baseName);
  } while (!AskNewGameYesNo(" Partie " + baseName + ".DAT so anlegen ?"));
  // The questions took their time: a file of that name made meanwhile is not replaced.
  const std::string refusal = NewGameRefusal(baseName);
  if (!refusal.empty()) ErrorStop(refusal);
  WriteGameFile(baseName);
  // An empty std::function would throw when called, hence the test. The companions run before
  // CommitTurn so that their files join its commit; their lines wait until it is done.
  const std::vector<std::string> saved = companions ? companions() : std::vector<std::string>{};
  CommitTurn();
  ShowGameFileSaved();
  for (const std::string& line : saved) WriteLine(line);
  WriteLine(" Erster Zug: torvel im Ordner der Partie starten und " + baseName + " eingeben.");
  Write(" Partie angelegt - weiter mit Return");
  WriteLine();
  ReadLine();
}
