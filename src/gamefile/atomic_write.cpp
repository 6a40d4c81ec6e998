// What a run puts in place at once, outside the commit of its turn: the journal as it grows, a
// declined journal's folder in the archive. Each goes through a temporary file or folder and a
// rename, as the commit's files do.

#include "gamefile/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "gamefile/commit_steps.h"
#include "gamefile/commit_write.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/temp_files.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/run_end.h"

namespace {

constexpr std::string_view kCannotCreate = "kann nicht angelegt werden";
constexpr std::string_view kCannotWrite = "kann nicht geschrieben werden";
constexpr std::string_view kCannotReplace = "kann nicht ersetzt werden";

// Files and folders that this run has already put in place outside the turn's commit (the
// journal, a declined journal's folder): a message must not call them unchanged.
std::vector<std::string> putInPlaceNow;

// Files put in place at once without a sync, for the commit to sync: name, path.
std::vector<std::pair<std::string, std::string>> unsyncedNow;

void NotePutInPlaceNow(const std::string& name) {
  if (std::find(putInPlaceNow.begin(), putInPlaceNow.end(), name) == putInPlaceNow.end()) {
    putInPlaceNow.push_back(name);
  }
}

void NoteUnsynced(const std::string& name, const std::string& path, bool durable) {
  std::erase_if(unsyncedNow, [&path](const auto& u) { return u.second == path; });
  if (!durable) unsyncedNow.emplace_back(name, path);
}

}  // namespace

std::string NotSavedText() {
  std::string text = " Der Zug wurde nicht gespeichert; alle Dateien";
  for (std::size_t i = 0; i < putInPlaceNow.size(); ++i) {
    text += i == 0 ? std::string(" außer "_cp) : i + 1 == putInPlaceNow.size() ? " und " : ", ";
    text += putInPlaceNow[i];
  }
  return text + std::string(" sind unverändert."_cp);
}

std::vector<std::pair<std::string, std::string>> TakeUnsyncedFiles() {
  return std::exchange(unsyncedNow, {});
}

void ForgetNowWrites() {
  putInPlaceNow.clear();
  unsyncedNow.clear();
}

void ReplaceFileNow(const std::string& name, std::string_view bytes, bool durable) {
  const std::string target = LinkTarget(OsName(name));
  std::vector<char> temp;
  const TempFailure failure = WriteTemporaryFile(TemporaryNameTemplate(target), bytes,
                                                 ModeFor(target, NewFileMode()), durable, temp);
  if (failure.err != 0) {
    FileErrorStop(name, failure.creating ? kCannotCreate : kCannotWrite, failure.err,
                  NotSavedText());
  }
  {
    const FatalSignalsHeld held;
    if (rename(temp.data(), target.c_str()) != 0) {
      const int err = errno;
      RemoveTemporary(temp);
      FileErrorStop(name, kCannotReplace, err, NotSavedText());
    }
    DropEmergencyRemoval(temp.data());
  }
  NotePutInPlaceNow(name);
  NoteUnsynced(name, target, durable);
  if (durable) {
    if (const int err = SyncDirectory(DirectoryOf(target)); err != 0) {
      FileErrorStop(name, "wurde ersetzt, aber ihr Verzeichnis kann nicht gesichert werden", err,
                    NotSavedText());
    }
  }
}

void PutFolderNow(const std::string& folder, const std::vector<FolderFile>& files) {
  std::vector<CommitStep> put(1);
  put[0].kind = StepKind::kFolder;
  put[0].name = folder;
  put[0].target = OsName(folder);
  put[0].files = files;
  put[0].turnFolder = true;  // its parent is made when it is missing
  const auto stop = [&put](const std::string& name, std::string_view action, int err) {
    RemoveStepTemporaries(put);
    FileErrorStop(name, action, err, NotSavedText());
  };
  CommitFailure failure;
  {
    const FatalSignalsHeld held;
    failure = CreateStepFiles(put);
  }
  if (failure.err == 0) failure = WriteStepFiles(put);
  if (failure.err == 0) failure = SyncStepFiles(put, {});
  if (failure.err != 0) stop(failure.name, kCannotWrite, failure.err);
  {
    const FatalSignalsHeld held;
    if (rename(put[0].temp.data(), put[0].target.c_str()) != 0) {
      stop(folder, kCannotCreate, errno);
    }
    KeepStepTemporaries(put);
  }
  NotePutInPlaceNow(folder);
  if (const int err = SyncDirectory(DirectoryOf(put[0].target)); err != 0) {
    FileErrorStop(folder, "wurde angelegt, aber ihr Verzeichnis kann nicht gesichert werden", err,
                  NotSavedText());
  }
}
