#include "driver/game_selection.h"

#include <string>

#include "console/console.h"
#include "console/primitives.h"
#include "driver/game_list.h"
#include "driver/game_lock.h"
#include "driver/web_files.h"
#include "gamefile/game_file_lookup.h"
#include "gamefile/game_file_read.h"
#include "gamefile/leftovers.h"
#include "gamefile/pending_commit.h"
#include "gamefile/turn_files.h"
#include "journal/journal.h"
#include "journal/journal_run.h"
#include "mail_in/replies_run.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

Text ReadInputLine() {
  SetInputColours();
  Text line = ReadLine();
  SetNormalColours();
  if (line.size() > kMaxTextLength) line.resize(kMaxTextLength);
  return line;
}

// The game master names the game; a name that finds none ends the run in order, with the games
// of the folder named.
void AskForTheGame() {
  GotoXY(1, 8);
  ClearRestOfScreen();
  WriteLine(" Welche Partie soll ausgewertet werden ?");
  Write(" Bitte Dateiname eingeben (max. 8 Zeichen, ohne \".DAT\"): ");
  game.gameFileName = ReadInputLine();
  if (game.gameFileName.size() > 8) game.gameFileName.resize(8);
  if (FindGameFile(game.gameFileName)) return;
  const std::string games = GameListLine(GamesBeside(game.gameFileName));
  if (!games.empty()) {
    GotoXY(1, 22);
    Write(games);
  }
  GotoXY(1, 23);
  Write(" Datei \"");
  Write(game.gameFileName);
  WriteLine(".DAT\" nicht gefunden!");
  Write(" Das Programm wird abgebrochen.");
  Write(" (weiter mit <Return>)");
  WaitForEnter();
  OrderlyEnd();
}

// What a signal that ends the run leaves on standard error from now on.
void SetCancelTexts(const std::string& baseName) {
  const std::string file = baseName + ".DAT";
  SetCancelMessages(
      std::string(" Die Auswertung wurde abgebrochen; der Zug ist nicht gespeichert, ") + file +
          std::string(" bleibt unverändert."_cp),
      std::string(" Die Auswertung wurde abgebrochen, nachdem der Zug gespeichert war: ") + file +
          " ist die neue Spieldatei.");
}

}  // namespace

void SelectGame() {
  AskForTheGame();
  // Nothing of the game is written before every file of the turn is known to be where it seems.
  CheckLinksOfTheTurn(game.gameFileName);
  CheckRepliesFolder(game.gameFileName);
  CheckWebFolder(game.gameFileName,
                 " Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp);
  // The game is this run's from here on. A run killed while it put its turn in place left a
  // commit record, completed first; then its temporary files, none of them in use with the lock
  // held, can go.
  LockGame(game.gameFileName);
  CompletePendingCommit(game.gameFileName);
  RemoveLeftoverTemporaryFiles(game.gameFileName);
  SetCancelTexts(game.gameFileName);
  // The game file is read once, for the whole run; a journal recorded against it is offered.
  OfferJournal(game.gameFileName, ReadTurnGameFile(game.gameFileName));
  Write(" Wann soll der nächste Zug-Abgabe-Termin sein: "_cp);
  game.nextDeadline = AskDeadline();
}
