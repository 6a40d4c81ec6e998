/*
 * Prints the list of replies for one game and turns every outcome into an exit code. The game is
 * found, a pending commit refused and the game file read before RepliesLines looks at the replies
 * folder. The steps in between report trouble by throwing RunEnd, which is caught here and written
 * to standard error in UTF-8.
 */
#include "driver/replies_command.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "driver/evaluation_run.h"
#include "driver/game_command.h"
#include "gamefile/file_names.h"
#include "gamefile/game_file.h"
#include "gamefile/pending_commit.h"
#include "mail_in/game_secret.h"
#include "mail_in/replies.h"
#include "mail_in/replies_run.h"
#include "mail_in/replies_text.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

void Print(std::FILE* to, const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), to);
}

std::vector<std::string> RepliesLines(const std::string& baseName) {
  const std::string folder = RepliesFolderName(baseName);
  const std::string path = OsName(folder);
  const std::string shown = cp437::ToUtf8(folder);
  CheckRepliesFolder(baseName);
  if (!HoldsReplies(path)) {
    std::vector<std::string> lines = RepliesText(RepliesResult{}, shown);
    // The extra line goes in second place, which relies on RepliesText giving at least one line
    // even for an empty result.
    lines.insert(lines.begin() + 1, " Im Ordner " + shown + "/ liegt nichts.");
    return lines;
  }
  const GameSecret secret = ReadGameSecret(baseName);
  // Without the game's secret no Kennung can be checked, so the entries are only listed, together
  // with the reason.
  if (!secret.found) return UncheckedRepliesText(ReplyFolderEntries(path), shown, secret.problem);
  return RepliesText(ReadReplies(path, secret.secret), shown);
}

}  // namespace

int ShowRepliesCommand(const char* arg) {
  InitializeModules();
  RequestReplies(true);
  std::string name = CommandGameName(arg);
  try {
    if (!FindCommandGame(name, stderr)) return kExitError;
    // A turn whose saving was cut off is not yet the game that the replies answer.
    StopWhileCommitPending(name);
    ReadGameFileQuietly(name + ".DAT");
    std::string text;
    // The text is complete before anything is printed, so a stop on the way leaves no half list on
    // standard output.
    for (const std::string& line : RepliesLines(name)) text += line + "\n";
    Print(stdout, text);
    // Output is buffered, so a full disk may show only at the flush; ferror also catches a write
    // that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      Print(stderr, "torvel: Die Ausgabe kann nicht geschrieben werden.\n");
      return kExitError;
    }
    return kExitFinished;
  } catch (const RunEnd& stop) {
    Print(stderr, cp437::ToUtf8(stop.message) + "\n");
    // A stop means the list was not printed, so even one that carries the code for success gives
    // an error here.
    return stop.exitCode == kExitFinished ? kExitError : stop.exitCode;
  } catch (const std::bad_alloc&) {
    Print(stderr, " Fehler: kein Speicher mehr frei.\n");
    return kExitError;
  }
}
