#include "gamefile/game_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "gamefile/backup.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/file_ops.h"
#include "gamefile/file_system.h"
#include "gamefile/game_file_encoding.h"
#include "state/run_end.h"

namespace {

GameFileBytes turn;
// The descriptor the game file was read through, kept for the check at the commit.
int heldFd = -1;
std::string heldName;

void Release() {
  if (heldFd >= 0) close(heldFd);
  heldFd = -1;
  heldName.clear();
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The held descriptor when it is the one of `name` and, with `current`, the name still leads to
// its file; -1 otherwise.
int HeldFor(const std::string& name, const std::string& osName, bool current) {
  if (heldFd < 0 || heldName != name) return -1;
  if (!current) return heldFd;
  struct stat now {};
  struct stat held {};
  if (stat(osName.c_str(), &now) != 0) {
    const int err = errno;
    Release();
    if (err == ENOENT || err == ENOTDIR) FileNotFound(name);
    FileErrorStop(name, "kann nicht gelesen werden", err);
  }
  if (fstat(heldFd, &held) == 0 && SameFile(now, held)) return heldFd;
  Release();
  return -1;
}

const GameFileBytes& Read(const std::string& baseName, bool current) {
  const std::string name = baseName + ".DAT";
  const std::string osName = OsName(name);
  turn = GameFileBytes{};
  turn.name = name;
  turn.target = LinkTarget(osName);
  int fd = HeldFor(name, osName, current);
  if (fd >= 0) {
    lseek(fd, 0, SEEK_SET);  // read once already, by a run before this one's in the same process
  } else {
    struct stat st {};
    if (!current && stat(osName.c_str(), &st) != 0) {
      // Found a moment ago: a file that is gone now is no reason to wait for the GM's Enter.
      ErrorStop(" Fehler: Die Datei " + name + " kann nicht gelesen werden.");
    }
    fd = OpenFileForReading(name, osName);
  }
  heldFd = -1;
  heldName.clear();
  ReadWholeOrStop(name, fd, turn.onDisk);  // closes fd when it fails
  HoldGameFile(name, fd);
  turn.text = turn.onDisk;
  ConvertGameFileText(name, turn.text);
  turn.lineCopy = LineCopyOf(turn.text);
  return turn;
}

// Whether fd holds exactly `expected` from its start: 0 when it does, -1 when it holds other
// bytes, or the errno of a read that failed. Every byte is read, as a copy of it would be, but
// compared where it lands instead of being collected first.
int CompareFrom(int fd, std::string_view expected) {
  char buffer[65536];
  bool differs = false;
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof(buffer), at);
    if (n == 0) return differs || static_cast<std::size_t>(at) != expected.size() ? -1 : 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    const auto from = static_cast<std::size_t>(at);
    const auto got = static_cast<std::size_t>(n);
    differs = differs || from + got > expected.size() ||
              std::memcmp(buffer, expected.data() + from, got) != 0;
    at += n;
  }
}

}  // namespace

void HoldGameFile(const std::string& name, int fd) {
  Release();
  heldFd = fd;
  heldName = name;
}

const GameFileBytes& ReadTurnGameFile(const std::string& baseName) {
  return Read(baseName, true);
}

const GameFileBytes& ReadGameFileToCheck(const std::string& baseName) {
  return Read(baseName, false);
}

const GameFileBytes& TurnGameFile() {
  return turn;
}

void EvaluateTurnFrom(std::string bytes) {
  turn.redo = std::move(bytes);
  turn.text = turn.redo;
  ConvertGameFileText(turn.name, turn.text);
  turn.lineCopy = LineCopyOf(turn.text);
}

int CheckTurnGameFileUnchanged() {
  const std::string target = LinkTarget(OsName(turn.name));
  if (target != turn.target) return -1;
  struct stat now {};
  if (stat(target.c_str(), &now) != 0) return errno == ENOENT || errno == ENOTDIR ? -1 : errno;
  struct stat held {};
  if (heldFd >= 0 && fstat(heldFd, &held) == 0 && SameFile(now, held)) {
    // Written in place: the same file, perhaps with other bytes.
    if (static_cast<std::size_t>(now.st_size) != turn.onDisk.size()) return -1;
    return CompareFrom(heldFd, turn.onDisk);
  }
  // Another file under the name, as an editor saves: unchanged only with the same bytes.
  const int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? -1 : errno;
  std::string content;
  const int err = ReadRest(fd, content);
  close(fd);
  if (err != 0) return err;
  return content == turn.onDisk ? 0 : -1;
}

void ForgetTurnGameFile() {
  Release();
  turn = GameFileBytes{};
}
