#include "mail_in/replies_run.h"

#include <sys/stat.h>

#include <cerrno>

#include "console/terminal.h"
#include "gamefile/file_names.h"
#include "journal/journal_run.h"
#include "mail_in/game_secret.h"
#include "mail_in/replies.h"
#include "mail_in/replies_screen.h"
#include "mail_in/replies_text.h"
#include "mail_in/reply_answers.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

// The list shows this many reasons of a refused form; torvel --eingang shows every one.
constexpr std::size_t kReasonsShown = 3;

bool requested = false;

[[noreturn]] void NotUsable(const std::string& folder, std::string_view why) {
  ErrorStop(" Fehler: Der Ordner " + folder + std::string(" kann nicht benutzt werden ("_cp) +
            std::string(why) +
            std::string("). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp));
}

}  // namespace

void RequestReplies(bool on) {
  requested = on;
}

bool RepliesAreRead() {
  return requested || InputIsTerminal();
}

std::string RepliesFolderName(const std::string& baseName) {
  return baseName + ".EIN";
}

void CheckRepliesFolder(const std::string& baseName) {
  if (!RepliesAreRead()) return;
  const std::string folder = RepliesFolderName(baseName);
  struct stat st {};
  if (lstat(OsName(folder).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  if (!S_ISLNK(st.st_mode)) NotUsable(folder, "an seiner Stelle steht eine Datei"_cp);
  if (stat(OsName(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    NotUsable(folder, "der Verweis führt zu keinem Verzeichnis"_cp);
  }
}

void TakeReplies(const std::string& baseName) {
  if (!RepliesAreRead() || ReplayTakesEveryAnswer()) return;
  const std::string folder = RepliesFolderName(baseName);
  const std::string path = OsName(folder);
  if (!HoldsReplies(path)) return;
  const std::string shown = cp437::ToUtf8(folder);
  const GameSecret secret = ReadGameSecret(baseName);
  if (!secret.found) {
    ShowRepliesScreen(UncheckedRepliesText(ReplyFolderEntries(path), shown, secret.problem));
    return;
  }
  const RepliesResult result = ReadReplies(path, secret.secret);
  ShowRepliesScreen(RepliesText(result, shown, kReasonsShown));
  UseReplyAnswers(result, folder);
}
