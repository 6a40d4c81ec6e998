#include "gamefile/commit_finish.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/temp_files.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/run_end.h"

namespace {

// "A, B und C".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " und " : ", ";
    text += names[i];
  }
  return text;
}

struct SyncFailure {
  int err = 0;
  std::string name;  // the last entry in the folder that could not be synced
};

// Each folder once: those of the entries, in their order, and the record's (the game file's).
SyncFailure SyncFolders(const CommitRecord& record, const std::string& recordPath) {
  std::vector<std::pair<std::string, std::string>> dirs;
  const auto note = [&dirs](const std::string& dir, const std::string& name) {
    for (auto& d : dirs) {
      if (d.first == dir) {
        if (!name.empty()) d.second = name;
        return;
      }
    }
    dirs.emplace_back(dir, name);
  };
  // A path in a temporary folder is, once that folder is in place, a path in the folder.
  const auto inPlace = [&record](const std::string& path) {
    for (const RecordedEntry& e : record.entries) {
      if (e.folder && !e.moved && path.rfind(e.temp + "/", 0) == 0) {
        return e.target + path.substr(e.temp.size());
      }
    }
    return path;
  };
  for (const RecordedEntry& e : record.entries) {
    if (e.continued) continue;  // no name changed: the file itself is synced
    // A moved file or folder leaves its folder and joins another.
    if (e.moved) note(DirectoryOf(e.temp), e.name);
    note(DirectoryOf(inPlace(e.target)), e.name);
  }
  note(DirectoryOf(recordPath), {});
  for (const auto& [dir, name] : dirs) {
    if (const int err = SyncDirectory(dir); err != 0) return {err, name.empty() ? dir : name};
  }
  return {};
}

[[noreturn]] void NotAllInPlace(const CommitRecord& record, const std::vector<bool>& done,
                                std::size_t failed, int err, const SyncFailure& sync) {
  const RecordedEntry& f = record.entries[failed];
  std::string text =
      f.folder  ? " Warnung: Der Ordner " + f.name + " kann nicht abgelegt werden ("
      : f.moved ? " Warnung: Die Datei " + f.name + " kann nicht abgelegt werden ("
      : f.continued
          ? " Warnung: Die Datei " + f.name + std::string(" kann nicht ergänzt werden ("_cp)
          : " Warnung: Die Datei " + f.name + " kann nicht ersetzt werden (";
  text += FileErrorCause(err);
  std::vector<std::string> missing;
  for (std::size_t i = failed; i < record.entries.size(); ++i) {
    if (!done[i]) missing.push_back(record.entries[i].name);
  }
  text += "). Der Zug ist gespeichert; noch nicht an Ort und Stelle: " + Listed(missing) +
          std::string(". Das holt der nächste Lauf von torvel nach."_cp);
  if (sync.err != 0) {
    text += " Auch das Verzeichnis von " + sync.name + " kann nicht gesichert werden (" +
            FileErrorCause(sync.err) + ").";
  }
  throw RunEnd{kExitSavedNotSynced, std::move(text)};
}

// Writes a continued file's new bytes after those that stay, cuts off whatever followed them, and
// syncs it: done again after a stop, it gives the same file.
int ContinueInPlace(const RecordedEntry& e) {
  const int fd = open(e.target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < e.tail.size()) {
    const ssize_t n = pwrite(fd, e.tail.data() + done, e.tail.size() - done,
                             static_cast<off_t>(e.bytes.size + done));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      err = errno;
    } else if (n == 0) {
      err = EIO;
    }
  }
  if (err == 0 && ftruncate(fd, static_cast<off_t>(e.bytes.size + e.tail.size())) != 0) {
    err = errno;
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

}  // namespace

void PutRecordedInPlace(const CommitRecord& record, const std::vector<bool>& done,
                        const std::string& recordPath, std::size_t savesTurnAt) {
  std::size_t failed = record.entries.size();
  int renameErr = 0;
  for (std::size_t i = 0; i < record.entries.size(); ++i) {
    if (done[i]) continue;
    const RecordedEntry& e = record.entries[i];
    const int err = e.continued                                     ? ContinueInPlace(e)
                    : rename(e.temp.c_str(), e.target.c_str()) != 0 ? errno
                                                                    : 0;
    if (err != 0) {
      failed = i;
      renameErr = err;
      break;
    }
    if (i == savesTurnAt) NoteTurnSaved(true);
  }
  if (failed < record.entries.size()) {
    // The turn is saved with the record, the game file in place or not; a signal held meanwhile
    // must say so, but not claim that the new game file is in place.
    if (savesTurnAt != std::string::npos) NoteTurnSaved(true);
    SetSavedCancelMessage(std::string(
        " Die Auswertung wurde abgebrochen, nachdem der Zug gespeichert war; noch ist nicht jede "
        "Datei an Ort und Stelle, das holt der nächste Lauf von torvel nach."_cp));
  }
  const SyncFailure sync = SyncFolders(record, recordPath);
  if (failed < record.entries.size()) NotAllInPlace(record, done, failed, renameErr, sync);
  // Once every folder is synced the record has done its work. Its removal needs no sync: should
  // a power failure bring it back, the next run finds every file in place and removes it again.
  unlink(recordPath.c_str());
  if (sync.err != 0) {
    if (!TurnIsSaved()) {
      FileErrorStop(sync.name, "wurde ersetzt, aber ihr Verzeichnis kann nicht gesichert werden",
                    sync.err);
    }
    throw RunEnd{kExitSavedNotSynced,
                 " Warnung: Der Zug ist gespeichert, aber das Verzeichnis von " + sync.name +
                     " kann nicht gesichert werden (" + FileErrorCause(sync.err) +
                     "); bei einem Stromausfall kann er verloren gehen."};
  }
}
