#include "driver/forms_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "driver/evaluation_run.h"
#include "driver/game_command.h"
#include "driver/game_lock.h"
#include "driver/post_inputs.h"
#include "forms/form_text.h"
#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "gamefile/pending_commit.h"
#include "gamefile/turn_files.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

constexpr std::string_view kNothingWritten = " Es wurde nichts geschrieben.";

// The forms put in place as one commit: every form or none.
void WriteForms(const std::string& name) {
  const std::vector<std::string> lines = StageForms(name);
  CommitTurn();
  for (const std::string& line : lines) PrintCommandLine(stdout, line);
}

}  // namespace

std::vector<std::string> StageForms(const std::string& name) {
  const FormsSecret secret = SecretForForms(name, kNothingWritten);
  for (int p = 1; p <= game.numPlayers; ++p) {
    StageChangedFile(name + ".POST/" + FormFileName(p), FormText(p, "", secret.secret));
  }
  const std::string season =
      SeasonNameAt(game.currentSeason) + " " + std::to_string(game.currentYear);
  std::vector<std::string> lines{" " + std::to_string(game.numPlayers) +
                                 std::string(" Zugformulare für "_cp) + season + " stehen in " +
                                 name + ".POST/."};
  if (secret.made) {
    // Two lines, each within the 80 columns of the screen that --neu shows them on.
    lines.push_back(" " + name + std::string(".KEY hält den Schlüssel ihrer Kennungen:"_cp));
    lines.emplace_back(" nur für den Spielleiter, nie weitergeben."_cp);
  }
  return lines;
}

int WriteFormsCommand(const char* arg) {
  InitializeModules();
  std::string name = CommandGameName(arg);
  return RunGameCommand([&name] {
    if (!FindCommandGame(name, stderr)) return kExitError;
    // A turn whose saving was cut off is not yet the game that the forms are for.
    StopWhileCommitPending(name);
    CheckLinksOfTheTurn(name);
    LockGame(name);
    ReadGameFileQuietly(name + ".DAT");
    WriteForms(name);
    return kExitFinished;
  });
}
