// Preloaded into a torvel run (LD_PRELOAD) to make one file operation on one output file fail,
// as a full disk, a missing permission or a failing device would. Set by the environment:
//
//   TORVEL_FAULT_OP     create | write | sync | close | rename | dirsync | read | open | lock
//   TORVEL_FAULT_FILE   the file it hits, e.g. BSP.AUS; its temporary files count as the file
//                       (open: an open for reading of the file itself; lock: any flock)
//   TORVEL_FAULT_ERRNO  the error number the call fails with
//   TORVEL_FAULT_SKIP   open only: that many opens of the file go through before the one that
//                       fails, so that a test can hit one exact reading of it
//   TORVEL_FAULT_AFTER  write only: that many bytes are written first, the call after them fails
//   TORVEL_FAULT_LOG    a file that gets one line each time the fault fires
//   TORVEL_SLOW_SYNC_US every sync waits that many microseconds first, and
//   TORVEL_SIGNAL_AT_RENAME  n: the process sends itself TORVEL_SIGNAL (a number) right before
//                       its n-th rename, so that a test stops it at one exact stage of a commit
//   TORVEL_SLOW_RENAME_US every rename, so that the commit of the files takes long enough for a
//                       test to stop the run at any stage of it
//
// The fault fires once; a later call of the same kind succeeds, so a program that retried a
// failed call and went on as if nothing had happened would be caught. "dirsync" fails the first
// sync of a directory after the file was renamed into place.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFd = 4096;

enum class Op { kNone, kCreate, kWrite, kSync, kClose, kRename, kDirSync, kRead, kOpen, kLock };

struct Config {
  bool loaded = false;
  Op op = Op::kNone;
  char file[256] = {};
  int error = EIO;
  long after = 0;
  long skip = 0;
  char log[1024] = {};
  long slowSyncUs = 0;
  long slowRenameUs = 0;
  long signalAtRename = 0;
  int signal = 0;
};

Config config;
bool fired = false;
bool writing[kMaxFd];        // the descriptor writes the file or one of its temporary files
bool reading[kMaxFd];        // the descriptor reads the file
bool targetRenamed = false;  // the file has been renamed into place

// The calls of the C library behind the wrappers. They are found when the library is loaded,
// before the program installs its signal handlers: a handler that writes must never be the one
// to look them up. (A lookup before that, from another library's start, is harmless.)
struct RealCalls {
  int (*open)(const char*, int, ...);
  int (*open64)(const char*, int, ...);
  int (*openat)(int, const char*, int, ...);
  int (*mkstemp)(char*);
  int (*mkostemp)(char*, int);
  int (*mkstemps)(char*, int);
  int (*mkostemps)(char*, int, int);
  int (*close)(int);
  ssize_t (*write)(int, const void*, size_t);
  ssize_t (*pwrite)(int, const void*, size_t, off_t);
  ssize_t (*writev)(int, const struct iovec*, int);
  ssize_t (*read)(int, void*, size_t);
  int (*fsync)(int);
  int (*fdatasync)(int);
  int (*rename)(const char*, const char*);
  int (*renameat)(int, const char*, int, const char*);
  int (*renameat2)(int, const char*, int, const char*, unsigned);
  int (*flock)(int, int);
};

RealCalls real;

template <typename F>
F Real(F& call, const char* name) {
  if (call == nullptr) call = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  return call;
}

void Load() {
  if (config.loaded) return;
  config.loaded = true;
  if (const char* s = getenv("TORVEL_SLOW_SYNC_US")) config.slowSyncUs = atol(s);
  if (const char* s = getenv("TORVEL_SLOW_RENAME_US")) config.slowRenameUs = atol(s);
  if (const char* s = getenv("TORVEL_SIGNAL_AT_RENAME")) config.signalAtRename = atol(s);
  if (const char* s = getenv("TORVEL_SIGNAL")) config.signal = atoi(s);
  const char* op = getenv("TORVEL_FAULT_OP");
  const char* file = getenv("TORVEL_FAULT_FILE");
  if (op == nullptr || file == nullptr) return;
  if (strcmp(op, "create") == 0) config.op = Op::kCreate;
  if (strcmp(op, "write") == 0) config.op = Op::kWrite;
  if (strcmp(op, "sync") == 0) config.op = Op::kSync;
  if (strcmp(op, "close") == 0) config.op = Op::kClose;
  if (strcmp(op, "rename") == 0) config.op = Op::kRename;
  if (strcmp(op, "dirsync") == 0) config.op = Op::kDirSync;
  if (strcmp(op, "read") == 0) config.op = Op::kRead;
  if (strcmp(op, "open") == 0) config.op = Op::kOpen;
  if (strcmp(op, "lock") == 0) config.op = Op::kLock;
  snprintf(config.file, sizeof(config.file), "%s", file);
  if (const char* e = getenv("TORVEL_FAULT_ERRNO")) config.error = atoi(e);
  if (const char* a = getenv("TORVEL_FAULT_AFTER")) config.after = atol(a);
  if (const char* k = getenv("TORVEL_FAULT_SKIP")) config.skip = atol(k);
  if (const char* l = getenv("TORVEL_FAULT_LOG")) snprintf(config.log, sizeof(config.log), "%s", l);
}

const char* BaseName(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// The file itself, or a temporary file named after it (".BSP.AUS.x1Y2z3", "BSP.AUS.tmp").
bool NamesTarget(const char* path) {
  return path != nullptr && config.op != Op::kNone && strstr(BaseName(path), config.file);
}

bool IsTarget(const char* path) {
  return path != nullptr && config.op != Op::kNone && strcmp(BaseName(path), config.file) == 0;
}

// Fires the fault: notes it and sets errno.
void Fire(const char* what) {
  fired = true;
  if (config.log[0] != '\0') {
    const int fd =
        Real(real.open, "open")(config.log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char line[512];
      const int n = snprintf(line, sizeof(line), "%s %s %d\n", what, config.file, config.error);
      if (n > 0) Real(real.write, "write")(fd, line, static_cast<size_t>(n));
      Real(real.close, "close")(fd);
    }
  }
  errno = config.error;
}

bool Armed(Op op) {
  Load();
  return config.op == op && !fired;
}

void Track(int fd, const char* path, int flags) {
  if (fd < 0 || fd >= kMaxFd) return;
  const bool forWriting = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
  writing[fd] = forWriting && NamesTarget(path);
  reading[fd] = !forWriting && IsTarget(path);
}

void TrackTemp(int fd, const char* path) {
  Track(fd, path, O_RDWR | O_CREAT);
}

bool Writes(int fd) {
  return fd >= 0 && fd < kMaxFd && writing[fd];
}
bool Reads(int fd) {
  return fd >= 0 && fd < kMaxFd && reading[fd];
}

int ModeArg(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
}

bool FailsCreate(const char* path, int flags) {
  return (flags & O_CREAT) != 0 && NamesTarget(path) && Armed(Op::kCreate);
}

// An open for reading of the file itself, after the ones to skip.
bool FailsOpen(const char* path, int flags) {
  if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0 || !IsTarget(path) || !Armed(Op::kOpen)) {
    return false;
  }
  return config.skip-- <= 0;
}

bool IsDirectory(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

int Sync(const char* name, int fd) {
  Load();
  if (config.slowSyncUs > 0) usleep(static_cast<useconds_t>(config.slowSyncUs));
  if (Writes(fd) && Armed(Op::kSync)) {
    Fire(name);
    return -1;
  }
  if (Armed(Op::kDirSync) && targetRenamed && IsDirectory(fd)) {
    Fire(name);
    return -1;
  }
  return 0;
}

long renames = 0;

int Rename(const char* name, const char* to) {
  Load();
  if (config.slowRenameUs > 0) usleep(static_cast<useconds_t>(config.slowRenameUs));
  if (++renames == config.signalAtRename && config.signal > 0) {
    // The program may hold the signal while it renames; it arrives when the rename is done at
    // the latest, and a held one must not let this rename through first.
    kill(getpid(), config.signal);
  }
  if (IsTarget(to) && Armed(Op::kRename)) {
    Fire(name);
    return -1;
  }
  return 0;
}

void NoteRenamed(int result, const char* to) {
  if (result == 0 && IsTarget(to)) targetRenamed = true;
}

// The part of a write of n bytes that may go through before the fault, or -1 for the fault.
long WriteBudget(int fd, size_t n) {
  Load();
  if (!Writes(fd) || !Armed(Op::kWrite)) return static_cast<long>(n);
  if (config.after > 0) {
    const long part = config.after < static_cast<long>(n) ? config.after : static_cast<long>(n);
    config.after -= part;
    return part;
  }
  return -1;
}

__attribute__((constructor)) void FindRealCalls() {
  Load();
  Real(real.open, "open");
  Real(real.open64, "open64");
  Real(real.openat, "openat");
  Real(real.mkstemp, "mkstemp");
  Real(real.mkostemp, "mkostemp");
  Real(real.mkstemps, "mkstemps");
  Real(real.mkostemps, "mkostemps");
  Real(real.close, "close");
  Real(real.write, "write");
  Real(real.pwrite, "pwrite");
  Real(real.writev, "writev");
  Real(real.read, "read");
  Real(real.fsync, "fsync");
  Real(real.fdatasync, "fdatasync");
  Real(real.rename, "rename");
  Real(real.renameat, "renameat");
  Real(real.renameat2, "renameat2");
  Real(real.flock, "flock");
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeArg(flags, args);
  va_end(args);
  Load();
  if (FailsCreate(path, flags) || FailsOpen(path, flags)) {
    Fire("open");
    return -1;
  }
  const int fd = Real(real.open, "open")(path, flags, mode);
  Track(fd, path, flags);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeArg(flags, args);
  va_end(args);
  Load();
  if (FailsCreate(path, flags) || FailsOpen(path, flags)) {
    Fire("open64");
    return -1;
  }
  const int fd = Real(real.open64, "open64")(path, flags, mode);
  Track(fd, path, flags);
  return fd;
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeArg(flags, args);
  va_end(args);
  Load();
  if (FailsCreate(path, flags) || FailsOpen(path, flags)) {
    Fire("openat");
    return -1;
  }
  const int fd = Real(real.openat, "openat")(dir, path, flags, mode);
  Track(fd, path, flags);
  return fd;
}

int creat(const char* path, mode_t mode) {
  return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int mkstemp(char* pattern) {
  Load();
  if (NamesTarget(pattern) && Armed(Op::kCreate)) {
    Fire("mkstemp");
    return -1;
  }
  const int fd = Real(real.mkstemp, "mkstemp")(pattern);
  TrackTemp(fd, pattern);
  return fd;
}

int mkstemp64(char* pattern) {
  return mkstemp(pattern);
}

int mkostemp(char* pattern, int flags) {
  Load();
  if (NamesTarget(pattern) && Armed(Op::kCreate)) {
    Fire("mkostemp");
    return -1;
  }
  const int fd = Real(real.mkostemp, "mkostemp")(pattern, flags);
  TrackTemp(fd, pattern);
  return fd;
}

int mkstemps(char* pattern, int suffixLength) {
  Load();
  if (NamesTarget(pattern) && Armed(Op::kCreate)) {
    Fire("mkstemps");
    return -1;
  }
  const int fd = Real(real.mkstemps, "mkstemps")(pattern, suffixLength);
  TrackTemp(fd, pattern);
  return fd;
}

int mkostemps(char* pattern, int suffixLength, int flags) {
  Load();
  if (NamesTarget(pattern) && Armed(Op::kCreate)) {
    Fire("mkostemps");
    return -1;
  }
  const int fd = Real(real.mkostemps, "mkostemps")(pattern, suffixLength, flags);
  TrackTemp(fd, pattern);
  return fd;
}

int close(int fd) {
  // The descriptor is gone even when close fails, as on Linux; a failing close of a written
  // file means data may not have reached the disk.
  const bool fails = Writes(fd) && Armed(Op::kClose);
  if (fd >= 0 && fd < kMaxFd) writing[fd] = reading[fd] = false;
  const int result = Real(real.close, "close")(fd);
  if (fails) {
    Fire("close");
    return -1;
  }
  return result;
}

ssize_t write(int fd, const void* data, size_t n) {
  const long budget = WriteBudget(fd, n);
  if (budget < 0) {
    Fire("write");
    return -1;
  }
  return Real(real.write, "write")(fd, data, static_cast<size_t>(budget));
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t offset) {
  const long budget = WriteBudget(fd, n);
  if (budget < 0) {
    Fire("pwrite");
    return -1;
  }
  return Real(real.pwrite, "pwrite")(fd, data, static_cast<size_t>(budget), offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  Load();
  if (Writes(fd) && Armed(Op::kWrite)) {
    Fire("writev");
    return -1;
  }
  return Real(real.writev, "writev")(fd, iov, count);
}

ssize_t read(int fd, void* data, size_t n) {
  Load();
  if (Reads(fd) && Armed(Op::kRead)) {
    Fire("read");
    return -1;
  }
  return Real(real.read, "read")(fd, data, n);
}

int fsync(int fd) {
  if (Sync("fsync", fd) != 0) return -1;
  return Real(real.fsync, "fsync")(fd);
}

int fdatasync(int fd) {
  if (Sync("fdatasync", fd) != 0) return -1;
  return Real(real.fdatasync, "fdatasync")(fd);
}

int rename(const char* from, const char* to) {
  if (Rename("rename", to) != 0) return -1;
  const int result = Real(real.rename, "rename")(from, to);
  NoteRenamed(result, to);
  return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  if (Rename("renameat", to) != 0) return -1;
  const int result = Real(real.renameat, "renameat")(fromDir, from, toDir, to);
  NoteRenamed(result, to);
  return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (Rename("renameat2", to) != 0) return -1;
  const int result = Real(real.renameat2, "renameat2")(fromDir, from, toDir, to, flags);
  NoteRenamed(result, to);
  return result;
}

int flock(int fd, int operation) {
  if (Armed(Op::kLock)) {
    Fire("flock");
    return -1;
  }
  return Real(real.flock, "flock")(fd, operation);
}

}  // extern "C"
