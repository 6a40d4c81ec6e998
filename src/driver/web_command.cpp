// torvel --web NAME: the game's web folder made from its archive, outside a turn.

#include <cstdio>
#include <string>
#include <vector>

#include "driver/evaluation_run.h"
#include "driver/game_command.h"
#include "driver/game_lock.h"
#include "driver/web_files.h"
#include "gamefile/atomic_write.h"
#include "gamefile/leftovers.h"
#include "gamefile/pending_commit.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/run_end.h"
#include "web/archive_turns.h"
#include "web/web_folder.h"

namespace {

// Gives "noch keinen Zug", "1 Zug" or "3 Züge", to follow "enthält" in the closing line.
std::string TurnsText(std::size_t turns) {
  if (turns == 0) return std::string("noch keinen Zug");
  return std::to_string(turns) + (turns == 1 ? " Zug" : std::string(" Züge"_cp));
}

std::string WrittenText(std::size_t files) {
  if (files == 0) return "keine Datei musste neu geschrieben werden.";
  return std::to_string(files) + (files == 1 ? " Datei wurde" : " Dateien wurden") +
         " geschrieben.";
}

// The folder brought to the archive's turns; gives the line that says what it holds.
std::string BringUpToDate(const std::string& baseName) {
  const std::string folder = baseName + ".WEB";
  const std::string unchanged = " " + folder + std::string(" bleibt unverändert."_cp);
  // The first text is for a cancel before the commit, the second for one after it; both are set
  // before the lock is taken.
  SetCancelMessages(
      " Das Anlegen von " + folder + " wurde abgebrochen;" + unchanged,
      " Das Anlegen von " + folder + " wurde abgebrochen, nachdem es geschrieben war.");
  // The game's own lock: a turn saved meanwhile would have its update undone.
  LockGame(baseName);
  // With the lock held no other run can be in the middle of its commit, so a record found now was
  // left by one that was cut off. This check precedes the removal of temporary files, because
  // completing that commit may still need them.
  StopWhileCommitPending(baseName);
  RemoveLeftoverTemporaryFiles(baseName);
  CheckWebFolder(baseName, unchanged);
  const std::vector<TurnWithPage> turns = ArchivedTurns(baseName);
  // Every page is built anew from the archive, but only files whose bytes differ from those in the
  // folder are kept; a second call on an unchanged archive writes nothing.
  std::vector<WebFile> changed = ChangedWebFiles(folder, WholeWebFolder(turns));
  for (WebFile& file : changed) StageChangedFile(folder + "/" + file.path, std::move(file.bytes));
  // The commit is told its game before it starts; with no changed file there is nothing to commit.
  SetCommitGame(baseName);
  if (!changed.empty()) CommitTurn();
  return " " + folder + std::string(" enthält "_cp) + TurnsText(turns.size()) + "; " +
         WrittenText(changed.size());
}

}  // namespace

std::vector<std::string> StageNewWebFolder(const std::string& baseName) {
  const std::string folder = baseName + ".WEB";
  CheckWebFolder(baseName, " " + baseName + ".DAT wurde nicht geschrieben.");
  // An empty list of turns gives the folder as it stands before the first turn. The files are only
  // staged here: the caller commits them with the new game file and shows the returned line
  // afterwards.
  for (WebFile& file : ChangedWebFiles(folder, WholeWebFolder({}))) {
    StageChangedFile(folder + "/" + file.path, std::move(file.bytes));
  }
  return {" Die Webseiten der Partie stehen in " + folder + "/."};
}

int MakeWebFolder(const char* arg) {
  InitializeModules();
  std::string name = CommandGameName(arg);
  return RunGameCommand([&name] {
    if (!FindCommandGame(name, stdout)) return kExitError;
    // The folder is brought up to date before the line is printed, so a stop on the way prints no
    // word of success.
    PrintCommandLine(stdout, BringUpToDate(name));
    return kExitFinished;
  });
}
