/*
 * Reads a replies folder in name order and gathers the outcome in one RepliesResult. ReadReplies
 * gives each name to FolderReading::Entry, which sorts by file type; File reads the bytes, has
 * ReadReplyFile parse them and keeps the parsed file. ChooseReplies runs last, because a player's
 * replies may be spread over several files. Entry appends a FolderEntry and File fills in the last
 * one, so no other entry may be appended between the two.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "mail_in/replies.h"

namespace {

struct CloseDir {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Closes the descriptor on every way out of ReadWhole; a copy would close it twice, so copying is
// ruled out.
struct OpenFile {
  explicit OpenFile(int fd_) : fd(fd_) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
  int fd;
};

std::vector<std::string> EntryNames(const std::string& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
  // A folder that cannot be opened gives the same empty list as an empty one, so HoldsReplies is
  // false for both.
  if (!dir) return names;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // readdir promises no order; sorting by byte value makes the list the same on each run, with "B"
  // before "a".
  std::sort(names.begin(), names.end());
  return names;
}

bool EndsWithMbox(const std::string& name) {
  if (name.size() < 5) return false;
  std::string end = name.substr(name.size() - 5);
  // tolower is undefined for negative values, which a plain char of a UTF-8 name can have, hence
  // the cast to unsigned char.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".mbox";
}

int64_t Nanoseconds(const struct timespec& time) {
  // Widened to 64 bits before multiplying; 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

std::string Unreadable(int error) {
  return std::string("lässt sich nicht lesen (") + std::strerror(error) + ")";
}

// Reads a regular file whole, never following a link and never waiting on a pipe put in its
// place meanwhile; `why` says why not.
bool ReadWhole(const std::string& path, const struct stat& seen, std::string& bytes,
               struct stat& st, std::string& why) {
  // O_NOFOLLOW guards only the last part of the path. O_NONBLOCK lets the open return at once on a
  // pipe without a writer, and O_NOCTTY keeps a terminal from becoming the process's own.
  const OpenFile file(
      open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd < 0) {
    why = Unreadable(errno);
    return false;
  }
  if (fstat(file.fd, &st) != 0) {
    why = Unreadable(errno);
    return false;
  }
  // Checked on the open descriptor: device and inode must match what lstat saw, or the name has
  // come to mean another file since.
  if (!S_ISREG(st.st_mode) || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) {
    why = "wurde beim Lesen durch etwas anderes ersetzt";
    return false;
  }
  const auto limit = static_cast<std::size_t>(kLargestReplyFile);
  bytes.clear();
  char buffer[65536];
  while (true) {
    const ssize_t n = read(file.fd, buffer, sizeof(buffer));
    // A signal interrupted the read before any data came; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Unreadable(errno);
      return false;
    }
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // The size is checked again here because the file can grow after lstat. Exactly 32 MB still
    // passes, and at most one buffer is read beyond the limit.
    if (bytes.size() > limit) {
      why = "ist größer als 32 MB und ist darum keine Antwort";
      return false;
    }
  }
}

class FolderReading {
 public:
  FolderReading(const std::string& folder, const FormSecret& secret, RepliesResult& result)
      : folder_(folder), secret_(secret), result_(result) {}

  void Entry(const std::string& name) {
    // Appended before anything can fail, so every name gets an entry. An empty readAs marks it as
    // not read, and TakeReplies then leaves it out of what is filed.
    result_.entries.push_back({name, {}, 0, 0, 0, 0, {}});
    struct stat st {};
    const std::string path = folder_ + "/" + name;
    // lstat reports a link itself, not its target; with stat the next branch would never be
    // reached.
    if (lstat(path.c_str(), &st) != 0) {
      NotRead(name, Unreadable(errno));
    } else if (S_ISLNK(st.st_mode)) {
      NotRead(name, "ist eine Verknüpfung (Link) und wird weder gelesen noch verschoben");
    } else if (S_ISDIR(st.st_mode)) {
      Folder(name);
    } else if (!S_ISREG(st.st_mode)) {
      NotRead(name, "ist keine Datei, sondern ein Gerät, eine Pipe oder ein Socket");
    } else {
      File(name, st);
    }
  }

  std::vector<ReplyFile>& Files() { return files_; }

 private:
  void NotRead(const std::string& name, std::string reason) {
    ReplySource source;
    source.file = name;
    result_.notRead.push_back({source, std::move(reason)});
  }

  // An export folder "X.mbox/" of Apple Mail and others is read as the mbox file in it.
  void Folder(const std::string& name) {
    if (!EndsWithMbox(name)) {
      NotRead(name, "ist ein Ordner; gelesen werden nur Exportordner NAME.mbox/");
      return;
    }
    const std::string inner = name + "/mbox";
    struct stat st {};
    // Here too a link does not count: the inner mbox must itself be a regular file.
    if (lstat((folder_ + "/" + inner).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      NotRead(name, "ist ein Exportordner ohne die Datei mbox darin");
      return;
    }
    File(inner, st);
  }

  void File(const std::string& name, const struct stat& seen) {
    std::string bytes;
    std::string why;
    struct stat st {};
    // Turns down a file already known to be too large without opening it.
    if (seen.st_size > kLargestReplyFile) {
      NotRead(name, "ist größer als 32 MB und ist darum keine Antwort");
      return;
    }
    if (!ReadWhole(folder_ + "/" + name, seen, bytes, st, why)) {
      NotRead(name, why);
      return;
    }
    // The entry that Entry appended for this name; for an export folder its name stays "X.mbox"
    // while readAs becomes "X.mbox/mbox".
    FolderEntry& entry = result_.entries.back();
    entry.readAs = name;
    // Taken from fstat on the opened file, so these values describe the file that the bytes came
    // from.
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    entry.size = st.st_size;
    entry.fileTime = Nanoseconds(st.st_mtim);
    files_.push_back(ReadReplyFile(name, bytes, entry.fileTime, secret_));
    // Moved only after ReadReplyFile has used the bytes.
    entry.bytes = std::move(bytes);
    ReplyFile& file = files_.back();
    if (!file.notRead.empty()) NotRead(name, file.notRead);
    for (NotTaken& part : file.partsNotRead) result_.notRead.push_back(std::move(part));
    for (ReplySource& source : file.withoutForm) result_.withoutForm.push_back(std::move(source));
    // Skipped messages show up twice: as a line for this file and in the total over all files.
    if (file.deleted > 0) {
      NotRead(name, std::to_string(file.deleted) +
                        (file.deleted == 1 ? " Nachricht ist" : " Nachrichten sind") +
                        " als gelöscht markiert und " + (file.deleted == 1 ? "wurde" : "wurden") +
                        " übersprungen");
      result_.deleted += file.deleted;
    }
  }

  // The folder, secret and result belong to the caller and must outlive this object.
  const std::string& folder_;
  const FormSecret& secret_;
  RepliesResult& result_;
  std::vector<ReplyFile> files_;
};

}  // namespace

bool HoldsReplies(const std::string& folder) {
  return !EntryNames(folder).empty();
}

std::vector<std::string> ReplyFolderEntries(const std::string& folder) {
  return EntryNames(folder);
}

RepliesResult ReadReplies(const std::string& folder, const FormSecret& secret) {
  RepliesResult result;
  FolderReading reading(folder, secret, result);
  for (const std::string& name : EntryNames(folder)) reading.Entry(name);
  ChooseReplies(reading.Files(), result);
  return result;
}
