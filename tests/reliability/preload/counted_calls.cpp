// The counted calls of the preloaded library (see fault_shim.cpp): a trace of them, a signal at
// one of them, and copies of the folder as a power failure after each of them would leave it.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "shim.h"

namespace shim {
namespace {

bool counting = false;  // from the first creation of the TORVEL_FROM file on
long calls = 0;
long copies = 0;

// The files this process made and has not synced: after a power failure their names may stand,
// but their data is gone.
constexpr int kMaxUnsynced = 1024;
struct FileId {
  dev_t dev;
  ino_t ino;
};
FileId unsynced[kMaxUnsynced];
int unsyncedCount = 0;

bool Tracking() {
  return config.crashDir[0] != '\0';
}

bool IsUnsynced(dev_t dev, ino_t ino) {
  for (int i = 0; i < unsyncedCount; ++i) {
    if (unsynced[i].dev == dev && unsynced[i].ino == ino) return true;
  }
  return false;
}

void WriteLine(const char* path, const char* text) {
  const int fd = Real(real.open, "open")(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  Real(real.write, "write")(fd, text, strlen(text));
  Real(real.close, "close")(fd);
}

// Copies a folder as a power failure would leave it; the C library's own calls, uncounted.
void CopyTree(const char* from, const char* to) {
  Real(real.mkdir, "mkdir")(to, 0755);
  DIR* dir = opendir(from);
  if (dir == nullptr) return;
  while (const dirent* e = readdir(dir)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    char source[4096];
    char target[4096];
    snprintf(source, sizeof(source), "%s/%s", from, e->d_name);
    snprintf(target, sizeof(target), "%s/%s", to, e->d_name);
    struct stat st {};
    if (lstat(source, &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      CopyTree(source, target);
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    const int out = Real(real.open, "open")(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) continue;
    const int in = IsUnsynced(st.st_dev, st.st_ino)
                       ? -1
                       : Real(real.open, "open")(source, O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
      char buffer[65536];
      ssize_t n = 0;
      while ((n = Real(real.read, "read")(in, buffer, sizeof(buffer))) > 0) {
        Real(real.write, "write")(out, buffer, static_cast<size_t>(n));
      }
      Real(real.close, "close")(in);
    }
    Real(real.close, "close")(out);
  }
  closedir(dir);
}

// Starts the count at the first creation of the file named in TORVEL_FROM.
void MaybeBegin(const char* path, bool creates) {
  if (counting || !creates || path == nullptr) return;
  if (strstr(BaseName(path), config.from) != nullptr) counting = true;
}

void Trace(const char* op, const char* path) {
  if (config.trace[0] == '\0') return;
  char line[4200];
  snprintf(line, sizeof(line), "%ld %s %s\n", calls, op, path != nullptr ? path : "");
  WriteLine(config.trace, line);
}

void SignalAt(bool after) {
  if (config.signal > 0 && calls == config.signalAtCall && config.signalAfter == after) {
    kill(getpid(), config.signal);
  }
}

// Standard input, output and error are the terminal's, not files of the run.
bool CountedFd(int fd) {
  return fd > 2;
}

}  // namespace

void NoteMade(int fd) {
  struct stat st {};
  if (!Tracking() || fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (!IsUnsynced(st.st_dev, st.st_ino) && unsyncedCount < kMaxUnsynced) {
    unsynced[unsyncedCount++] = {st.st_dev, st.st_ino};
  }
}

bool NoteSynced(int fd) {
  struct stat st {};
  if (!Tracking() || fstat(fd, &st) != 0) return false;
  for (int i = 0; i < unsyncedCount; ++i) {
    if (unsynced[i].dev == st.st_dev && unsynced[i].ino == st.st_ino) {
      unsynced[i] = unsynced[--unsyncedCount];
      return true;
    }
  }
  return false;
}

void CopyAsAfterAPowerFailure(const char* op, const char* path) {
  if (!Tracking() || !counting) return;
  const int savedErrno = errno;
  char target[2048];
  snprintf(target, sizeof(target), "%s/%04ld", config.crashDir, ++copies);
  CopyTree(".", target);
  char opFile[2100];
  snprintf(opFile, sizeof(opFile), "%s.op", target);
  char line[4200];
  snprintf(line, sizeof(line), "%ld %s %s\n", calls, op, path != nullptr ? path : "");
  WriteLine(opFile, line);
  errno = savedErrno;
}

void Before(const char* op, const char* path, bool creates) {
  Load();
  if (config.hook != nullptr) config.hook(op, path);
  if (config.from[0] == '\0') counting = true;
  MaybeBegin(path, creates);
  if (!counting) return;
  ++calls;
  Trace(op, path);
  SignalAt(false);
}

void After() {
  if (counting) SignalAt(true);
}

const char* PathOf(int fd, char* buffer, std::size_t size) {
  char link[64];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, buffer, size - 1);
  buffer[n > 0 ? n : 0] = '\0';
  return buffer;
}

void BeforeFd(const char* op, int fd) {
  Load();
  if (!CountedFd(fd)) return;
  char path[4096];
  const bool named = config.trace[0] != '\0' || config.hook != nullptr;
  if (!counting) {
    if (config.hook != nullptr) config.hook(op, PathOf(fd, path, sizeof(path)));
    return;
  }
  Before(op, named ? PathOf(fd, path, sizeof(path)) : nullptr);
}

void AfterFd(int fd) {
  if (CountedFd(fd)) After();
}

bool Exists(const char* path) {
  struct stat st {};
  return lstat(path, &st) == 0;
}

void TakeCopiesInto(const char* dir) {
  Load();
  snprintf(config.crashDir, sizeof(config.crashDir), "%s", dir != nullptr ? dir : "");
  copies = 0;
  unsyncedCount = 0;
}

}  // namespace shim

namespace {

using namespace shim;

// A call that changes a name: counted, and a copy after it when it went through.
template <typename Call>
int CountedChange(const char* op, const char* path, Call call) {
  Before(op, path);
  const int result = call();
  if (result == 0) CopyAsAfterAPowerFailure(op, path);
  After();
  return result;
}

}  // namespace

// The calls that only the count needs; those that a fault can hit are in fault_shim.cpp.
extern "C" {

char* mkdtemp(char* pattern) {
  Before("mkdtemp", pattern);
  char* made = Real(real.mkdtemp, "mkdtemp")(pattern);
  if (made != nullptr) CopyAsAfterAPowerFailure("mkdtemp", pattern);
  After();
  return made;
}

int mkdir(const char* path, mode_t mode) {
  return CountedChange("mkdir", path, [&] { return Real(real.mkdir, "mkdir")(path, mode); });
}

int rmdir(const char* path) {
  return CountedChange("rmdir", path, [&] { return Real(real.rmdir, "rmdir")(path); });
}

int unlink(const char* path) {
  return CountedChange("unlink", path, [&] { return Real(real.unlink, "unlink")(path); });
}

int chmod(const char* path, mode_t mode) {
  Before("chmod", path);
  const int result = Real(real.chmod, "chmod")(path, mode);
  After();
  return result;
}

int fchmod(int fd, mode_t mode) {
  BeforeFd("fchmod", fd);
  const int result = Real(real.fchmod, "fchmod")(fd, mode);
  AfterFd(fd);
  return result;
}

}  // extern "C"
