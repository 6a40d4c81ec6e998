// The commit of a turn (atomic_write.h): the plan checked, every temporary file written, the
// record written, all of them synced, the game file checked, then the record put in place and
// every rename it lists done.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "gamefile/commit_finish.h"
#include "gamefile/commit_record.h"
#include "gamefile/commit_steps.h"
#include "gamefile/commit_write.h"
#include "gamefile/content_check.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/game_file_read.h"
#include "gamefile/game_folder.h"
#include "gamefile/temp_files.h"
#include "gamefile/turn_files.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/run_end.h"

namespace {

constexpr std::string_view kCannotCreate = "kann nicht angelegt werden";
constexpr std::string_view kCannotRead = "kann nicht gelesen werden";

// The steps of the commit under way, whose temporary files a stop before the record removes.
std::vector<CommitStep> steps;
WrittenFile recordFile;
std::vector<WrittenFile> unsynced;
std::string commitGame;  // a commit without the game file: the game whose record it is

// Whether the commit replaces the game file the turn read (and checks that it still holds what
// was read).
bool ReplacesGameFile() {
  return !TurnGameFile().name.empty();
}

// Stops the run before anything was put in place: every temporary file goes, nothing staged is
// kept, and the message says that the turn was not saved.
[[noreturn]] void StopUnsaved(std::string message) {
  RemoveStepTemporaries(steps);
  steps.clear();
  if (!recordFile.path.empty()) {
    CloseWritten(recordFile);
    RemoveTemporary(recordFile.path);
  }
  recordFile = WrittenFile{};
  for (WrittenFile& u : unsynced) CloseWritten(u);
  unsynced.clear();
  ForgetStaged();
  ErrorStop(std::move(message));
}

[[noreturn]] void StopUnsaved(const CommitFailure& failure) {
  StopUnsaved(FileErrorText(failure.name, failure.action, failure.err, NotSavedText()));
}

// The base name that the record is named after: the game file's (NAME.DAT), or in a commit
// without one the game named for it (SetCommitGame) or that of its first file or folder (NAME.KEY,
// NAME.POST/03-Cora.txt), so that the record lies where the next run on the game looks for it.
std::string RecordBase() {
  std::string name = ReplacesGameFile() ? TurnGameFile().name : std::string();
  for (const CommitStep& s : steps) {
    if (name.empty() && s.savesTurn) name = s.name;
  }
  if (name.empty()) name = commitGame;
  if (name.empty() && !steps.empty())
    name = steps.front().name.substr(0, steps.front().name.find('/'));
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot + 5 < name.size() ? name : name.substr(0, dot);
}

// Where a step's file or folder is filed in the turn's folder while that waits.
std::string FiledPath(const CommitStep& step) {
  for (const CommitStep& s : steps) {
    if (s.turnFolder) return std::string(s.temp.data()) + "/" + cp437::ToUtf8(step.filedAs);
  }
  return {};
}

// What the commit puts in place, in its order: the check value of each buffer taken once.
CommitRecord RecordOf() {
  CommitRecord record;
  std::vector<std::pair<const std::string*, std::string>> checks;
  const auto bytesOf = [&checks](const std::string& name, const std::string& bytes) {
    for (const auto& [data, value] : checks) {
      if (data == &bytes) return RecordedBytes{name, bytes.size(), value};
    }
    checks.emplace_back(&bytes, ContentCheck(bytes));
    return RecordedBytes{name, bytes.size(), checks.back().second};
  };
  if (ReplacesGameFile()) {
    const GameFileBytes& read = TurnGameFile();
    record.replacesGameFile = true;
    record.gameTarget = read.target;
    record.gameFile = bytesOf({}, read.onDisk);
  }
  for (const CommitStep& s : steps) {
    switch (s.kind) {
      case StepKind::kFile:
        record.entries.push_back({s.name,
                                  s.file.path.data(),
                                  s.target,
                                  false,
                                  false,
                                  bytesOf(s.name, *s.file.bytes),
                                  {}});
        break;
      case StepKind::kFolder: {
        if (s.turnFolder) record.turn = BaseNameOf(s.name);
        RecordedEntry folder{s.name, s.temp.data(), s.target, true, false, {}, {}};
        for (const FolderFile& f : s.files) folder.contents.push_back(bytesOf(f.name, *f.bytes));
        record.entries.push_back(std::move(folder));
        break;
      }
      case StepKind::kMove:
        record.entries.push_back(
            {s.name, s.from, FiledPath(s), false, true, bytesOf(s.name, s.asRead), {}});
        break;
      case StepKind::kMoveFolder:
        record.entries.push_back({s.name, s.from, FiledPath(s), true, true, {}, {}});
        break;
      case StepKind::kContinue:
        record.entries.push_back({s.name,
                                  {},
                                  s.target,
                                  false,
                                  false,
                                  RecordedBytes{s.name, s.keep, s.keptCheck},
                                  {},
                                  true,
                                  *s.file.bytes});
        break;
    }
  }
  return record;
}

// The record's temporary file, named as a temporary file of the game file beside it, so that a
// killed run's is removed; written once the names of the others are known.
void CreateRecordFile(const std::string& gameTarget, const std::string& name) {
  recordFile.name = name;
  recordFile.mode = NewFileMode();
  recordFile.fd =
      CreateTemporaryFile(TemporaryNameTemplate(gameTarget), recordFile.mode, recordFile.path);
  if (recordFile.fd < 0) {
    const int err = errno;
    if (recordFile.fd == -1) recordFile.path.clear();
    recordFile.fd = -1;
    StopUnsaved({name, kCannotCreate, err});
  }
}

void WriteRecordFile(const CommitRecord& record, const std::string& path) {
  recordFile.bytes = Share(CommitRecordText(record, DirectoryOf(path), CurrentFolder()));
  if (const int err = WriteAll(recordFile.fd, *recordFile.bytes); err != 0) {
    StopUnsaved({recordFile.name, "kann nicht geschrieben werden", err});
  }
}

// Files that this run put in place at once without a sync (the journal of a key-script run):
// synced with the turn's, so that a power failure after the record cannot leave the new turn
// beside a journal whose bytes never reached the disk.
void OpenUnsynced() {
  for (auto& [name, path] : TakeUnsyncedFiles()) {
    WrittenFile file;
    file.name = name;
    file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) StopUnsaved({name, "kann nicht geschrieben werden", errno});
    unsynced.push_back(std::move(file));
  }
}

[[noreturn]] void ChangedDuringTheRun(const std::string& name) {
  StopUnsaved(" Fehler: " + name + std::string(" wurde während der Auswertung geändert."_cp) +
              NotSavedText());
}

// The game file must still be the one the run read: an editor, a sync tool or a hand that
// replaced or changed it meanwhile would otherwise lose its change without a word.
void CheckGameFileUnchanged() {
  if (!ReplacesGameFile()) return;
  const int err = CheckTurnGameFileUnchanged();
  if (err < 0) ChangedDuringTheRun(TurnGameFile().name);
  if (err != 0) StopUnsaved({TurnGameFile().name, kCannotRead, err});
}

// Puts the record in place and then every file of the turn. After a crash the record's presence
// decides: without it the old turn stands (the temporary files are removed by the next run),
// with it the next run completes the renames it lists. Every file's data, the record's among
// them, is synced before the record's name moves, and the file system keeps its renames in their
// order, so no name ever points to a half-written file; one sync of each folder at the end makes
// them durable. Signals that end the run wait from the record's rename to the end of the commit,
// so that no stop leaves part of the turn in place.
void PutInPlace(const CommitRecord& record, const std::string& path, const std::string& name) {
  const FatalSignalsHeld held;
  if (rename(recordFile.path.data(), path.c_str()) != 0) StopUnsaved({name, kCannotCreate, errno});
  DropEmergencyRemoval(recordFile.path.data());
  recordFile = WrittenFile{};
  KeepStepTemporaries(steps);
  std::size_t savesTurnAt = std::string::npos;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].savesTurn) savesTurnAt = i;
  }
  steps.clear();
  ForgetStaged();
  PutRecordedInPlace(record, std::vector<bool>(record.entries.size(), false), path, savesTurnAt);
}

}  // namespace

void CommitTurn() {
  // Checked before anything is written.
  steps = PlanCommit();
  if (steps.empty()) {  // every file already holds what it would be given
    ForgetStaged();
    return;
  }
  const std::string base = RecordBase();
  // The record and its temporary file beside one place of the game file, however its link moves.
  const std::string gameTarget = LinkTarget(OsName(base + ".DAT"));
  const std::string path = BesideTarget(gameTarget, ".", ".torvel-commit");
  const std::string name = ShownPath(path, "." + base + ".torvel-commit");
  // Written: every temporary file made (each noted for removal before a signal can come), then
  // filled, the record last.
  CommitFailure failure;
  {
    const FatalSignalsHeld held;
    failure = CreateStepFiles(steps);
    if (failure.err == 0) CreateRecordFile(gameTarget, name);
  }
  if (failure.err != 0) StopUnsaved(failure);
  if (failure = WriteStepFiles(steps); failure.err != 0) StopUnsaved(failure);
  const CommitRecord record = RecordOf();
  WriteRecordFile(record, path);
  OpenUnsynced();
  // Synced: all of them on their way to the disk at once, then each waited for.
  std::vector<WrittenFile*> more;
  more.reserve(unsynced.size() + 1);
  for (WrittenFile& u : unsynced) more.push_back(&u);
  more.push_back(&recordFile);
  if (failure = SyncStepFiles(steps, more); failure.err != 0) StopUnsaved(failure);
  unsynced.clear();
  CheckGameFileUnchanged();
  PutInPlace(record, path, name);
}

void SetCommitGame(const std::string& baseName) {
  commitGame = baseName;
}

void ResetTurnCommit() {
  commitGame.clear();
  RemoveStepTemporaries(steps);
  steps.clear();
  recordFile = WrittenFile{};
  unsynced.clear();
  ForgetStaged();
  ForgetTurnGameFile();
  ForgetNowWrites();
  ForgetRunUmask();
  ForgetGameFolders();
  NoteTurnSaved(false);
}
