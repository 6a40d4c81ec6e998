#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/primitives.h"
#include "console/terminal.h"
#include "gamefile/atomic_write.h"
#include "gamefile/file_names.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file_encoding.h"
#include "gamefile/game_file_lookup.h"
#include "gamefile/game_file_read.h"
#include "journal/archive.h"
#include "journal/check_value.h"
#include "journal/journal_lines.h"
#include "journal/journal_run.h"
#include "journal/journal_start.h"
#include "journal/replay_question.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

bool replayRequested = false;

// The question asked; true for "j". Its text is written without the leading blank in a message.
bool Asked(const std::string& question) {
  Write(question);
  return AskOwnYesNo(question.substr(1));
}

[[noreturn]] void NothingToReplay(const std::string& journalName, const std::string& why) {
  ErrorStop(" Fehler: torvel --protokoll: " + journalName + " " + why +
            std::string(". Es wurde nichts gespeichert; alle Dateien sind unverändert."_cp));
}

// A game file's content as the run reads it: a file saved in UTF-8 in its code page 437 form.
std::string InCodePage437(const std::string& name, std::string content) {
  ConvertGameFileText(name, content);
  return content;
}

std::string ReadWhole(const std::string& name) {
  TextFileIn file;
  OpenForReading(file, name);
  return std::move(file.content);
}

// A finished journal changed after its turn was filed, while the game file is still the one
// that turn wrote: the game file that turn read, to do the turn again from, as NAME.OLD holds it
// in the folder or, failing that, the archive. Nothing when the turn cannot be done again so.
std::optional<std::string> RedoSource(const std::string& baseName, const JournalFile& recorded,
                                      const std::string& journalBytes,
                                      const std::string& gameFileBytes) {
  if (!recorded.recognised || !recorded.finished || !IsTurnKey(recorded.turnKey)) return {};
  const ArchivedTurn filed = LatestArchivedTurn(baseName, recorded.turnKey);
  if (filed.folder.empty() || filed.journal == journalBytes || filed.written != gameFileBytes) {
    return {};
  }
  const std::string backupName = baseName + ".OLD";
  if (FileExists(backupName)) {
    std::string backup = ReadWhole(backupName);
    if (CheckValueOf(InCodePage437(backupName, backup)) == recorded.gameFile) return backup;
  }
  if (!filed.read.empty() && CheckValueOf(InCodePage437(filed.folder + "/" + BaseNameOf(backupName),
                                                        filed.read)) == recorded.gameFile) {
    return filed.read;
  }
  return {};
}

// What a journal that is not for this game file leaves when this run's replaces it: a finished
// one lies in the archive with its turn already; anything else would be lost.
void FileUnmatched(const std::string& baseName, const JournalFile& recorded,
                   std::string journalBytes, const std::string& key) {
  if (!recorded.recognised || !recorded.finished) {
    FileReplacedJournal(std::move(journalBytes), "unfertig", key);
  } else if (key.empty() || ArchivedJournal(baseName, key) != journalBytes) {
    FileReplacedJournal(std::move(journalBytes), "unbenutzt", key);
  }
}

}  // namespace

void RequestReplay(bool requested) {
  replayRequested = requested;
}

void OfferJournal(const std::string& baseName, const GameFileBytes& gameFile) {
  // The check value is taken over the game file as the run reads it.
  const std::string check = CheckValueOfCopy(gameFile.lineCopy);
  StartJournal(baseName, check);
  const std::string name = baseName + ".PRO";
  struct stat st {};
  if (lstat(OsName(name).c_str(), &st) != 0) {
    if (replayRequested) NothingToReplay(name, "ist nicht vorhanden");
    return;
  }
  CheckReadable(name, OsName(name));
  std::string bytes = ReadWhole(name);
  const JournalFile recorded = ParseJournal(bytes);
  const std::string key = IsTurnKey(recorded.turnKey) ? recorded.turnKey : std::string();
  const bool terminal = InputIsTerminal();

  if (recorded.recognised && recorded.gameFile == check) {
    if (replayRequested || (terminal && Asked(ReplayQuestion(name, recorded)))) {
      ReplayJournal(recorded);
    } else {
      FileReplacedJournal(std::move(bytes), "abgelehnt", key);
    }
    return;
  }

  if (const auto source = RedoSource(baseName, recorded, bytes, gameFile.onDisk)) {
    if (replayRequested || (terminal && Asked(RedoQuestion(name, key)))) {
      // The turn is evaluated from the game file it read; the file stays what the commit checks
      // and replaces, as after a copy of NAME.OLD over it.
      EvaluateTurnFrom(*source);
      StartJournal(baseName, recorded.gameFile);
      ReplayJournal(recorded);
      return;
    }
    if (terminal) {
      // Filed at once, as the screen says; nothing waits for a key.
      const std::string folder = NewArchiveFolder(baseName, key, "unbenutzt");
      PutFolderNow(folder, {{BaseNameOf(name), bytes}});
      WriteLine(" abgelegt in " + folder);
    } else {
      FileReplacedJournal(std::move(bytes), "unbenutzt", key);
    }
    return;
  }

  if (replayRequested) {
    if (!recorded.recognised) NothingToReplay(name, "ist kein torvel-Protokoll");
    if (recorded.finished && !key.empty() && ArchivedJournal(baseName, key) == bytes) {
      NothingToReplay(name, std::string("gehört zum schon gespeicherten Zug "_cp) + key +
                                ", nicht zu " + baseName + ".DAT");
    }
    NothingToReplay(
        name, "wurde mit einer anderen Spieldatei aufgezeichnet, nicht mit " + baseName + ".DAT");
  }
  FileUnmatched(baseName, recorded, std::move(bytes), key);
}
