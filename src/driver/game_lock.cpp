#include "driver/game_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "state/cp437.h"
#include "state/run_end.h"

namespace {
int lockFd = -1;
}  // namespace

bool LockGame(const std::string& baseName) {
  const std::string name = baseName + ".DAT";
  // The game file is replaced by a rename at the end of a run, so the lock is only good when
  // the locked file is still the one of that name; otherwise the newer file is locked.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // reading the file reports a vanished game file on its own
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(fd);
      if (error == EWOULDBLOCK) {
        ErrorStop(std::string(" Die Partie ") + baseName +
                  std::string(" wird gerade von einem anderen torvel-Lauf ausgewertet."
                              " Bitte warten, bis er beendet ist."_cp));
      }
      return false;  // a file system without locks: run without one
    }
    struct stat locked {};
    struct stat current {};
    if (fstat(fd, &locked) == 0 && stat(name.c_str(), &current) == 0 &&
        locked.st_dev == current.st_dev && locked.st_ino == current.st_ino) {
      lockFd = fd;
      return true;
    }
    close(fd);
  }
  return false;
}

void UnlockGame() {
  if (lockFd >= 0) close(lockFd);
  lockFd = -1;
}
