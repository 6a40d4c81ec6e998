#pragma once
// What the parts of the preloaded library share: its settings from the environment and the faults
// they ask for (fault_shim.cpp), the C library's own calls behind the wrappers (fault_calls.cpp),
// and the counted calls (counted_calls.cpp).

#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstddef>

namespace shim {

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
  char from[256] = {};
  char trace[1024] = {};
  long signalAtCall = 0;
  bool signalAfter = false;
  char crashDir[1024] = {};
  // Set only by a test program that links the calls in (shim_control.h).
  bool chopWrites = false;
  void (*hook)(const char* op, const char* path) = nullptr;
};

extern Config config;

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
  int (*fallocate)(int, int, off_t, off_t);
  int (*ftruncate)(int, off_t);
  ssize_t (*read)(int, void*, size_t);
  int (*fsync)(int);
  int (*fdatasync)(int);
  int (*rename)(const char*, const char*);
  int (*renameat)(int, const char*, int, const char*);
  int (*renameat2)(int, const char*, int, const char*, unsigned);
  int (*unlink)(const char*);
  int (*rmdir)(const char*);
  int (*mkdir)(const char*, mode_t);
  char* (*mkdtemp)(char*);
  int (*chmod)(const char*, mode_t);
  int (*fchmod)(int, mode_t);
  int (*flock)(int, int);
};

extern RealCalls real;

template <typename F>
F Real(F& call, const char* name) {
  if (call == nullptr) call = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  return call;
}

// Reads the settings once; Op of its name in TORVEL_FAULT_OP.
void Load();
Op OpNamed(const char* name);
const char* BaseName(const char* path);

// The faults. NamesTarget: the file or one of its temporary files; Armed: a call of this kind
// is to fail now (counting down the skips); Fire fails it (errno set, the log written). Track
// notes what a descriptor opened with these flags does to the file, Forget drops it at close.
bool NamesTarget(const char* path);
bool Armed(Op op);
void Fire(const char* what);
void Track(int fd, const char* path, int flags);
void TrackTemp(int fd, const char* path);
void Forget(int fd);
bool Writes(int fd);
bool Reads(int fd);
bool FailsCreate(const char* path, int flags);
bool FailsOpen(const char* path, int flags);
// The slowed and failing sync and rename, before the real call: 0 lets it go on.
int Sync(const char* name, int fd);
int Rename(const char* name, const char* to);
void NoteRenamed(int result, const char* to);
// The part of a write of n bytes that may go through before the fault, or -1 for the fault, or
// -2 for an interruption.
long WriteBudget(int fd, size_t n);

// Counted calls: the wrappers call Before (or BeforeFd) before the C library's call and After
// (AfterFd) after it; a file made is noted with NoteMade, a sync with NoteSynced, and a change of
// what a power failure would leave with CopyAsAfterAPowerFailure.
void Before(const char* op, const char* path, bool creates = false);
void After();
void BeforeFd(const char* op, int fd);
void AfterFd(int fd);
void NoteMade(int fd);
bool NoteSynced(int fd);
void CopyAsAfterAPowerFailure(const char* op, const char* path);
const char* PathOf(int fd, char* buffer, std::size_t size);
bool Exists(const char* path);

}  // namespace shim
