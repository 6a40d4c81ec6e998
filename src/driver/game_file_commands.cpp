/*
 * Picks the command for an option and carries out two of them itself, the making of a new game and
 * the check of an existing one. The new game is asked for in the program's own screens: the name
 * is judged and a refusal given before the terminal is started, and the terminal is stopped again
 * before a closing message is written. The check needs no screen and prints its findings to
 * standard output, with the summary after them.
 */
#include "driver/game_file_commands.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/number_text.h"
#include "console/terminal.h"
#include "driver/command_line.h"
#include "driver/evaluation_run.h"
#include "driver/forms_command.h"
#include "driver/game_command.h"
#include "driver/game_list.h"
#include "driver/replies_command.h"
#include "driver/web_files.h"
#include "gamefile/game_file.h"
#include "gamefile/game_file_lookup.h"
#include "gamefile/pending_commit.h"
#include "gamefile/turn_files.h"
#include "newgame/new_game.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

constexpr std::size_t kLongestName = 8;  // the game's selection uses no more

void PrintLine(std::FILE* to, const std::string& text) {
  const std::string line = cp437::ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), to);
}

// The name as the program holds it (code page 437); false when it has no such form.
bool NameOf(const char* arg, std::string& name) {
  return cp437::FromUtf8(arg, name);
}

// A new game's name becomes its files' names: a name that the game's selection would cut, or
// that leads into another folder, would give a game that no run finds.
bool IsNewGameName(const std::string& name) {
  if (name.empty() || name.size() > kLongestName) return false;
  for (const char c : name) {
    // Without the cast, code page 437 letters from 128 up, the umlauts among them, would be
    // negative where char is signed and be refused as control characters.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || c == '/') return false;
  }
  return true;
}

// The keys can run out after the game file has been put in place, and then the game exists; the
// saved state decides between the two texts.
std::string InputEndedText(const std::string& file) {
  if (TurnIsSaved()) return " Die Eingabe ist zu Ende; die Partie " + file + " ist angelegt.";
  return " Die Eingabe ist zu Ende, bevor die Partie angelegt war; " + file +
         " wurde nicht geschrieben.";
}

int NewGame(const char* arg) {
  std::string name;
  if (!NameOf(arg, name) || !IsNewGameName(name)) {
    std::string shown;
    // Built from the raw argument, because the name may have no code page 437 form to show. The
    // text is UTF-8 already and so goes out with fputs; PrintLine would convert it a second time.
    for (const char* p = arg; *p != '\0'; ++p) {
      shown.push_back(static_cast<unsigned char>(*p) < 32 || *p == 127 ? '?' : *p);
    }
    std::fputs(("torvel: Der Name der neuen Partie muss 1 bis 8 Zeichen haben, ohne \"/\" und "
                "ohne \".DAT\": \xe2\x80\x9e" +
                shown + "\xe2\x80\x9c\n")
                   .c_str(),
               stderr);
    return kExitUsage;
  }
  InitializeModules();
  // Refused before any question: the GM's answers would be typed in vain.
  if (const std::string refusal = NewGameRefusal(name); !refusal.empty()) {
    PrintLine(stderr, refusal);
    return kExitError;
  }
  const std::string file = name + ".DAT";
  InitializeConsole();
  StartTerminal();
  SetCancelMessages(
      " Das Anlegen der Partie wurde abgebrochen; " + file + " wurde nicht geschrieben.",
      " Das Anlegen der Partie wurde abgebrochen, nachdem " + file + " geschrieben war.");
  RunEnd end{kExitFinished, {}};
  try {
    // The callback hands back the lines to show and, unlike --formulare, has no CommitTurn of its
    // own. The links are checked before the forms are staged, and the lines of the forms come
    // before those of the web folder.
    RunNewGame(name, [&name] {
      CheckLinksOfTheTurn(name);
      std::vector<std::string> lines = StageForms(name);
      for (std::string& line : StageNewWebFolder(name)) lines.push_back(std::move(line));
      return lines;
    });
  } catch (const RunEnd& stop) {
    end = stop;
    if (end.exitCode == kExitInputEnded) end.message = InputEndedText(file);
  } catch (const std::bad_alloc&) {
    end = RunEnd{kExitError, " Fehler: kein Speicher mehr frei."};
  } catch (const std::exception& e) {
    end = RunEnd{kExitError, std::string(" Interner Fehler: ") + e.what()};
  }
  // Before the message, so that it lands on the shell's screen and not on the program's.
  StopTerminal();
  if (!end.message.empty()) PrintLine(stderr, end.message);
  return end.exitCode;
}

// What the check read: the game's header, its calendar and its tables.
void PrintSummary() {
  PrintLine(stdout, " Partiename: " + game.gameName + " (" + game.variantName +
                        ",  GM: " + game.gameMasterName + ")");
  // The summary is printed even when the check found errors, so the season may be out of range;
  // its name is then left empty instead of being looked up with a bad number.
  const std::string season = game.currentSeason >= 1 && game.currentSeason <= kMaxSeasons
                                 ? SeasonNameAt(game.currentSeason)
                                 : std::string();
  PrintLine(stdout, " Aktueller Zug: " + season + " " + IntText(game.currentYear) +
                        ", letztes Spieljahr " + IntText(game.lastYear));
  int withCentres = 0;
  for (int c = 1; c <= game.numCountries; ++c) withCentres += CountryAt(c).centres > 0 ? 1 : 0;
  PrintLine(stdout, " " + IntText(game.numCountries < 0 ? 0 : game.numCountries) +
                        std::string(" Länder, davon "_cp) + IntText(withCentres) +
                        " mit Zentren; " + IntText(game.numPlayers < 0 ? 0 : game.numPlayers) +
                        " Spieler");
}

int CheckGame(const char* arg) {
  InitializeModules();
  std::string name = CommandGameName(arg);
  try {
    if (!FindCommandGame(name, stdout)) return kExitError;
    // A turn whose saving was cut off is not yet what the next run reads.
    StopWhileCommitPending(name);
    const std::vector<std::string> problems = CheckGameFile(name);
    for (const std::string& problem : problems) PrintLine(stdout, problem);
    PrintSummary();
    const std::string file = name + ".DAT";
    if (problems.empty()) {
      PrintLine(stdout, " " + file + " ist in Ordnung.");
    } else {
      PrintLine(stdout, " In " + file + " " + (problems.size() == 1 ? "wurde" : "wurden") + " " +
                            std::to_string(problems.size()) + " Fehler gefunden.");
    }
    std::fflush(stdout);
    return problems.empty() ? kExitFinished : kExitError;
  } catch (const RunEnd& stop) {
    // Unlike RunGameCommand, the check puts its stop message on standard output, with its
    // findings. A stop that carries the code of a finished run still counts as an error.
    PrintLine(stdout, stop.message);
    return stop.exitCode == kExitFinished ? kExitError : stop.exitCode;
  }
}

}  // namespace

bool IsGameFileCommand(std::string_view option) {
  return option == "--neu" || option == "--pruefen" || option == "--eingang" ||
         option == "--formulare" || option == "--web";
}

// CheckGame is the fallback for whatever matches nothing else, so an option has to pass
// IsGameFileCommand first, as HandleCommandLine makes sure. A command added to that list but not
// here would run the check.
int RunGameFileCommand(std::string_view option, const char* name) {
  if (option == "--eingang") return ShowRepliesCommand(name);
  if (option == "--formulare") return WriteFormsCommand(name);
  if (option == "--web") return MakeWebFolder(name);
  return option == "--neu" ? NewGame(name) : CheckGame(name);
}
