#include "driver/evaluation_run.h"

#include <cstdio>
#include <exception>
#include <new>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/banner.h"
#include "driver/game_lock.h"
#include "driver/game_selection.h"
#include "gamefile/atomic_write.h"
#include "gamefile/backup.h"
#include "gamefile/game_file.h"
#include "journal/journal_run.h"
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
  // Steps 1 to 5: a fresh state, the banner, the game (and a journal to replay) and its
  // deadline, backup and reading; from there on every answer goes into the journal.
  InitializeModules();
  ShowBanner();
  SelectGame();
  BackupGameFile(game.gameFileName);
  ReadGameFileAndShowHeader(game.gameFileName);
  BeginJournal();
  WaitBelowGameHeader();
  // The players' replies, listed before the first player's screen; the forms taken answer it.
  TakeReplies(game.gameFileName);
  // Steps 6 to 8: prices and standings at the rates of the start of the turn.
  ComputeCostPerSP();
  RankByMoney(false);
  RankBySp(false);
  // Step 9: every player's orders, settled before the next player's dialogue.
  for (int p = 1; p <= game.numPlayers; ++p) {
    game.currentPlayer = static_cast<int16_t>(p);
    RunPlayerOrderDialogue(game.currentPlayer);
  }
  // Steps 10 to 15: centres (the last answers: the journal is complete), largest holdings, the
  // end of the game, the market, new values.
  RedistributeCentres();
  CloseJournal();
  ComputeLargestHoldings();
  CheckGameEnd();
  UpdateMarket();
  RankByMoney(true);
  RankBySp(true);
  // Steps 16 to 20: the reports of the evaluated season, then the next season's game file; the
  // turn is saved as a whole with its archive folder.
  WriteTextReport();
  WriteTabReport();
  WriteHtmlReport();
  FinishTurn();
  WriteGameFile(game.gameFileName);
  // Step 21: the closing message and its line wait.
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
