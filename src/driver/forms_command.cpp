#include "driver/forms_command.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "driver/evaluation_run.h"
#include "driver/game_list.h"
#include "driver/game_lock.h"
#include "driver/post_inputs.h"
#include "forms/form_text.h"
#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "gamefile/game_file_lookup.h"
#include "gamefile/pending_commit.h"
#include "gamefile/turn_files.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

constexpr std::size_t kLongestName = 8;  // the game's selection uses no more

constexpr std::string_view kNothingWritten = " Es wurde nichts geschrieben.";

void PrintLine(std::FILE* to, const std::string& text) {
  const std::string line = cp437::ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), to);
}

// The forms put in place as one commit: every form or none.
void WriteForms(const std::string& name) {
  const std::vector<std::string> lines = StageForms(name);
  CommitTurn();
  for (const std::string& line : lines) PrintLine(stdout, line);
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
  std::string name;
  if (!cp437::FromUtf8(arg, name)) name = "?";
  if (name.size() > kLongestName) name.resize(kLongestName);
  RunEnd end{kExitFinished, {}};
  try {
    if (!FindGameFile(name)) {
      const std::string games = GameListLine(GamesBeside(name));
      if (!games.empty()) PrintLine(stderr, games);
      PrintLine(stderr, " Datei \"" + name + ".DAT\" nicht gefunden!");
      return kExitError;
    }
    // A turn whose saving was cut off is not yet the game that the forms are for.
    StopWhileCommitPending(name);
    CheckLinksOfTheTurn(name);
    LockGame(name);
    ReadGameFileQuietly(name + ".DAT");
    WriteForms(name);
  } catch (const RunEnd& stop) {
    end = stop;
    if (end.exitCode == kExitFinished) end.exitCode = kExitError;
  } catch (const std::bad_alloc&) {
    end = RunEnd{kExitError, " Fehler: kein Speicher mehr frei."};
  } catch (const std::exception& e) {
    end = RunEnd{kExitError, std::string(" Interner Fehler: ") + e.what()};
  }
  UnlockGame();
  std::fflush(stdout);
  if (!end.message.empty()) PrintLine(stderr, end.message);
  return end.exitCode;
}
