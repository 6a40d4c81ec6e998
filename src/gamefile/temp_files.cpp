#include "gamefile/temp_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "gamefile/file_names.h"
#include "state/emergency.h"

namespace {

constexpr std::string_view kTempMark = ".torvel-";
constexpr std::size_t kTempRandomLength = 6;  // the XXXXXX of a template, drawn at random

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

bool umaskKnown = false;
mode_t runUmask = 0;

mode_t RunUmask() {
  if (!umaskKnown) {
    // The umask can only be read by setting it; it is set back at once. A run never changes it.
    runUmask = umask(0);
    umask(runUmask);
    umaskKnown = true;
  }
  return runUmask;
}

// Six letters and digits for a temporary name. Only their difference from names already there
// matters: a name that is taken is drawn again.
void FillRandom(char* six) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static uint64_t state = 0;
  if (state == 0) {
    if (getrandom(&state, sizeof(state), GRND_NONBLOCK) != sizeof(state)) {
      state = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15u ^
              static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&state));
    }
    state |= 1;
  }
  for (int i = 0; i < 6; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    six[i] = kChars[state % (sizeof(kChars) - 1)];
  }
}

// Makes something new under the template's name with the XXXXXX drawn until it is free.
template <typename Make>
int MakeUnique(std::vector<char>& path, Make make) {
  const std::size_t six = path.size() - 1 - kTempRandomLength;
  for (int attempt = 0; attempt < 100; ++attempt) {
    FillRandom(path.data() + six);
    const int result = make(path.data());
    if (result >= 0 || errno != EEXIST) return result;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

mode_t NewFileMode() {
  return static_cast<mode_t>(0666) & ~RunUmask();
}

mode_t NewFolderMode() {
  return static_cast<mode_t>(0777) & ~RunUmask();
}

void ForgetRunUmask() {
  umaskKnown = false;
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
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a regular file that takes nothing will never take the rest
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int CreateTemporaryFile(const std::string& pattern, mode_t mode, std::vector<char>& path) {
  path = PathBuffer(pattern);
  const int fd = MakeUnique(
      path, [mode](const char* p) { return open(p, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
  if (fd < 0) return -1;
  AddEmergencyRemoval(path.data());
  return GiveMode(fd, mode);
}

int CreateNewFile(const std::vector<char>& path, mode_t mode) {
  const int fd = open(path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  AddEmergencyRemoval(path.data());
  return GiveMode(fd, mode);
}

int GiveMode(int fd, mode_t mode) {
  // The file was made with the mode less the umask; it differs only for a file that keeps the
  // mode of one it replaces, or must have exactly its own.
  if ((mode & ~RunUmask()) == mode || fchmod(fd, mode) == 0) return fd;
  const int err = errno;
  close(fd);
  errno = err;
  return -2;
}

int MakeTemporaryFolder(const std::string& pattern, std::vector<char>& path) {
  path = PathBuffer(pattern);
  if (MakeUnique(path, [](const char* p) { return mkdir(p, 0777); }) != 0) return errno;
  AddEmergencyRemoval(path.data(), true);
  return 0;
}

namespace {

// Writes, syncs when asked and closes an open file; removes it again on failure.
TempFailure FillFile(int fd, const std::vector<char>& path, std::string_view bytes, bool sync) {
  TempFailure failure;
  if (const int err = WriteAll(fd, bytes); err != 0) {
    failure.err = err;
  } else if (sync && fsync(fd) != 0) {
    failure.err = errno;  // a failed sync may have lost data already: reported, never retried
  }
  if (close(fd) != 0 && failure.err == 0) failure.err = errno;
  if (failure.err != 0) RemoveTemporary(path);
  return failure;
}

}  // namespace

TempFailure WriteTemporaryFile(const std::string& pattern, std::string_view bytes, mode_t mode,
                               bool sync, std::vector<char>& path) {
  // A signal that ends the run removes the temporary file, but only once its name is noted; a
  // signal between the creation and the note would leave the file behind, so it waits.
  int fd = -1;
  {
    const FatalSignalsHeld held;
    fd = CreateTemporaryFile(pattern, mode, path);
  }
  if (fd == -2) {
    const int err = errno;
    RemoveTemporary(path);
    return {err, true};
  }
  if (fd < 0) return {errno, true};
  return FillFile(fd, path, bytes, sync);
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
  if (fsync(fd) != 0 && errno != EINVAL) err = errno;
  close(fd);
  return err;
}
