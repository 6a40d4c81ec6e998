#include "driver/evaluation_run.h"

#include <cstdio>
#include <exception>
#include <new>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/banner.h"
#include "driver/game_lock.h"
#include "driver/game_selection.h"
#include "gamefile/backup.h"
#include "gamefile/game_file.h"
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
#include "state/game_state.h"
#include "state/initialize.h"
#include "state/run_end.h"

void InitializeModules() {
  InitializeState();
  InitializeGameFile();
  InitializeOrders();
  InitializeGameEnd();
  InitializeReports();
}

void EvaluationRun() {
  InitializeModules();                 // 1: the state is zero and the game goes on
  ShowBanner();                        // 2
  SelectGame();                        // 3
  LockGame(game.gameFileName);
  BackupGameFile(game.gameFileName);   // 4
  ReadGameFile(game.gameFileName);     // 5
  ComputeCostPerSP();                  // 6
  RankByMoney(false);                  // 7
  RankBySp(false);                     // 8
  for (int p = 1; p <= game.numPlayers; ++p) {  // 9
    game.currentPlayer = static_cast<int16_t>(p);
    RunPlayerOrderDialogue(game.currentPlayer);
  }
  RedistributeCentres();               // 10
  ComputeLargestHoldings();            // 11
  CheckGameEnd();                      // 12
  UpdateMarket();                      // 13
  RankByMoney(true);                   // 14
  RankBySp(true);                      // 15
  WriteTextReport();                   // 16
  WriteTabReport();                    // 17
  WriteHtmlReport();                   // 18
  FinishTurn();                        // 19
  WriteGameFile(game.gameFileName);    // 20
  WriteLine(" Auswertung beendet - weiter mit Return");  // 21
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
  } catch (const std::bad_alloc&) {
    end = RunEnd{kExitError, " Fehler: kein Speicher mehr frei."};
  } catch (const std::exception& e) {
    end = RunEnd{kExitError, std::string(" Interner Fehler: ") + e.what()};
  }
  UnlockGame();
  StopTerminal();
  if (!end.message.empty()) {
    const std::string text = cp437::ToUtf8(end.message) + "\n";
    std::fputs(text.c_str(), stderr);
  }
  return end.exitCode;
}
