#include "gamefile/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "gamefile/file_errors.h"
#include "gamefile/file_system.h"
#include "state/emergency.h"

namespace {

constexpr std::string_view kCannotCreate = "kann nicht angelegt werden";
constexpr std::string_view kCannotWrite = "kann nicht geschrieben werden";
constexpr std::string_view kCannotReplace = "kann nicht ersetzt werden";

// The directory part of a name ("." when it has none) and the temporary file's template in it.
std::string DirectoryOf(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

std::string TempTemplateFor(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return "." + name + ".XXXXXX";
  return name.substr(0, slash + 1) + "." + name.substr(slash + 1) + ".XXXXXX";
}

// The mode of the file being replaced, or that of a newly created file.
mode_t ModeFor(const std::string& name) {
  struct stat st {};
  if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return st.st_mode & static_cast<mode_t>(07777);
  }
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666) & ~mask;
}

// The temporary file while it exists.
struct TempFile {
  std::vector<char> path;
  int fd = -1;
};

// Removes the temporary file and stops the run; the old file has not been touched.
[[noreturn]] void Abandon(TempFile& temp, const std::string& name, std::string_view action,
                          int err) {
  if (temp.fd >= 0) close(temp.fd);
  unlink(temp.path.data());
  ClearEmergencyRemoval();
  FileErrorStop(name, action, err);
}

// Writes every byte, going on after short writes and interruptions.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = fileSystem.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a regular file that takes nothing will never take the rest
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Makes the rename itself durable. A directory that cannot be synced at all (EINVAL: the file
// system has no such operation) has nothing to wait for.
int SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (fileSystem.sync(fd) != 0 && errno != EINVAL) err = errno;
  close(fd);
  return err;
}

}  // namespace

void ReplaceFile(const std::string& name, std::string_view bytes) {
  const mode_t mode = ModeFor(name);
  const std::string pattern = TempTemplateFor(name);
  TempFile temp;
  temp.path.assign(pattern.begin(), pattern.end());
  temp.path.push_back('\0');

  // A signal that ends the run removes the temporary file, but only once its name is noted; a
  // signal between the creation and the note would leave the file behind, so it waits.
  sigset_t fatal;
  sigset_t previous;
  sigemptyset(&fatal);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&fatal, sig);
  sigprocmask(SIG_BLOCK, &fatal, &previous);
  temp.fd = fileSystem.makeTemp(temp.path.data());
  const int createError = errno;
  if (temp.fd >= 0) SetEmergencyRemoval(temp.path.data());
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (temp.fd < 0) FileErrorStop(name, kCannotCreate, createError);

  if (fchmod(temp.fd, mode) != 0) Abandon(temp, name, kCannotCreate, errno);
  if (const int err = WriteAll(temp.fd, bytes); err != 0) {
    Abandon(temp, name, kCannotWrite, err);
  }
  // A failed sync may have lost data already; it is reported, never tried again.
  if (fileSystem.sync(temp.fd) != 0) Abandon(temp, name, kCannotWrite, errno);
  const int fd = temp.fd;
  temp.fd = -1;
  if (close(fd) != 0) Abandon(temp, name, kCannotWrite, errno);
  if (fileSystem.rename(temp.path.data(), name.c_str()) != 0) {
    Abandon(temp, name, kCannotReplace, errno);
  }
  ClearEmergencyRemoval();

  if (const int err = SyncDirectory(DirectoryOf(name)); err != 0) {
    FileErrorStop(name, "wurde ersetzt, aber ihr Verzeichnis kann nicht gesichert werden", err);
  }
}

void RemoveLeftoverTemporaryFiles(const std::string& baseName) {
  const std::string dir = DirectoryOf(baseName);
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  const auto slash = baseName.rfind('/');
  const std::string base = slash == std::string::npos ? baseName : baseName.substr(slash + 1);
  while (const dirent* entry = readdir(listing)) {
    const std::string entryName = entry->d_name;
    for (const char* ext : {".DAT", ".OLD", ".AUS", ".TAB", ".HTM"}) {
      // The template "." + name + ".XXXXXX" of ReplaceFile, with its six characters filled in.
      std::string prefix = "." + base;
      prefix += ext;
      prefix += '.';
      if (entryName.size() == prefix.size() + 6 &&
          entryName.compare(0, prefix.size(), prefix) == 0) {
        std::string path = dir + "/";
        path += entryName;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
      }
    }
  }
  closedir(listing);
}
