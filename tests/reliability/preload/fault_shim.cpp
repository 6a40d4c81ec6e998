// Preloaded into a torvel run (LD_PRELOAD) to make one file operation on one output file fail,
// as a full disk, a missing permission or a failing device would. Set by the environment:
//
//   TORVEL_FAULT_OP     create | write | sync | close | rename | dirsync | read | open | lock
//   TORVEL_FAULT_FILE   the file it hits, e.g. BSP.AUS; its temporary files count as the file
//                       (open: an open for reading of the file itself; lock: any flock)
//   TORVEL_FAULT_ERRNO  the error number the call fails with
//   TORVEL_FAULT_AFTER  write only: that many bytes are written first, the call after them fails
//   TORVEL_FAULT_SKIP   that many calls that the fault would hit go through first (with open:
//                       that many readings of the file, so a test hits one exact reading of it)
//   TORVEL_FAULT_LOG    a file that gets one line each time the fault fires
//   TORVEL_SLOW_SYNC_US every sync waits that many microseconds first, and
//   TORVEL_SIGNAL_AT_RENAME  n: the process sends itself TORVEL_SIGNAL (a number) right before
//                       its n-th rename, so that a test stops it at one exact stage of a commit
//   TORVEL_SLOW_RENAME_US every rename, so that the commit of the files takes long enough for a
//                       test to stop the run at any stage of it
//
// and, counting the calls that touch files (opening, creating, reading and writing a file other
// than standard input, output and error, syncing, closing, renaming, removing, making folders,
// changing modes) from the first creation of a file whose name contains TORVEL_FROM (from the
// start without it):
//
//   TORVEL_TRACE        a file that gets one line for each counted call: its number, the call and
//                       the path it names (or the descriptor's path)
//   TORVEL_SIGNAL_AT_CALL n: the process sends itself TORVEL_SIGNAL right before its n-th counted
//                       call, or right after it with TORVEL_SIGNAL_AFTER=1
//   TORVEL_CRASH_DIR    after each counted call that changes what a power failure would leave (a
//                       file or folder made, a file synced, a rename, a removal), a copy of the
//                       current folder as such a failure leaves it goes into DIR/NNNN: a file the
//                       process made and never synced is empty there (its name was kept, its data
//                       never reached the disk); every other file is as it is. DIR/NNNN.op names
//                       the call after which the copy was taken.
//
// The fault fires once; a later call of the same kind succeeds, so a program that retried a
// failed call and went on as if nothing had happened would be caught. "dirsync" fails the first
// sync of a directory after the file was renamed into place.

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

#include "shim.h"

namespace shim {

Config config;
RealCalls real;

void Load() {
  if (config.loaded) return;
  config.loaded = true;
  if (const char* s = getenv("TORVEL_SLOW_SYNC_US")) config.slowSyncUs = atol(s);
  if (const char* s = getenv("TORVEL_SLOW_RENAME_US")) config.slowRenameUs = atol(s);
  if (const char* s = getenv("TORVEL_SIGNAL_AT_RENAME")) config.signalAtRename = atol(s);
  if (const char* s = getenv("TORVEL_SIGNAL")) config.signal = atoi(s);
  if (const char* s = getenv("TORVEL_FROM")) snprintf(config.from, sizeof(config.from), "%s", s);
  if (const char* s = getenv("TORVEL_TRACE")) snprintf(config.trace, sizeof(config.trace), "%s", s);
  if (const char* s = getenv("TORVEL_SIGNAL_AT_CALL")) config.signalAtCall = atol(s);
  if (const char* s = getenv("TORVEL_SIGNAL_AFTER")) config.signalAfter = atoi(s) != 0;
  if (const char* s = getenv("TORVEL_CRASH_DIR")) {
    snprintf(config.crashDir, sizeof(config.crashDir), "%s", s);
  }
  const char* op = getenv("TORVEL_FAULT_OP");
  const char* file = getenv("TORVEL_FAULT_FILE");
  if (op == nullptr || file == nullptr) return;
  config.op = OpNamed(op);
  snprintf(config.file, sizeof(config.file), "%s", file);
  if (const char* e = getenv("TORVEL_FAULT_ERRNO")) config.error = atoi(e);
  if (const char* a = getenv("TORVEL_FAULT_AFTER")) config.after = atol(a);
  if (const char* k = getenv("TORVEL_FAULT_SKIP")) config.skip = atol(k);
  if (const char* l = getenv("TORVEL_FAULT_LOG")) snprintf(config.log, sizeof(config.log), "%s", l);
}

Op OpNamed(const char* op) {
  struct Named {
    const char* name;
    Op op;
  };
  static const Named kOps[] = {
      {"create", Op::kCreate}, {"write", Op::kWrite},   {"sync", Op::kSync},
      {"close", Op::kClose},   {"rename", Op::kRename}, {"dirsync", Op::kDirSync},
      {"read", Op::kRead},     {"open", Op::kOpen},     {"lock", Op::kLock}};
  for (const Named& n : kOps) {
    if (strcmp(op, n.name) == 0) return n.op;
  }
  return Op::kNone;
}

const char* BaseName(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace shim

using namespace shim;

namespace {

constexpr int kMaxFd = 4096;

bool fired = false;
bool writing[kMaxFd];        // the descriptor writes the file or one of its temporary files
bool reading[kMaxFd];        // the descriptor reads the file
bool targetRenamed = false;  // the file has been renamed into place
long chopped = 0;
bool choppingFd[kMaxFd];  // the descriptor writes the file whose writes are chopped
char chopFile[256] = {};
long renames = 0;

bool IsTarget(const char* path) {
  return path != nullptr && config.op != Op::kNone && strcmp(BaseName(path), config.file) == 0;
}

bool IsDirectory(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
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
  Real(real.fallocate, "fallocate");
  Real(real.ftruncate, "ftruncate");
  Real(real.read, "read");
  Real(real.fsync, "fsync");
  Real(real.fdatasync, "fdatasync");
  Real(real.rename, "rename");
  Real(real.renameat, "renameat");
  Real(real.renameat2, "renameat2");
  Real(real.unlink, "unlink");
  Real(real.rmdir, "rmdir");
  Real(real.mkdir, "mkdir");
  Real(real.mkdtemp, "mkdtemp");
  Real(real.chmod, "chmod");
  Real(real.fchmod, "fchmod");
  Real(real.flock, "flock");
}

}  // namespace

namespace shim {

// The file itself, or a temporary file named after it (".BSP.AUS.x1Y2z3", "BSP.AUS.tmp").
bool NamesTarget(const char* path) {
  return path != nullptr && config.op != Op::kNone && strstr(BaseName(path), config.file);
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
  if (config.op != op || fired) return false;
  if (config.skip > 0) {
    --config.skip;
    return false;
  }
  return true;
}

void Track(int fd, const char* path, int flags) {
  if (fd < 0 || fd >= kMaxFd) return;
  const bool forWriting = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
  writing[fd] = forWriting && NamesTarget(path);
  reading[fd] = !forWriting && IsTarget(path);
  choppingFd[fd] = forWriting && config.chopWrites && path != nullptr &&
                   strstr(BaseName(path), chopFile) != nullptr;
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

bool FailsCreate(const char* path, int flags) {
  return (flags & O_CREAT) != 0 && NamesTarget(path) && Armed(Op::kCreate);
}

// An open for reading of the file itself, after the ones to skip.
bool FailsOpen(const char* path, int flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT)) == 0 && IsTarget(path) && Armed(Op::kOpen);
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

// The descriptor is closed: it no longer writes, reads or chops anything.
void Forget(int fd) {
  if (fd >= 0 && fd < kMaxFd) writing[fd] = reading[fd] = choppingFd[fd] = false;
}

void NoteRenamed(int result, const char* to) {
  if (result == 0 && IsTarget(to)) targetRenamed = true;
}

// The part of a write of n bytes that may go through before the fault, or -1 for the fault, or
// -2 for an interruption.
long WriteBudget(int fd, size_t n) {
  Load();
  if (fd >= 0 && fd < kMaxFd && choppingFd[fd]) {
    if (++chopped % 2 == 0) return -2;
    return n < 3 ? static_cast<long>(n) : 3;
  }
  if (!Writes(fd) || !Armed(Op::kWrite)) return static_cast<long>(n);
  if (config.after > 0) {
    const long part = config.after < static_cast<long>(n) ? config.after : static_cast<long>(n);
    config.after -= part;
    return part;
  }
  return -1;
}

void Arm(const char* op, const char* file, int error, long after, long skip) {
  Load();
  config.op = OpNamed(op);
  snprintf(config.file, sizeof(config.file), "%s", file);
  config.error = error;
  config.after = after;
  config.skip = skip;
  fired = false;
  targetRenamed = false;
}

void ChopWrites(const char* file) {
  Load();
  config.chopWrites = true;
  snprintf(chopFile, sizeof(chopFile), "%s", file);
  chopped = 0;
}

void OnCall(void (*hook)(const char* op, const char* path)) {
  Load();
  config.hook = hook;
}

bool Fired() {
  return fired;
}

long ChoppedWrites() {
  return chopped;
}

void Disarm() {
  Load();
  config.op = Op::kNone;
  config.file[0] = '\0';
  config.chopWrites = false;
  config.hook = nullptr;
  config.crashDir[0] = '\0';
  fired = false;
  targetRenamed = false;
}

}  // namespace shim
