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

// The mode of a newly created file: 0666 less the umask; of a newly made folder, as mkdir gives
// it: 0777 less the umask. The umask is read once for the run.
mode_t NewFileMode();
mode_t NewFolderMode();
// The umask is read again (a new run, in a test).
void ForgetRunUmask();
// The mode of the file being replaced, or newFileMode when there is none.
mode_t ModeFor(const std::string& path, mode_t newFileMode);

// What went wrong while writing a temporary file: 0, or the errno and whether it was the
// creation (rather than the writing or the sync) that failed.
struct TempFailure {
  int err = 0;
  bool creating = false;
};

// Creates a new temporary file from the template (its path is filled in) with exactly that
// mode, and notes it for removal by a signal; the caller holds the signals meanwhile. Gives the
// descriptor, or -1 when it could not be made, or -2 when it was made but could not be given
// its mode (it is closed, still noted: the caller removes it); errno says why.
int CreateTemporaryFile(const std::string& pattern, mode_t mode, std::vector<char>& path);
// The same for a file of that exact name (in a temporary folder); there must be none.
int CreateNewFile(const std::vector<char>& path, mode_t mode);
// Gives fd its mode where the umask took from it; fd, or -2 with the file closed.
int GiveMode(int fd, mode_t mode);

// Writes bytes into a new temporary file from the template (its path is filled in), with the
// mode; synced when `sync`. The path is noted for removal by a signal while the file exists.
// On failure the file is gone again.
TempFailure WriteTemporaryFile(const std::string& pattern, std::string_view bytes, mode_t mode,
                               bool sync, std::vector<char>& path);

// A new temporary folder from the template (its path is filled in), made as mkdir makes folders
// and noted for removal like a temporary file; 0 or the errno. The caller holds the signals.
int MakeTemporaryFolder(const std::string& pattern, std::vector<char>& path);

// Removes a temporary file or an empty folder and forgets it.
void RemoveTemporary(const std::vector<char>& path, bool isFolder = false);

// Makes the renames in a folder durable; 0 or the errno. A folder that cannot be synced at all
// (EINVAL: the file system has no such operation) has nothing to wait for.
int SyncDirectory(const std::string& dir);

// Writes every byte, going on after short writes and interruptions; 0 or the errno.
int WriteAll(int fd, std::string_view bytes);
