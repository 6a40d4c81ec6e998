/*
 * Reads the two small files beside the game through ReadSmallFile, which gives its outcome as a
 * Read value and, for a failure, the errno. The callers judge the same outcomes differently. For
 * the key, a missing file means a new secret and any other trouble stops the run; for the address
 * book, trouble becomes one line of text and the run goes on without mails.
 */
#include "driver/post_inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gamefile/atomic_write.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

constexpr std::size_t kLargestKeyFile = 4096;                          // a few lines
constexpr std::size_t kLargestAddressFile = std::size_t{1024} * 1024;  // far beyond any game

enum class Read { kDone, kMissing, kNotAFile, kTooLarge, kFailed };

// The whole file when it is a plain file of at most `largest` bytes; a pipe or a device in its
// place is never waited on. err holds the errno of a failure.
Read ReadSmallFile(const std::string& path, std::size_t largest, std::string& bytes, int& err) {
  // O_NONBLOCK lets the open return at once on a pipe that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. The type and size are then checked on the open
  // descriptor, so they belong to the file that is read, even if the name is replaced meanwhile.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    // Only ENOENT counts as missing. A key that exists but may not be opened must not look absent,
    // or SecretForForms would make a new one.
    return err == ENOENT ? Read::kMissing : Read::kFailed;
  }
  struct stat st {};
  Read result = Read::kDone;
  if (fstat(fd, &st) != 0) {
    err = errno;
    result = Read::kFailed;
  } else if (!S_ISREG(st.st_mode)) {
    result = Read::kNotAFile;
  } else if (static_cast<std::size_t>(st.st_size) > largest) {
    // The limit itself is allowed: a key file of 4096 bytes is read, one of 4097 is not.
    result = Read::kTooLarge;
  } else if ((err = ReadRest(fd, bytes)) != 0) {
    result = Read::kFailed;
  } else if (bytes.size() > largest) {  // grew while it was read
    result = Read::kTooLarge;
  }
  close(fd);
  // No caller gets to see part of a file: text is left only with kDone.
  if (result != Read::kDone) bytes.clear();
  return result;
}

}  // namespace

FormsSecret SecretForForms(const std::string& baseName, std::string_view consequence) {
  const std::string name = baseName + ".KEY";
  FormsSecret result;
  std::string bytes;
  int err = 0;
  const Read read = ReadSmallFile(OsName(name), kLargestKeyFile, bytes, err);
  if (read == Read::kMissing) {
    bytes = NewSecretFileBytes();
    // The new bytes go through the same reader as an existing file, which also fills
    // result.secret. This has to come before the staging, which moves the bytes away.
    if (!ReadSecretFile(bytes, result.secret)) {
      ErrorStop(std::string(" Interner Fehler: Der neue Schlüssel ist nicht lesbar."_cp));
    }
    StageFileOnce(name, std::move(bytes), 0600);
    result.made = true;
    return result;
  }
  if (read == Read::kFailed) FileErrorStop(name, "kann nicht gelesen werden", err, consequence);
  // Left over here are a file of the wrong kind, one that is too large, and one whose text holds
  // no secret.
  if (read != Read::kDone || !ReadSecretFile(bytes, result.secret)) {
    ErrorStop(" Fehler: " + name +
              std::string(" ist kein Schlüssel einer torvel-Partie; mit einem neuen passte keine "
                          "Kennung der verschickten Formulare mehr."_cp) +
              std::string(consequence));
  }
  return result;
}

AddressFile ReadAddressFile(const std::string& baseName) {
  const std::string name = baseName + ".ADR";
  AddressFile file;
  int err = 0;
  switch (ReadSmallFile(OsName(name), kLargestAddressFile, file.text, err)) {
    case Read::kDone:
      file.there = true;
      break;
    // `there` stays false and `problem` empty, so a game without an address book gets no message.
    case Read::kMissing:
      break;
    case Read::kNotAFile:
      file.there = true;
      file.problem = " " + name + std::string(" ist keine gewöhnliche Datei, darum keine Mail."_cp);
      break;
    case Read::kTooLarge:
      file.there = true;
      file.problem = " " + name + std::string(" ist größer als 1 MB, darum keine Mail."_cp);
      break;
    case Read::kFailed:
      file.there = true;
      file.problem = " " + name + std::string(" kann nicht gelesen werden ("_cp) +
                     FileErrorCause(err) + "), darum keine Mail.";
      break;
  }
  return file;
}
