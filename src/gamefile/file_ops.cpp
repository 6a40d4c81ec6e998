#include "gamefile/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "gamefile/atomic_write.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "gamefile/game_file_lookup.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

// Opens a regular file for reading, or gives -1. O_NONBLOCK keeps a FIFO of that name from
// blocking the open; it changes nothing for a regular file.
int OpenRegularFile(const std::string& name) {
  const int fd = open(OsName(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  // Tested on the open descriptor, so the file checked is the very one that is read, even if the
  // name is given to another file meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void FileNotFound(const std::string& name) {
  WriteLine();
  Write(" FILE ");
  Write(name);
  WriteLine(" NOT FOUND!");
  WriteLine(" PROGRAM TERMINATED");
  ReadLine();
  OrderlyEnd();
}

bool FileExists(const std::string& name) {
  const int fd = OpenRegularFile(name);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A folder, a FIFO or an unreadable file of that name is left alone without a message, because
// FileExists is false for it.
void DeleteIfExists(const std::string& name) {
  if (!FileExists(name)) return;
  if (unlink(OsName(name).c_str()) != 0) {
    FileErrorStop(name, std::string("kann nicht gelöscht werden"_cp), errno);
  }
}

int OpenFileForReading(const std::string& name, const std::string& osName) {
  const int fd = open(osName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Only a file that is not there is missing; one that is there and cannot be read is no
    // orderly end: the game master must learn why.
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) FileNotFound(name);
    FileErrorStop(name, "kann nicht gelesen werden", err);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    CheckReadable(name, osName);  // names what is there instead of a file
    ErrorStop(" Fehler: Die Datei " + name +
              std::string(" kann nicht gelesen werden (ist keine gewöhnliche Datei)."_cp));
  }
  return fd;
}

void ReadWholeOrStop(const std::string& name, int fd, std::string& content) {
  const int err = ReadRest(fd, content);
  if (err != 0) {
    close(fd);
    content.clear();
    FileErrorStop(name, "kann nicht gelesen werden", err);
  }
}

void OpenForReading(TextFileIn& file, const std::string& name) {
  file.name = name;
  file.content.clear();
  const int fd = OpenFileForReading(name, OsName(name));
  ReadWholeOrStop(name, fd, file.content);
  close(fd);
}

void CloseFile(TextFileIn& file) {
  file.content.clear();
  file.content.shrink_to_fit();
}

void CreateForWriting(TextFileOut& file, const std::string& name) {
  file.name = name;
  file.content.clear();
  file.open = true;
}

void WriteText(TextFileOut& file, std::string_view bytes) {
  if (!file.open) {
    ErrorStop(std::string(" Interner Fehler: Die Datei ") + file.name +
              std::string(" ist nicht zum Schreiben geöffnet."_cp));
  }
  file.content += bytes;
}

void WriteTextLine(TextFileOut& file, std::string_view bytes) {
  WriteText(file, bytes);
  WriteText(file, "\r\n");
}

void CloseFile(TextFileOut& file) {
  // A second close does nothing, so the file is staged once per CreateForWriting.
  if (!file.open) return;
  std::string bytes = std::move(file.content);
  file.content.clear();
  file.open = false;
  StageReplacement(file.name, std::move(bytes), file.place);
}
