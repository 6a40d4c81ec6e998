#include "gamefile/game_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <map>

#include "gamefile/file_names.h"
#include "gamefile/turn_files.h"

namespace {

std::map<std::string, std::vector<std::string>> listed;
int caseUniqueKnown = -1;  // -1: not known this run
bool unchangedAtTheLock = false;

// Far enough in the past that a file system which keeps only seconds (or two of them) never
// gives a folder changed now the same time.
constexpr time_t kStampAge = 10;

// The stamp's nanoseconds: drawn at random, the lowest bit saying whether the game files' names
// are unique regardless of case.
long StampNanoseconds(bool caseUnique) {
  uint64_t r = 0;
  if (getrandom(&r, sizeof(r), GRND_NONBLOCK) != sizeof(r)) {
    r = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15u ^
        static_cast<uint64_t>(time(nullptr));
  }
  return static_cast<long>(r % 500000000u) * 2 + (caseUnique ? 1 : 0);
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

const std::vector<std::string>& FolderNames(const std::string& dir, bool again) {
  auto found = listed.find(dir);
  if (found != listed.end() && !again) return found->second;
  std::vector<std::string>& names = listed[dir];
  names.clear();
  if (DIR* listing = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      const char* n = entry->d_name;
      if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
      names.emplace_back(n);
    }
    closedir(listing);
  }
  return names;
}

void NoteGameFilesCaseUnique(bool unique) {
  caseUniqueKnown = unique ? 1 : 0;
}

std::vector<std::string> StampedFolders(const std::string& baseName) {
  std::vector<std::string> folders;
  const auto add = [&folders](const std::string& dir) {
    for (const std::string& f : folders) {
      if (f == dir) return;
    }
    folders.push_back(dir);
  };
  const std::string gameTarget = LinkTarget(OsName(baseName + ".DAT"));
  add(DirectoryOf(gameTarget));
  for (const char* ext : {".OLD", ".AUS", ".TAB", ".HTM", ".PRO"}) {
    add(DirectoryOf(LinkTarget(OsName(baseName + ext))));
  }
  add(DirectoryOf(BesideTarget(gameTarget, ".", ".torvel-commit")));
  add(LinkTarget(OsName(baseName + ".ARCHIV")));
  return folders;
}

namespace {

// Whether the stamped folders carry the stamp of the lock file whose status is lock.
bool FoldersCarryStamp(const std::string& baseName, const struct stat& lock, bool* caseUnique) {
  // A stamp lies in the past; a lock file made a moment ago has the time of its folder's change.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (lock.st_mtim.tv_sec > now.tv_sec - kStampAge / 2) return false;
  for (const std::string& folder : StampedFolders(baseName)) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) continue;  // a folder made since would carry a new time
    if (!S_ISDIR(st.st_mode) || !SameTime(st.st_mtim, lock.st_mtim)) return false;
  }
  const bool unique = (lock.st_mtim.tv_nsec & 1) != 0;
  if (caseUnique != nullptr) *caseUnique = unique;
  if (caseUniqueKnown < 0) caseUniqueKnown = unique ? 1 : 0;
  return true;
}

}  // namespace

bool GameFoldersUnchanged(const std::string& baseName, bool* caseUnique) {
  struct stat lock {};
  if (stat(LockFilePath(baseName).c_str(), &lock) != 0) return false;
  return FoldersCarryStamp(baseName, lock, caseUnique);
}

void StampGameFolders(const std::string& baseName, int lockFd) {
  if (lockFd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec times[2] = {{0, UTIME_OMIT},
                             {now.tv_sec - kStampAge, StampNanoseconds(caseUniqueKnown == 1)}};
  // A file system keeps the time as finely as it can: what the folders kept is the stamp, and
  // folders that kept different ones get none.
  timespec kept = times[1];
  bool first = true;
  for (const std::string& folder : StampedFolders(baseName)) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) continue;
    if (utimensat(AT_FDCWD, folder.c_str(), times, 0) != 0 || stat(folder.c_str(), &st) != 0) {
      return;
    }
    if (!first && !SameTime(kept, st.st_mtim)) return;
    kept = st.st_mtim;
    first = false;
  }
  const timespec lockTimes[2] = {{0, UTIME_OMIT}, kept};
  futimens(lockFd, lockTimes);
}

void TakeGameFolders(const std::string& baseName, int lockFd) {
  // The descriptor is the lock file at its path: the lock was taken on what the path names.
  struct stat lock {};
  unchangedAtTheLock = fstat(lockFd, &lock) == 0 && FoldersCarryStamp(baseName, lock, nullptr);
  const timespec now[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  futimens(lockFd, now);
}

bool GameFoldersWereUnchanged() {
  return unchangedAtTheLock;
}

void ForgetGameFolders() {
  listed.clear();
  caseUniqueKnown = -1;
  unchangedAtTheLock = false;
}
