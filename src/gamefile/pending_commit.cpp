#include "gamefile/pending_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/console.h"
#include "gamefile/commit_finish.h"
#include "gamefile/commit_record.h"
#include "gamefile/content_check.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "gamefile/temp_files.h"
#include "gamefile/turn_files.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

enum class EntryState { kWaiting, kInPlace, kBroken };

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The whole content of a plain file; false when it cannot be read.
bool ReadPlainFile(const std::string& path, std::string& content) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const int err = plain ? ReadRest(fd, content) : EINVAL;
  close(fd);
  return err == 0;
}

bool Holds(const std::string& path, const RecordedBytes& bytes) {
  std::string content;
  return ReadPlainFile(path, content) && content.size() == bytes.size &&
         ContentCheck(content) == bytes.check;
}

// A moved file or folder is filed in a temporary folder: there while that waits, in the folder
// once it is in place. It is in place once it is in either; it waits while its place holds it.
EntryState MovedStateOf(const RecordedEntry& e, const CommitRecord& record) {
  std::string filed = e.target;
  for (const RecordedEntry& f : record.entries) {
    if (f.folder && !f.moved && filed.rfind(f.temp + "/", 0) == 0 && !Exists(filed)) {
      filed = f.target + filed.substr(f.temp.size());
    }
  }
  if (Exists(filed)) return EntryState::kInPlace;
  struct stat st {};
  if (e.folder) {
    return stat(e.temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EntryState::kWaiting
                                                                 : EntryState::kBroken;
  }
  return Holds(e.temp, e.bytes) ? EntryState::kWaiting : EntryState::kBroken;
}

// A continued file waits while it holds the bytes that stay, and is in place once the new ones
// follow them and nothing else.
EntryState ContinuedStateOf(const RecordedEntry& e) {
  std::string content;
  if (!ReadPlainFile(e.target, content) || content.size() < e.bytes.size ||
      ContentCheck(std::string_view(content).substr(0, e.bytes.size)) != e.bytes.check) {
    return EntryState::kBroken;
  }
  return std::string_view(content).substr(e.bytes.size) == e.tail ? EntryState::kInPlace
                                                                  : EntryState::kWaiting;
}

// Whether an entry waits whole under its temporary name, is whole in its place, or neither.
EntryState StateOf(const RecordedEntry& e, const CommitRecord& record) {
  if (e.continued) return ContinuedStateOf(e);
  if (e.moved) return MovedStateOf(e, record);
  const bool waiting = Exists(e.temp);
  if (!e.folder) {
    if (waiting) return Holds(e.temp, e.bytes) ? EntryState::kWaiting : EntryState::kBroken;
    return Holds(e.target, e.bytes) ? EntryState::kInPlace : EntryState::kBroken;
  }
  const std::string& folder = waiting ? e.temp : e.target;
  for (const RecordedBytes& file : e.contents) {
    if (!Holds(folder + "/" + cp437::ToUtf8(file.name), file)) return EntryState::kBroken;
  }
  return waiting ? EntryState::kWaiting : EntryState::kInPlace;
}

std::string TurnOf(const CommitRecord& record) {
  return record.turn.empty() ? std::string("des letzten Zuges") : "von Zug " + record.turn;
}

}  // namespace

void CompletePendingCommit(const std::string& baseName) {
  const std::string path = CommitRecordPath(baseName);
  if (!Exists(path)) return;
  const std::string name = ShownPath(path, "." + baseName + ".torvel-commit");
  std::string text;
  if (!ReadPlainFile(path, text)) {
    const int err = errno;
    FileErrorStop(name, "kann nicht gelesen werden", err,
                  std::string(" Die Speicherung des letzten Zuges ist nicht abgeschlossen; es "
                              "wurde nichts verändert."_cp));
  }
  const std::optional<CommitRecord> record = ParseCommitRecord(text, DirectoryOf(path));
  if (!record) {
    ErrorStop(" Fehler: Die Datei " + name +
              std::string(" ist beschädigt; ob der letzte Zug ganz gespeichert wurde, lässt sich "
                          "nicht erkennen. Es wurde nichts verändert."_cp));
  }
  std::vector<bool> done;
  std::vector<std::string> problems;
  for (const RecordedEntry& e : record->entries) {
    const EntryState state = StateOf(e, *record);
    done.push_back(state == EntryState::kInPlace);
    const bool gameFile = record->replacesGameFile && !e.moved && e.target == record->gameTarget;
    // The game file must be the one the commit replaces while the new one waits, and the new
    // one once it is in place: an edit since would be lost, or would be taken for the turn.
    if (gameFile &&
        (state == EntryState::kWaiting ? !Holds(e.target, record->gameFile)
                                       : !Exists(e.temp) && state != EntryState::kInPlace)) {
      problems.push_back(e.name + " ist weder die alte noch die neue Spieldatei");
    } else if (state == EntryState::kBroken) {
      problems.push_back(e.name + std::string(" fehlt oder wurde verändert"_cp));
    }
  }
  if (!problems.empty()) {
    std::string list;
    for (const std::string& p : problems) list += (list.empty() ? "" : "; ") + p;
    ErrorStop(" Fehler: Die Speicherung " + TurnOf(*record) +
              std::string(" wurde abgebrochen und lässt sich nicht vollenden: "_cp) + list +
              std::string(". Alle Dateien bleiben, wie sie sind; die Liste steht in "_cp) + name +
              ".");
  }
  {
    const FatalSignalsHeld held;
    PutRecordedInPlace(*record, done, path, std::string::npos);
  }
  Write(" Die abgebrochene Speicherung " + TurnOf(*record) + " wurde vollendet.");
  WriteLine();
}

void StopWhileCommitPending(const std::string& baseName) {
  const std::string path = CommitRecordPath(baseName);
  if (!Exists(path)) return;
  ErrorStop(std::string(" Fehler: Die Speicherung des letzten Zuges ist nicht abgeschlossen (") +
            ShownPath(path, "." + baseName + ".torvel-commit") +
            "). Ein Lauf von torvel ohne Option vollendet sie.");
}
