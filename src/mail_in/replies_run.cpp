#include "mail_in/replies_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "console/terminal.h"
#include "gamefile/atomic_write.h"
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

// The files read this run, to be filed with the turn: their names in the folder (code page 437)
// and what was read from them.
struct ReadFile {
  std::string name;
  std::string bytes;
};
std::string readFolder;
std::vector<ReadFile> readFiles;

[[noreturn]] void NotUsable(const std::string& folder, std::string_view why) {
  ErrorStop(" Fehler: Der Ordner " + folder + std::string(" kann nicht benutzt werden ("_cp) +
            std::string(why) +
            std::string("). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp));
}

// Something of the folder's name is there: it must be a folder, or a link to one.
void CheckFolderPath(const std::string& folder) {
  struct stat st {};
  if (lstat(OsName(folder).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  if (!S_ISLNK(st.st_mode)) NotUsable(folder, "an seiner Stelle steht eine Datei"_cp);
  if (stat(OsName(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    NotUsable(folder, "der Verweis führt zu keinem Verzeichnis"_cp);
  }
}

// What a folder holds is moved into the archive with the turn by a rename, which cannot take a
// file from one file system to another: the commit would refuse the turn only once every order
// is typed.
void CheckDiskOfTheArchive(const std::string& folder, const struct stat& at,
                           const std::string& baseName, const std::string& moved) {
  const std::string archive = OsName(baseName + ".ARCHIV");
  struct stat there {};
  if (stat(archive.c_str(), &there) != 0 && stat(DirectoryOf(archive).c_str(), &there) != 0) {
    return;
  }
  if (there.st_dev != at.st_dev) {
    NotUsable(folder, "er liegt auf einem anderen Dateisystem als " + baseName + ".ARCHIV, wohin " +
                          moved + " mit dem Zug verschoben werden");
  }
}

// The replies are moved into the archive with the turn: a link that makes the replies folder the
// game's own folder or its archive would file the game's files, or the archive, in itself.
void CheckPlaceOfTheReplies(const std::string& folder, const std::string& baseName) {
  struct stat replies {};
  if (stat(OsName(folder).c_str(), &replies) != 0) return;
  const std::string gameFolder = DirectoryOf(LinkTarget(OsName(baseName + ".DAT")));
  for (const std::string& other : {gameFolder, OsName(baseName + ".ARCHIV")}) {
    struct stat st {};
    if (stat(other.c_str(), &st) == 0 && st.st_dev == replies.st_dev &&
        st.st_ino == replies.st_ino) {
      NotUsable(folder, "der Verweis führt zum Ordner der Partie oder ihrem Archiv"_cp);
    }
  }
  CheckDiskOfTheArchive(folder, replies, baseName, "die gelesenen Antworten");
}

// The forms folder that a turn replaces is filed in the archive as a whole.
void CheckPlaceOfTheForms(const std::string& folder, const std::string& baseName) {
  struct stat forms {};
  if (stat(OsName(folder).c_str(), &forms) != 0) return;
  CheckDiskOfTheArchive(folder, forms, baseName, "die Formulare des letzten Zuges");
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
  CheckFolderPath(baseName + ".POST");
  CheckPlaceOfTheForms(baseName + ".POST", baseName);
  if (!RepliesAreRead()) return;
  const std::string folder = RepliesFolderName(baseName);
  CheckFolderPath(folder);
  CheckPlaceOfTheReplies(folder, baseName);
}

void TakeReplies(const std::string& baseName) {
  readFolder.clear();
  readFiles.clear();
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
  RepliesResult result = ReadReplies(path, secret.secret);
  ShowRepliesScreen(RepliesText(result, shown, kReasonsShown));
  UseReplyAnswers(result, folder);
  readFolder = folder;
  for (FolderEntry& entry : result.entries) {
    std::string name;
    if (entry.readAs.empty() || !cp437::FromUtf8(entry.readAs, name) ||
        cp437::ToUtf8(name) != entry.readAs) {
      continue;
    }
    readFiles.push_back({std::move(name), std::move(entry.bytes)});
  }
}

void FileRepliesWithTheTurn() {
  for (ReadFile& file : readFiles) {
    StageMove(readFolder + "/" + file.name, "EIN/" + file.name, std::move(file.bytes));
  }
  readFiles.clear();
}
