#include "gamefile/temp_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "state/emergency.h"

namespace {

constexpr std::string_view kTempMark = ".torvel-";
constexpr std::size_t kTempRandomLength = 6;  // the XXXXXX that mkstemp fills in

bool IsTempRandomChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::vector<char> PathBuffer(const std::string& pattern) {
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  return path;
}

}  // namespace

FatalSignalsHeld::FatalSignalsHeld() {
  sigset_t fatal;
  sigemptyset(&fatal);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&fatal, sig);
  sigprocmask(SIG_BLOCK, &fatal, &previous_);
}

FatalSignalsHeld::~FatalSignalsHeld() {
  Release();
}

void FatalSignalsHeld::Release() {
  if (!held_) return;
  held_ = false;
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

std::string TemporaryNameTemplate(const std::string& path) {
  std::string pattern = path.find('/') == std::string::npos ? "" : DirectoryOf(path) + "/";
  pattern += '.';
  pattern += BaseNameOf(path);
  pattern += kTempMark;
  pattern += "XXXXXX";
  return pattern;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view base) {
  const std::size_t prefix = 1 + base.size() + kTempMark.size();
  if (name.size() != prefix + kTempRandomLength || name[0] != '.' ||
      name.substr(1, base.size()) != base ||
      name.substr(1 + base.size(), kTempMark.size()) != kTempMark) {
    return false;
  }
  for (std::size_t i = prefix; i < name.size(); ++i) {
    if (!IsTempRandomChar(name[i])) return false;
  }
  // ".NAME.torvel-commit" has the form too, but it is the commit record, which outlives a run.
  return name.substr(prefix) != "commit";
}

namespace {
mode_t CurrentUmask() {
  // The umask can only be read by setting it; it is set back at once.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}
}  // namespace

mode_t NewFileMode() {
  return static_cast<mode_t>(0666) & ~CurrentUmask();
}

mode_t NewFolderMode() {
  return static_cast<mode_t>(0777) & ~CurrentUmask();
}

mode_t ModeFor(const std::string& path, mode_t newFileMode) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return st.st_mode & static_cast<mode_t>(07777);
  }
  return newFileMode;
}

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

namespace {

// Writes, syncs when asked and closes an open file; removes it again on failure.
TempFailure FillFile(int fd, const std::vector<char>& path, std::string_view bytes, mode_t mode,
                     bool sync) {
  TempFailure failure;
  if (fchmod(fd, mode) != 0) {
    failure = {errno, true};
  } else if (const int err = WriteAll(fd, bytes); err != 0) {
    failure.err = err;
  } else if (sync && fileSystem.sync(fd) != 0) {
    failure.err = errno;  // a failed sync may have lost data already: reported, never retried
  }
  if (close(fd) != 0 && failure.err == 0) failure.err = errno;
  if (failure.err != 0) RemoveTemporary(path);
  return failure;
}

}  // namespace

TempFailure WriteTemporaryFile(const std::string& pattern, std::string_view bytes, mode_t mode,
                               bool sync, std::vector<char>& path) {
  path = PathBuffer(pattern);
  // A signal that ends the run removes the temporary file, but only once its name is noted; a
  // signal between the creation and the note would leave the file behind, so it waits.
  int fd = -1;
  {
    const FatalSignalsHeld held;
    fd = fileSystem.makeTemp(path.data());
    if (fd < 0) return {errno, true};
    AddEmergencyRemoval(path.data());
  }
  return FillFile(fd, path, bytes, mode, sync);
}

TempFailure WriteNewFile(const std::string& path, std::string_view bytes, mode_t mode) {
  const std::vector<char> buffer = PathBuffer(path);
  int fd = -1;
  {
    const FatalSignalsHeld held;
    fd = open(buffer.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {errno, true};
    AddEmergencyRemoval(buffer.data());
  }
  return FillFile(fd, buffer, bytes, mode, true);
}

int MakeTemporaryFolder(const std::string& pattern, std::vector<char>& path) {
  path = PathBuffer(pattern);
  const FatalSignalsHeld held;
  if (mkdtemp(path.data()) == nullptr) return errno;
  AddEmergencyRemoval(path.data(), true);
  return 0;
}

void RemoveTemporary(const std::vector<char>& path, bool isFolder) {
  if (isFolder) {
    rmdir(path.data());
  } else {
    unlink(path.data());
  }
  DropEmergencyRemoval(path.data());
}

int SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (fileSystem.sync(fd) != 0 && errno != EINVAL) err = errno;
  close(fd);
  return err;
}
