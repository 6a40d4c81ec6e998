#include "driver/evaluation_run.h"

#include <cstdio>
#include <exception>
#include <new>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/banner.h"
#include "driver/game_lock.h"
#include "driver/game_selection.h"
#include "driver/post_files.h"
#include "driver/web_files.h"
#include "gamefile/atomic_write.h"
#include "gamefile/backup.h"
#include "gamefile/game_file.h"
#include "gamefile/game_file_read.h"
#include "journal/journal_run.h"
#include "journal/turn_archive.h"
#include "mail_in/replies_run.h"
#include "market/centre_redistribution.h"
#include "market/game_end.h"
#include "market/housekeeping.h"
#include "market/market_update.h"
#include "market/valuation.h"
#include "orders/initialize.h"
#include "orders/order_dialogue.h"
#include "reports/html_report.h"
#include "reports/initialize.h"
#include "reports/tab_report.h"
#include "reports/text_report.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/game_state.h"
#include "state/initialize.h"
#include "state/run_end.h"

void InitializeModules() {
  InitializeState();
  InitializeGameFile();
  InitializeOrders();
  InitializeGameEnd();
  InitializeReports();
  InitializeJournal();
}

namespace {
// What the game master reads when the keys ran out: whether the turn was saved or not.
std::string InputEndedMessage() {
  if (game.gameFileName.empty() && !TurnIsSaved()) {
    return std::string(" Die Eingabe ist zu Ende, bevor die Auswertung fertig war."_cp);
  }
  const std::string file = game.gameFileName + ".DAT";
  if (TurnIsSaved()) {
    return std::string(" Die Eingabe ist zu Ende; die Auswertung ist vollständig, "_cp) + file +
           " ist gespeichert.";
  }
  return std::string(" Die Eingabe ist zu Ende, bevor die Auswertung fertig war. "_cp) + file +
         std::string(" bleibt unverändert."_cp);
}
}  // namespace

void EvaluationRun() {
  // A fresh state, the banner, and the game: chosen, locked, its game file read once, a journal
  // offered, the deadline asked.
  InitializeModules();
  ShowBanner();
  SelectGame();
  // The game file as it was read: its line copy for NAME.OLD, its fields into the game state;
  // from there on every answer goes into the journal.
  const GameFileBytes& gameFile = TurnGameFile();
  BackupGameFile(gameFile);
  ReadGameFileAndShowHeader(gameFile);
  BeginJournal();
  WaitBelowGameHeader();
  // The players' replies, listed before the first player's screen; the forms taken answer it.
  TakeReplies(game.gameFileName);
  // Prices and standings at the rates of the start of the turn.
  ComputeCostPerSP();
  RankByMoney(false);
  RankBySp(false);
  // Every player's orders, settled before the next player's dialogue.
  for (int p = 1; p <= game.numPlayers; ++p) {
    game.currentPlayer = static_cast<int16_t>(p);
    RunPlayerOrderDialogue(game.currentPlayer);
  }
  // The centres (the last answers: the journal is complete), the largest holdings, the end of
  // the game, the market, the new values.
  RedistributeCentres();
  CloseJournal();
  ComputeLargestHoldings();
  CheckGameEnd();
  UpdateMarket();
  RankByMoney(true);
  RankBySp(true);
  // The reports of the evaluated season and the next season's game file, prepared in memory.
  WriteTextReport();
  WriteTabReport();
  WriteHtmlReport();
  KeepTurnForPost();
  StageWebFolderOfTheTurn();
  FinishTurn();
  WriteGameFile(game.gameFileName);
  StagePostFiles();
  // The turn put in place as a whole, with its folder of the archive; only then is it saved.
  FileRepliesWithTheTurn();
  FileTurnInArchive();
  CommitTurn();
  ShowGameFileSaved();
  // The closing message and its line wait.
  Write(" Auswertung beendet - weiter mit Return");
  ClearToEndOfLine();  // the last dialogue's text may still stand on this line
  WriteLine();
  ReadLine();
}

int RunProgram() {
  InitializeConsole();
  StartTerminal();
  RunEnd end{kExitFinished, {}};
  try {
    EvaluationRun();
  } catch (const RunEnd& stop) {
    end = stop;
    if (end.exitCode == kExitInputEnded) end.message = InputEndedMessage();
  } catch (const std::bad_alloc&) {
    end = RunEnd{kExitError, " Fehler: kein Speicher mehr frei."};
  } catch (const std::exception& e) {
    end = RunEnd{kExitError, std::string(" Interner Fehler: ") + e.what()};
  }
  // A run that stops early keeps the answers given so far for the next run to continue.
  WriteJournalAtStop();
  UnlockGame();
  StopTerminal();
  if (!end.message.empty()) {
    const std::string text = cp437::ToUtf8(end.message) + "\n";
    std::fputs(text.c_str(), stderr);
  }
  return end.exitCode;
}
