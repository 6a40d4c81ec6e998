#include "gamefile/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "gamefile/commit_finish.h"
#include "gamefile/commit_record.h"
#include "gamefile/content_check.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "gamefile/redo_source.h"
#include "gamefile/temp_files.h"
#include "gamefile/turn_files.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/run_end.h"

namespace {

constexpr std::string_view kCannotCreate = "kann nicht angelegt werden";
constexpr std::string_view kCannotWrite = "kann nicht geschrieben werden";
constexpr std::string_view kCannotReplace = "kann nicht ersetzt werden";
constexpr std::string_view kCannotRead = "kann nicht gelesen werden";

struct Staged {
  std::string name;  // as the run names it, for messages
  std::string bytes;
  CommitPlace place;
  std::string target;  // the file that is replaced: the name, or where its link leads
  std::vector<char> temp;
  bool tempExists = false;
};

// A file to put into a folder: its name there and bytes that live elsewhere meanwhile.
using FolderFileView = std::pair<std::string, std::string_view>;

// A folder being filed: its files go into a temporary folder first.
struct StagedFolder {
  std::string name;               // as the run names it
  std::string target;             // its path on the file system
  std::vector<FolderFile> files;  // the files of its own; it also gets copies of others
  std::vector<char> temp;
  bool tempExists = false;
  std::vector<std::vector<char>> written;  // the files in the temporary folder
  bool madeParent = false;
};

std::vector<Staged> staged;
StagedFolder archive;
bool archiveStaged = false;
std::string guardedName;
std::string guardedTarget;
std::string guardedBytes;
bool guardSet = false;
// Files and folders that this run has already put in place outside the turn's commit (the
// journal, a declined journal's folder): a message must not call them unchanged.
std::vector<std::string> putInPlaceNow;

// What a stop before the commit leaves: every file as it was, but for what the run had to put
// in place at once.
std::string NotSaved() {
  std::string text = " Der Zug wurde nicht gespeichert; alle Dateien";
  for (std::size_t i = 0; i < putInPlaceNow.size(); ++i) {
    text += i == 0 ? std::string(" außer "_cp) : i + 1 == putInPlaceNow.size() ? " und " : ", ";
    text += putInPlaceNow[i];
  }
  return text + std::string(" sind unverändert."_cp);
}

void NotePutInPlaceNow(const std::string& name) {
  if (std::find(putInPlaceNow.begin(), putInPlaceNow.end(), name) == putInPlaceNow.end()) {
    putInPlaceNow.push_back(name);
  }
}

// Removes the files of a temporary folder, the folder, and its parent when this run made it.
void RemoveFolder(StagedFolder& folder) {
  for (const std::vector<char>& file : folder.written) RemoveTemporary(file);
  folder.written.clear();
  if (folder.tempExists) RemoveTemporary(folder.temp, true);
  folder.tempExists = false;
  if (folder.madeParent) rmdir(DirectoryOf(folder.target).c_str());
  folder.madeParent = false;
}

void RemoveTemporaryFiles() {
  for (Staged& s : staged) {
    if (s.tempExists) RemoveTemporary(s.temp);
    s.tempExists = false;
  }
  if (archiveStaged) RemoveFolder(archive);
}

void ForgetStaged() {
  staged.clear();
  archive = StagedFolder{};
  archiveStaged = false;
}

// Stops the run before anything was put in place: nothing of the turn is kept.
[[noreturn]] void Abandon(const std::string& name, std::string_view action, int err) {
  RemoveTemporaryFiles();
  ForgetStaged();
  FileErrorStop(name, action, err, NotSaved());
}

// The new content of one file under its temporary name, synced: it survives a power failure
// once its name is put in place.
void WriteStaged(Staged& s, mode_t newFileMode) {
  const TempFailure failure = WriteTemporaryFile(TemporaryNameTemplate(s.target), s.bytes,
                                                 ModeFor(s.target, newFileMode), true, s.temp);
  if (failure.err != 0)
    Abandon(s.name, failure.creating ? kCannotCreate : kCannotWrite, failure.err);
  s.tempExists = true;
}

// The files in a temporary folder beside the folder's place, every file and the folder
// synced. Gives 0, or the errno with the name of what failed.
std::pair<int, std::string> WriteFolder(StagedFolder& folder,
                                        const std::vector<FolderFileView>& files, mode_t mode) {
  const std::string parent = DirectoryOf(folder.target);
  if (mkdir(parent.c_str(), 0777) == 0) {
    folder.madeParent = true;
  } else if (errno != EEXIST) {
    return {errno, folder.name};
  }
  if (const int err = MakeTemporaryFolder(TemporaryNameTemplate(folder.target), folder.temp);
      err != 0) {
    return {err, folder.name};
  }
  folder.tempExists = true;
  // mkdtemp makes the folder for its owner alone; once in place it is a folder like any other
  // the game master makes, readable by whom the umask lets read the files in it.
  if (chmod(folder.temp.data(), NewFolderMode()) != 0) return {errno, folder.name};
  for (const auto& [fileName, bytes] : files) {
    // The folder is the temporary name: its files get their own names at once.
    const std::string path = std::string(folder.temp.data()) + "/" + cp437::ToUtf8(fileName);
    const TempFailure failure = WriteNewFile(path, bytes, mode);
    if (failure.err != 0) return {failure.err, folder.name + "/" + fileName};
    folder.written.emplace_back(path.begin(), path.end());
    folder.written.back().push_back('\0');
  }
  if (const int err = SyncDirectory(folder.temp.data()); err != 0) return {err, folder.name};
  return {0, {}};
}

// Puts the temporary folder in place; the files in it are then the folder's own.
int RenameFolder(StagedFolder& folder) {
  const FatalSignalsHeld held;
  if (fileSystem.rename(folder.temp.data(), folder.target.c_str()) != 0) return errno;
  for (const std::vector<char>& file : folder.written) DropEmergencyRemoval(file.data());
  folder.written.clear();
  DropEmergencyRemoval(folder.temp.data());
  folder.tempExists = false;
  folder.madeParent = false;
  return 0;
}

// A folder of the file's name cannot be replaced by the file; found only at its rename, it would
// leave the files put in place before it beside an old game file. A link that leads to a pipe or
// a device (such as /dev/null) would have it replaced by a plain file, outside the game's folder.
void CheckReplaceable(const Staged& s) {
  struct stat st {};
  if (stat(s.target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) Abandon(s.name, kCannotReplace, EISDIR);
  if (s.target != OsName(s.name)) {
    RemoveTemporaryFiles();
    ForgetStaged();
    ErrorStop(" Fehler: Die Datei " + s.name + " " + std::string(kCannotReplace) +
              std::string(" (der Verweis führt zu keiner gewöhnlichen Datei)."_cp) + NotSaved());
  }
}

// Two files of the turn that lead to one file: the second rename would replace the first one's
// content, and that file (the backup, a report) would be lost without a word.
void CheckDistinctTargets() {
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const auto place = PlaceOf(staged[i].target);
    if (!place) continue;
    for (std::size_t j = i + 1; j < staged.size(); ++j) {
      if (PlaceOf(staged[j].target) != place) continue;
      const std::string text = " Fehler: Die Dateien " + staged[i].name + " und " + staged[j].name +
                               " sind dieselbe Datei." + NotSaved();
      RemoveTemporaryFiles();
      ForgetStaged();
      ErrorStop(text);
    }
  }
}

// The whole content of a file, or the errno of the failure.
int ReadAll(const std::string& path, std::string& content) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  const int err = ReadRest(fd, content);
  close(fd);
  return err;
}

[[noreturn]] void ChangedDuringTheRun(const std::string& name) {
  ErrorStop(" Fehler: " + name + std::string(" wurde während der Auswertung geändert."_cp) +
            NotSaved());
}

// The game file must still be the one the run read: an editor, a sync tool or a hand that
// replaced or changed it meanwhile would otherwise lose its change without a word.
void CheckGameFileUnchanged() {
  if (!guardSet) return;
  const std::string target = LinkTarget(OsName(guardedName));
  std::string now;
  const int err = ReadAll(target, now);
  const std::string* onDisk = GameFileOnDisk();  // a redo reads the game from other bytes
  const std::string& expected = onDisk != nullptr ? *onDisk : guardedBytes;
  if (err == ENOENT || (err == 0 && (target != guardedTarget || now != expected))) {
    RemoveTemporaryFiles();
    ForgetStaged();
    ChangedDuringTheRun(guardedName);
  }
  if (err != 0) Abandon(guardedName, kCannotRead, err);
}

// Files that this run put in place at once without a sync (the journal of a key-script run): they
// are synced before the commit record, so that a power failure after it cannot leave the new turn
// beside a journal whose bytes never reached the disk.
std::vector<std::pair<std::string, std::string>> unsyncedNow;  // name, path

void NoteUnsynced(const std::string& name, const std::string& path, bool durable) {
  std::erase_if(unsyncedNow, [&path](const auto& u) { return u.second == path; });
  if (!durable) unsyncedNow.emplace_back(name, path);
}

void SyncUnsynced() {
  for (const auto& [name, path] : unsyncedNow) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
      if (fileSystem.sync(fd) != 0) err = errno;
      close(fd);
    }
    if (err != 0) Abandon(name, kCannotWrite, err);
  }
  unsyncedNow.clear();
}

// The base name that the record is named after: the game file's (NAME.DAT), or in a commit
// without one that of its first file.
std::string RecordBase() {
  std::string name = guardSet ? guardedName : std::string();
  for (const Staged& s : staged) {
    if (name.empty() && s.place == CommitPlace::kGameFile) name = s.name;
  }
  if (name.empty()) name = staged.empty() ? archive.name : staged.front().name;
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot < name.size() - 4 ? name : name.substr(0, dot);
}

// What the commit puts in place, taken while the bytes are at hand: the prepared files in their
// order, then the archive's folder with its files.
CommitRecord RecordOf(const std::vector<FolderFileView>& archiveFiles) {
  CommitRecord record;
  std::vector<std::pair<const char*, std::string>> checks;  // a buffer's check, taken once
  const auto check = [&checks](std::string_view bytes) {
    for (const auto& [data, value] : checks) {
      if (data == bytes.data()) return value;
    }
    checks.emplace_back(bytes.data(), ContentCheck(bytes));
    return checks.back().second;
  };
  if (guardSet) {
    record.replacesGameFile = true;
    record.gameTarget = guardedTarget;
    record.gameFile = {{}, guardedBytes.size(), check(guardedBytes)};
  }
  for (const Staged& s : staged) {
    record.entries.push_back(
        {s.name, s.temp.data(), s.target, false, {s.name, s.bytes.size(), check(s.bytes)}, {}});
  }
  if (archiveStaged) {
    record.turn = BaseNameOf(archive.name);
    RecordedEntry folder{archive.name, archive.temp.data(), archive.target, true, {}, {}};
    for (const auto& [fileName, bytes] : archiveFiles) {
      folder.contents.push_back({fileName, bytes.size(), check(bytes)});
    }
    record.entries.push_back(std::move(folder));
  }
  return record;
}

// From the commit record on, the temporary files and the folder are the turn's: the record lists
// them for the next run, so neither a signal nor a stop of this run may remove them.
void KeepTemporaryFiles() {
  for (Staged& s : staged) {
    if (s.tempExists) DropEmergencyRemoval(s.temp.data());
    s.tempExists = false;
  }
  if (!archiveStaged) return;
  for (const std::vector<char>& file : archive.written) DropEmergencyRemoval(file.data());
  archive.written.clear();
  if (archive.tempExists) DropEmergencyRemoval(archive.temp.data());
  archive.tempExists = false;
  archive.madeParent = false;
}

// Writes the commit record, puts it in place and then every file of the turn. After a crash the
// record's presence decides: without it the old turn stands (the temporary files are removed by
// the next run), with it the next run completes the renames it lists. Each file's data, the
// record's among them, is synced before its name moves, and the file system keeps its renames
// in their order, so no name ever points to a half-written file; one sync of each folder at the
// end makes them durable. Signals that end the run wait from the record's rename to the end of
// the commit, so that no stop leaves part of the turn in place.
void WriteRecordAndPutInPlace(const CommitRecord& record) {
  const std::string base = RecordBase();
  const std::string path = CommitRecordPath(base);
  const std::string name = ShownPath(path, "." + base + ".torvel-commit");
  std::vector<char> temp;
  // Named as a temporary file of the game file beside it, so that a killed run's is removed.
  const TempFailure failure = WriteTemporaryFile(
      TemporaryNameTemplate(LinkTarget(OsName(base + ".DAT"))),
      CommitRecordText(record, DirectoryOf(path), CurrentFolder()), NewFileMode(), true, temp);
  if (failure.err != 0) Abandon(name, failure.creating ? kCannotCreate : kCannotWrite, failure.err);
  const FatalSignalsHeld held;
  if (fileSystem.rename(temp.data(), path.c_str()) != 0) {
    const int err = errno;
    RemoveTemporary(temp);
    Abandon(name, kCannotCreate, err);
  }
  DropEmergencyRemoval(temp.data());
  KeepTemporaryFiles();
  std::size_t savesTurnAt = std::string::npos;
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (staged[i].place == CommitPlace::kGameFile) savesTurnAt = i;
  }
  ForgetStaged();
  PutRecordedInPlace(record, std::vector<bool>(record.entries.size(), false), path, savesTurnAt);
}

}  // namespace

void StageReplacement(const std::string& name, std::string bytes, CommitPlace place) {
  staged.push_back(Staged{name, std::move(bytes), place, {}, {}, false});
}

void StageArchiveFolder(const std::string& folder, std::vector<FolderFile> extraFiles) {
  archive = StagedFolder{};
  archive.name = folder;
  archive.files = std::move(extraFiles);
  archiveStaged = true;
}

void GuardGameFile(const std::string& name, std::string bytes) {
  const std::string target = LinkTarget(OsName(name));
  if (guardSet && (guardedName != name || guardedTarget != target || guardedBytes != bytes)) {
    ChangedDuringTheRun(name);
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
  // The archive holds what the folder holds after the run; its NAME.OLD is the game file as it
  // was read, byte for byte, so that it can be put back for a redo of the turn. It is written
  // from the prepared files' own bytes.
  std::vector<FolderFileView> archiveFiles;
  if (archiveStaged) {
    for (const Staged& s : staged) {
      const bool read = s.place == CommitPlace::kBackup && guardSet;
      archiveFiles.emplace_back(BaseNameOf(s.name), read ? guardedBytes : s.bytes);
    }
    for (const FolderFile& f : archive.files) archiveFiles.emplace_back(f.first, f.second);
    archive.target = OsName(archive.name);
  }
  for (Staged& s : staged) s.target = LinkTarget(OsName(s.name));
  for (const Staged& s : staged) CheckReplaceable(s);
  CheckDistinctTargets();
  const mode_t newFileMode = NewFileMode();
  for (Staged& s : staged) WriteStaged(s, newFileMode);
  if (archiveStaged) {
    if (const auto [err, what] = WriteFolder(archive, archiveFiles, newFileMode); err != 0) {
      Abandon(what, kCannotWrite, err);
    }
  }
  CommitRecord record = RecordOf(archiveFiles);
  archiveFiles.clear();
  for (Staged& s : staged) {
    s.bytes.clear();
    s.bytes.shrink_to_fit();
  }
  CheckGameFileUnchanged();
  SyncUnsynced();
  WriteRecordAndPutInPlace(record);
}

void ResetTurnCommit() {
  RemoveTemporaryFiles();
  ForgetStaged();
  guardedName.clear();
  guardedTarget.clear();
  guardedBytes.clear();
  guardSet = false;
  ForgetGameFileInstead();
  putInPlaceNow.clear();
  unsyncedNow.clear();
  NoteTurnSaved(false);
}

void ReplaceFileNow(const std::string& name, std::string_view bytes, bool durable) {
  const std::string target = LinkTarget(OsName(name));
  std::vector<char> temp;
  const TempFailure failure = WriteTemporaryFile(TemporaryNameTemplate(target), bytes,
                                                 ModeFor(target, NewFileMode()), durable, temp);
  if (failure.err != 0) {
    FileErrorStop(name, failure.creating ? kCannotCreate : kCannotWrite, failure.err, NotSaved());
  }
  {
    const FatalSignalsHeld held;
    if (fileSystem.rename(temp.data(), target.c_str()) != 0) {
      const int err = errno;
      RemoveTemporary(temp);
      FileErrorStop(name, kCannotReplace, err, NotSaved());
    }
    DropEmergencyRemoval(temp.data());
  }
  NotePutInPlaceNow(name);
  NoteUnsynced(name, target, durable);
  if (durable) {
    if (const int err = SyncDirectory(DirectoryOf(target)); err != 0) {
      FileErrorStop(name, "wurde ersetzt, aber ihr Verzeichnis kann nicht gesichert werden", err,
                    NotSaved());
    }
  }
}

void PutFolderNow(const std::string& folder, const std::vector<FolderFile>& files) {
  StagedFolder put;
  put.name = folder;
  put.target = OsName(folder);
  std::vector<FolderFileView> views;
  views.reserve(files.size());
  for (const FolderFile& f : files) views.emplace_back(f.first, f.second);
  if (const auto [err, what] = WriteFolder(put, views, NewFileMode()); err != 0) {
    RemoveFolder(put);
    FileErrorStop(what, kCannotWrite, err, NotSaved());
  }
  if (const int err = RenameFolder(put); err != 0) {
    RemoveFolder(put);
    FileErrorStop(folder, kCannotCreate, err, NotSaved());
  }
  NotePutInPlaceNow(folder);
  if (const int err = SyncDirectory(DirectoryOf(put.target)); err != 0) {
    FileErrorStop(folder, "wurde angelegt, aber ihr Verzeichnis kann nicht gesichert werden", err,
                  NotSaved());
  }
}
