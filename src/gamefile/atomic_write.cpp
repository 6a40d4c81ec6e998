#include "gamefile/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/run_end.h"

namespace {

constexpr std::string_view kCannotCreate = "kann nicht angelegt werden";
constexpr std::string_view kCannotWrite = "kann nicht geschrieben werden";
constexpr std::string_view kCannotReplace = "kann nicht ersetzt werden";
constexpr std::string_view kCannotRead = "kann nicht gelesen werden";
constexpr std::string_view kTempMark = ".torvel-";
constexpr std::size_t kTempRandomLength = 6;  // the XXXXXX that mkstemp fills in

// Keeps the signals that end the run waiting while it lives.
class FatalSignalsHeld {
 public:
  FatalSignalsHeld() {
    sigset_t fatal;
    sigemptyset(&fatal);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&fatal, sig);
    sigprocmask(SIG_BLOCK, &fatal, &previous_);
  }
  ~FatalSignalsHeld() { Release(); }
  FatalSignalsHeld(const FatalSignalsHeld&) = delete;
  FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;
  void Release() {
    if (!held_) return;
    held_ = false;
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t previous_{};
  bool held_ = true;
};

struct Staged {
  std::string name;  // as the run names it, for messages
  std::string bytes;
  CommitPlace place;
  std::string target;  // the file that is replaced: the name, or where its link leads
  std::vector<char> temp;
  bool tempExists = false;
};

std::vector<Staged> staged;
std::string guardedName;
std::string guardedTarget;
std::string guardedBytes;
bool guardSet = false;

// The mode of the file being replaced, or that of a newly created file.
mode_t ModeFor(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return st.st_mode & static_cast<mode_t>(07777);
  }
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666) & ~mask;
}

// Writes every byte, going on after short writes and interruptions.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = fileSystem.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a regular file that takes nothing will never take the rest
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void RemoveTemporaryFiles() {
  for (Staged& s : staged) {
    if (!s.tempExists) continue;
    unlink(s.temp.data());
    DropEmergencyRemoval(s.temp.data());
    s.tempExists = false;
  }
}

constexpr std::string_view kNotSaved =
    " Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp;

// Stops the run before anything was put in place: nothing of the turn is kept.
[[noreturn]] void Abandon(const std::string& name, std::string_view action, int err) {
  RemoveTemporaryFiles();
  staged.clear();
  FileErrorStop(name, action, err, kNotSaved);
}

// The new content of one file under its temporary name, synced: it survives a power failure
// once its name is put in place.
void WriteTemporaryFile(Staged& s) {
  const mode_t mode = ModeFor(s.target);
  const std::string pattern = TemporaryNameTemplate(s.target);
  s.temp.assign(pattern.begin(), pattern.end());
  s.temp.push_back('\0');
  // A signal that ends the run removes the temporary file, but only once its name is noted; a
  // signal between the creation and the note would leave the file behind, so it waits.
  int fd = -1;
  int createError = 0;
  {
    const FatalSignalsHeld held;
    fd = fileSystem.makeTemp(s.temp.data());
    createError = errno;
    if (fd >= 0) {
      AddEmergencyRemoval(s.temp.data());
      s.tempExists = true;
    }
  }
  if (fd < 0) Abandon(s.name, kCannotCreate, createError);

  int err = 0;
  std::string_view action = kCannotWrite;
  if (fchmod(fd, mode) != 0) {
    err = errno;
    action = kCannotCreate;
  } else if (const int writeError = WriteAll(fd, s.bytes); writeError != 0) {
    err = writeError;
  } else if (fileSystem.sync(fd) != 0) {
    err = errno;  // a failed sync may have lost data already: reported, never tried again
  }
  if (close(fd) != 0 && err == 0) err = errno;
  fd = -1;
  if (err != 0) Abandon(s.name, action, err);
  s.bytes.clear();
  s.bytes.shrink_to_fit();
}

// The whole content of a file, or the errno of the failure.
int ReadAll(const std::string& path, std::string& content) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  const int err = ReadRest(fd, content);
  close(fd);
  return err;
}

// The game file must still be the one the run read: an editor, a sync tool or a hand that
// replaced or changed it meanwhile would otherwise lose its change without a word.
void CheckGameFileUnchanged() {
  if (!guardSet) return;
  const std::string target = LinkTarget(OsName(guardedName));
  std::string now;
  const int err = ReadAll(target, now);
  if (err == ENOENT || (err == 0 && (target != guardedTarget || now != guardedBytes))) {
    RemoveTemporaryFiles();
    staged.clear();
    ErrorStop(" Fehler: " + guardedName +
              std::string(" wurde während der Auswertung geändert."_cp) + std::string(kNotSaved));
  }
  if (err != 0) Abandon(guardedName, kCannotRead, err);
}

// Makes the renames in a folder durable. A folder that cannot be synced at all (EINVAL: the
// file system has no such operation) has nothing to wait for.
int SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (fileSystem.sync(fd) != 0 && errno != EINVAL) err = errno;
  close(fd);
  return err;
}

bool IsTempRandomChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Removes ".<base>.torvel-XXXXXX" files in dir.
void RemoveLeftoversOf(const std::string& dir, const std::string& base) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  const std::string prefix = "." + base + std::string(kTempMark);
  while (const dirent* entry = readdir(listing)) {
    const std::string entryName = entry->d_name;
    if (entryName.size() != prefix.size() + kTempRandomLength ||
        entryName.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    bool random = true;
    for (std::size_t i = prefix.size(); i < entryName.size(); ++i) {
      random = random && IsTempRandomChar(entryName[i]);
    }
    if (!random) continue;
    std::string path = dir;
    path += '/';
    path += entryName;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
  closedir(listing);
}

}  // namespace

std::string TemporaryNameTemplate(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  const std::string prefix = path.find('/') == std::string::npos ? "" : dir + "/";
  return prefix + "." + BaseNameOf(path) + std::string(kTempMark) + "XXXXXX";
}

void StageReplacement(const std::string& name, std::string bytes, CommitPlace place) {
  staged.push_back(Staged{name, std::move(bytes), place, {}, {}, false});
}

void GuardGameFile(const std::string& name, std::string bytes) {
  const std::string target = LinkTarget(OsName(name));
  if (guardSet && (guardedName != name || guardedTarget != target || guardedBytes != bytes)) {
    ErrorStop(" Fehler: " + name + std::string(" wurde während der Auswertung geändert."_cp) +
              std::string(kNotSaved));
  }
  guardedName = name;
  guardedTarget = target;
  guardedBytes = std::move(bytes);
  guardSet = true;
}

void CommitStagedFiles() {
  // Reports first, then the backup right before the game file that it belongs to.
  std::vector<Staged> ordered;
  for (const CommitPlace place :
       {CommitPlace::kReport, CommitPlace::kBackup, CommitPlace::kGameFile}) {
    for (Staged& s : staged) {
      if (s.place == place) ordered.push_back(std::move(s));
    }
  }
  staged = std::move(ordered);
  for (Staged& s : staged) s.target = LinkTarget(OsName(s.name));
  for (Staged& s : staged) WriteTemporaryFile(s);
  CheckGameFileUnchanged();

  // What a power failure leaves: before the renames, every old file (the temporary files are
  // removed by the next run). The renames go to the file system's journal in this order and
  // are synced together by the folder sync below, so after a crash in between, a prefix of
  // them holds: some new reports with the old game, or NAME.OLD renewed with NAME.DAT still
  // the file it copies, or the whole turn. Each file's data was synced before its name moved,
  // so no name ever points to a half-written file, and one folder sync is all that is needed.
  std::vector<std::string> replaced;
  for (Staged& s : staged) {
    // A signal waits for the rename and its note, so that its message tells the truth about
    // the game file.
    FatalSignalsHeld held;
    if (fileSystem.rename(s.temp.data(), s.target.c_str()) != 0) {
      const int err = errno;
      held.Release();
      RemoveTemporaryFiles();
      std::string consequence = " Der Zug wurde nicht gespeichert; " + guardedName;
      if (!guardSet) consequence = " Der Zug wurde nicht gespeichert; die alten Dateien";
      consequence += std::string(guardSet ? " ist" : " sind") + std::string(" unverändert"_cp);
      if (!replaced.empty()) {
        consequence += ", ersetzt wurden schon:";
        for (std::size_t i = 0; i < replaced.size(); ++i) {
          consequence += (i == 0 ? " " : ", ") + replaced[i];
        }
      }
      consequence += ".";
      const std::string name = s.name;
      staged.clear();
      FileErrorStop(name, kCannotReplace, err, consequence);
    }
    DropEmergencyRemoval(s.temp.data());
    s.tempExists = false;
    replaced.push_back(s.name);
    if (s.place == CommitPlace::kGameFile) NoteTurnSaved(true);
  }

  // Each folder once, named in a message by the last of its files (the game file in its own).
  std::vector<std::pair<std::string, std::string>> dirs;
  for (const Staged& s : staged) {
    const std::string dir = DirectoryOf(s.target);
    bool seen = false;
    for (auto& d : dirs) {
      if (d.first == dir) {
        d.second = s.name;
        seen = true;
      }
    }
    if (!seen) dirs.emplace_back(dir, s.name);
  }
  staged.clear();
  for (const auto& [dir, file] : dirs) {
    if (const int err = SyncDirectory(dir); err != 0) {
      if (!TurnIsSaved()) {
        FileErrorStop(file, "wurde ersetzt, aber ihr Verzeichnis kann nicht gesichert werden", err);
      }
      std::string text = " Warnung: Der Zug ist gespeichert, aber das Verzeichnis von " + file +
                         " kann nicht gesichert werden (" + FileErrorCause(err) +
                         "); bei einem Stromausfall kann er verloren gehen.";
      throw RunEnd{kExitSavedNotSynced, std::move(text)};
    }
  }
}

bool TurnSaved() {
  return TurnIsSaved();
}

void ResetTurnCommit() {
  RemoveTemporaryFiles();
  staged.clear();
  guardedName.clear();
  guardedTarget.clear();
  guardedBytes.clear();
  guardSet = false;
  NoteTurnSaved(false);
}

void RemoveLeftoverTemporaryFiles(const std::string& baseName) {
  for (const char* ext : {".DAT", ".OLD", ".AUS", ".TAB", ".HTM"}) {
    const std::string own = OsName(baseName + ext);
    const std::string target = LinkTarget(own);
    RemoveLeftoversOf(DirectoryOf(target), BaseNameOf(target));
  }
}
