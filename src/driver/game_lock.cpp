#include "driver/game_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "console/screen.h"
#include "gamefile/file_errors.h"
#include "gamefile/game_folder.h"
#include "gamefile/turn_files.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "state/run_end.h"

namespace {

int lockFd = -1;
std::string lockedGame;

// Line 25, below everything the selection and the game's header write, until the first
// dialogue clears the screen; the cursor goes back to where the selection goes on.
void WarnNotLocked() {
  const int column = WhereX();
  const int line = WhereY();
  GotoXY(1, kScreenLines);
  Write(" Warnung: Die Partie kann hier nicht gesperrt werden; nur ein Lauf zur Zeit!");
  GotoXY(column, line);
}

}  // namespace

void LockGame(const std::string& baseName) {
  // NAME.LCK beside the file that NAME.DAT stands for: a link's target is what two runs share.
  const std::string lockPath = LockFilePath(baseName);
  // A lock file removed and made anew by someone while this run waited would leave two runs
  // with locks on two files; the lock only counts on the file that bears the name.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      std::string shown;
      if (!cp437::FromUtf8(lockPath, shown)) shown = baseName + ".LCK";
      FileErrorStop(shown, "kann nicht angelegt werden", errno,
                    " Ohne sie kann der Zug nicht sicher gespeichert werden.");
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(fd);
      if (error == EWOULDBLOCK) {
        ErrorStop(std::string(" Die Partie ") + baseName +
                  std::string(" wird gerade von einem anderen torvel-Lauf ausgewertet."
                              " Bitte warten, bis er beendet ist."_cp));
      }
      // A file system without locks (ENOLCK, as some network shares give): the run goes on
      // without one, and says so where the game master sees it before he types anything more.
      WarnNotLocked();
      return;
    }
    struct stat locked {};
    struct stat current {};
    if (fstat(fd, &locked) == 0 && stat(lockPath.c_str(), &current) == 0 &&
        locked.st_dev == current.st_dev && locked.st_ino == current.st_ino) {
      lockFd = fd;
      lockedGame = baseName;
      TakeGameFolders(baseName, fd);
      return;
    }
    close(fd);
  }
}

void UnlockGame() {
  // A run that leaves nothing of its own behind (no temporary file, no commit record for the
  // next run to complete) tells the next one so.
  struct stat record {};
  if (lockFd >= 0 && EmergencyRemovalEmpty() &&
      lstat(CommitRecordPath(lockedGame).c_str(), &record) != 0) {
    StampGameFolders(lockedGame, lockFd);
  }
  if (lockFd >= 0) close(lockFd);
  lockFd = -1;
  lockedGame.clear();
}
