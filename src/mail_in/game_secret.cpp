/*
 * Reads a game's key file into a GameSecret or, failing that, leaves in `problem` a German
 * sentence with the cause. `found` is set only once the file's type, its size and its content have
 * all passed.
 */
#include "mail_in/game_secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "state/cp437.h"

namespace {

// A key file is a few lines; anything much larger is not one.
constexpr off_t kLargestKeyFile = 4096;

std::string Unchecked(const std::string& why) {
  return why +
         "; ohne den Schlüssel der Partie lässt sich keine Kennung prüfen, darum wird "
         "keine Antwort übernommen.";
}

}  // namespace

GameSecret ReadGameSecret(const std::string& baseName) {
  GameSecret result;
  const std::string name = baseName + ".KEY";
  const std::string shown = cp437::ToUtf8(name);
  // Never waits on a pipe put in the file's place.
  const int fd = open(OsName(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result.problem = errno == ENOENT ? Unchecked(shown + " fehlt")
                                     : Unchecked(shown + " lässt sich nicht lesen (" +
                                                 cp437::ToUtf8(FileErrorCause(errno)) + ")");
    return result;
  }
  struct stat st {};
  std::string bytes;
  // Asked of the open descriptor, not the name, so the result holds for the very file read below;
  // 4096 bytes still pass, 4097 do not.
  bool isKey = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestKeyFile;
  int error = 0;
  if (isKey) {
    char buffer[kLargestKeyFile + 1];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof(buffer))) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Kept here because close() below may overwrite errno before the message is made.
        error = errno;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
      // The file can grow after fstat, so the loop ends itself once 4097 bytes or more are in.
      if (bytes.size() > static_cast<std::size_t>(kLargestKeyFile)) break;
    }
  }
  close(fd);
  if (error != 0) {
    result.problem =
        Unchecked(shown + " lässt sich nicht lesen (" + cp437::ToUtf8(FileErrorCause(error)) + ")");
    return result;
  }
  // What is no small regular file never reaches ReadSecretFile; an empty one does, with no bytes.
  if (!isKey || !ReadSecretFile(bytes, result.secret)) {
    result.problem = Unchecked(shown + " ist kein Schlüssel einer torvel-Partie");
    return result;
  }
  result.found = true;
  return result;
}
