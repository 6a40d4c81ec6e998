// The C library's file calls as the preloaded library stands in front of them: each one counted
// (counted_calls.cpp), and failed, slowed or interrupted when the settings of fault_shim.cpp ask
// for it.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

#include "shim.h"

using namespace shim;

namespace {

// Reads the variadic mode only where the caller had to pass one; reading an argument that was not
// passed is undefined. O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared: a
// plain open of a folder must not count as a creation.
int ModeArg(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
}

// An open of any kind: counted, made files noted for the copies after a power failure.
template <typename Call>
int CountedOpen(const char* op, const char* path, int flags, Call call) {
  Load();
  // Asked before the call, since afterwards the file exists either way. An existing file opened
  // with O_CREAT is not noted as made, so the copies keep its data.
  const bool creates = (flags & O_CREAT) != 0 && path != nullptr && !Exists(path);
  Before(op, path, creates);
  if (FailsCreate(path, flags) || FailsOpen(path, flags)) {
    Fire(op);
    return -1;
  }
  const int fd = call();
  Track(fd, path, flags);
  if (fd >= 0 && creates) {
    // Noted before the copy is taken, so that the new file is already empty in the copy of its own
    // creation.
    NoteMade(fd);
    CopyAsAfterAPowerFailure(op, path);
  }
  After();
  return fd;
}

// For the mkstemp family, which makes a new file whenever it succeeds, so there is no test for an
// existing one. Before the call the pattern still ends in its X's, and the count and the fault go
// by that; afterwards it holds the real name, which the copy's record gets.
template <typename Call>
int CountedTemp(const char* op, char* pattern, Call call) {
  Load();
  Before(op, pattern, true);
  // The name is tested first because Armed uses up one of the calls to skip each time it is asked.
  if (NamesTarget(pattern) && Armed(Op::kCreate)) {
    Fire(op);
    return -1;
  }
  const int fd = call();
  TrackTemp(fd, pattern);
  if (fd >= 0) {
    NoteMade(fd);
    CopyAsAfterAPowerFailure(op, pattern);
  }
  After();
  return fd;
}

// The frame for calls on a descriptor: count, call, then the signal that may follow it.
// Descriptors 0 to 2 go through uncounted, but the call itself still runs.
template <typename Call>
auto CountedFdCall(const char* op, int fd, Call call) {
  BeforeFd(op, fd);
  const auto result = call();
  AfterFd(fd);
  return result;
}

template <typename Call>
int CountedSync(const char* op, int fd, Call call) {
  return CountedFdCall(op, fd, [&] {
    // A failed sync returns before the real one, so the file stays noted as unsynced and later
    // copies still show it empty.
    if (Sync(op, fd) != 0) return -1;
    const int result = call();
    // Only the first good sync of a file made in this run changes what a power failure leaves;
    // syncing an older file or a folder takes no copy.
    if (result == 0 && NoteSynced(fd)) {
      char path[4096];
      CopyAsAfterAPowerFailure(op, PathOf(fd, path, sizeof(path)));
    }
    return result;
  });
}

template <typename Call>
int CountedRename(const char* op, const char* to, Call call) {
  Before(op, to);
  if (Rename(op, to) != 0) {
    After();
    return -1;
  }
  const int result = call();
  // Arms the "dirsync" fault once the file is in place, so a folder synced before that is not hit.
  NoteRenamed(result, to);
  if (result == 0) CopyAsAfterAPowerFailure(op, to);
  After();
  return result;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeArg(flags, args);
  va_end(args);
  return CountedOpen("open", path, flags,
                     [&] { return Real(real.open, "open")(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeArg(flags, args);
  va_end(args);
  return CountedOpen("open64", path, flags,
                     [&] { return Real(real.open64, "open64")(path, flags, mode); });
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeArg(flags, args);
  va_end(args);
  return CountedOpen("openat", path, flags,
                     [&] { return Real(real.openat, "openat")(dir, path, flags, mode); });
}

int creat(const char* path, mode_t mode) {
  // Goes through the open above, so it is counted once and traced as "open".
  return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int mkstemp(char* pattern) {
  return CountedTemp("mkstemp", pattern, [&] { return Real(real.mkstemp, "mkstemp")(pattern); });
}

int mkstemp64(char* pattern) {
  return mkstemp(pattern);
}

int mkostemp(char* pattern, int flags) {
  return CountedTemp("mkostemp", pattern,
                     [&] { return Real(real.mkostemp, "mkostemp")(pattern, flags); });
}

int mkstemps(char* pattern, int suffixLength) {
  return CountedTemp("mkstemps", pattern,
                     [&] { return Real(real.mkstemps, "mkstemps")(pattern, suffixLength); });
}

int mkostemps(char* pattern, int suffixLength, int flags) {
  return CountedTemp("mkostemps", pattern, [&] {
    return Real(real.mkostemps, "mkostemps")(pattern, suffixLength, flags);
  });
}

int close(int fd) {
  return CountedFdCall("close", fd, [&] {
    // The descriptor is gone even when close fails, as on Linux; a failing close of a written
    // file means data may not have reached the disk.
    const bool fails = Writes(fd) && Armed(Op::kClose);
    // Comes after the test for the fault, which needs the marks it clears, and before the real
    // close, after which another thread may get the same number and mark it anew.
    Forget(fd);
    const int result = Real(real.close, "close")(fd);
    if (fails) {
      Fire("close");
      return -1;
    }
    return result;
  });
}

ssize_t write(int fd, const void* data, size_t n) {
  return CountedFdCall("write", fd, [&]() -> ssize_t {
    // With TORVEL_FAULT_AFTER=10, three writes of 8 bytes give 8, then a short write of 2, then
    // the fault.
    const long budget = WriteBudget(fd, n);
    // Tested before the general negative case: an interruption sets EINTR and must not use up the
    // fault.
    if (budget == -2) {
      errno = EINTR;
      return -1;
    }
    if (budget < 0) {
      Fire("write");
      return -1;
    }
    return Real(real.write, "write")(fd, data, static_cast<size_t>(budget));
  });
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t offset) {
  return CountedFdCall("pwrite", fd, [&]() -> ssize_t {
    const long budget = WriteBudget(fd, n);
    if (budget < 0) {
      Fire("pwrite");
      return -1;
    }
    return Real(real.pwrite, "pwrite")(fd, data, static_cast<size_t>(budget), offset);
  });
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  return CountedFdCall("writev", fd, [&]() -> ssize_t {
    Load();
    if (Writes(fd) && Armed(Op::kWrite)) {
      Fire("writev");
      return -1;
    }
    return Real(real.writev, "writev")(fd, iov, count);
  });
}

// Taking room for a file's new bytes: a full disk shows here.
int fallocate(int fd, int mode, off_t offset, off_t len) {
  // Shares the write fault, which fires once: if it hits here, the writes that follow go through.
  return CountedFdCall("fallocate", fd, [&] {
    Load();
    if (Writes(fd) && Armed(Op::kWrite)) {
      Fire("fallocate");
      return -1;
    }
    return Real(real.fallocate, "fallocate")(fd, mode, offset, len);
  });
}

int ftruncate(int fd, off_t length) {
  return CountedFdCall("ftruncate", fd,
                       [&] { return Real(real.ftruncate, "ftruncate")(fd, length); });
}

ssize_t read(int fd, void* data, size_t n) {
  return CountedFdCall("read", fd, [&]() -> ssize_t {
    Load();
    if (Reads(fd) && Armed(Op::kRead)) {
      Fire("read");
      return -1;
    }
    return Real(real.read, "read")(fd, data, n);
  });
}

int fsync(int fd) {
  return CountedSync("fsync", fd, [&] { return Real(real.fsync, "fsync")(fd); });
}

int fdatasync(int fd) {
  return CountedSync("fdatasync", fd, [&] { return Real(real.fdatasync, "fdatasync")(fd); });
}

int rename(const char* from, const char* to) {
  return CountedRename("rename", to, [&] { return Real(real.rename, "rename")(from, to); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  return CountedRename("renameat", to,
                       [&] { return Real(real.renameat, "renameat")(fromDir, from, toDir, to); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  return CountedRename("renameat2", to, [&] {
    return Real(real.renameat2, "renameat2")(fromDir, from, toDir, to, flags);
  });
}

// Not counted, so locks do not shift the call numbers of a trace. No file name is tested either.
int flock(int fd, int operation) {
  Load();
  if (Armed(Op::kLock)) {
    Fire("flock");
    return -1;
  }
  return Real(real.flock, "flock")(fd, operation);
}

}  // extern "C"
