#pragma once
// The pieces from which every file of the run is written safely: a temporary file or folder
// beside its final name, whose every byte is written and synced before it is renamed into place,
// and which a signal that ends the run removes while it exists.

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Keeps the signals that end the run waiting while it lives (or until Release).
class FatalSignalsHeld {
 public:
  FatalSignalsHeld();
  ~FatalSignalsHeld();
  FatalSignalsHeld(const FatalSignalsHeld&) = delete;
  FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;
  void Release();

 private:
  sigset_t previous_{};
  bool held_ = true;
};

// The temporary name's template for a path: ".NAME.torvel-XXXXXX" beside it.
std::string TemporaryNameTemplate(const std::string& path);
// True for a name of exactly that form for base (".<base>.torvel-" and six letters or digits),
// but for ".<base>.torvel-commit", the commit record of a game named base.
bool IsTemporaryNameOf(std::string_view name, std::string_view base);

// The mode of a newly created file: 0666 less the umask.
mode_t NewFileMode();
// The mode of a newly made folder, as mkdir gives it: 0777 less the umask.
mode_t NewFolderMode();
// The mode of the file being replaced, or newFileMode when there is none.
mode_t ModeFor(const std::string& path, mode_t newFileMode);

// What went wrong while writing a temporary file: 0, or the errno and whether it was the
// creation (rather than the writing or the sync) that failed.
struct TempFailure {
  int err = 0;
  bool creating = false;
};

// Writes bytes into a new temporary file from the template (its path is filled in), with the
// mode; synced when `sync`. The path is noted for removal by a signal while the file exists.
// On failure the file is gone again.
TempFailure WriteTemporaryFile(const std::string& pattern, std::string_view bytes, mode_t mode,
                               bool sync, std::vector<char>& path);

// Writes bytes into a new file of that exact name (there must be none), synced; noted for removal
// by a signal until it is forgotten. On failure the file is gone again.
TempFailure WriteNewFile(const std::string& path, std::string_view bytes, mode_t mode);

// A new temporary folder from the template (its path is filled in), noted for removal like a
// temporary file; 0 or the errno.
int MakeTemporaryFolder(const std::string& pattern, std::vector<char>& path);

// Removes a temporary file or an empty folder and forgets it.
void RemoveTemporary(const std::vector<char>& path, bool isFolder = false);

// Makes the renames in a folder durable; 0 or the errno. A folder that cannot be synced at all
// (EINVAL: the file system has no such operation) has nothing to wait for.
int SyncDirectory(const std::string& dir);

// Writes every byte, going on after short writes and interruptions; 0 or the errno.
int WriteAll(int fd, std::string_view bytes);
