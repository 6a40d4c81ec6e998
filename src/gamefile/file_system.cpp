/*
 * Holds the record of system calls in use and reads a descriptor to its end through it.
 */
#include "gamefile/file_system.h"

#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>

namespace {
FileSystemCalls RealCalls() {
  return FileSystemCalls{&::mkstemp, &::write, &::fsync, &::rename, &::read};
}
}  // namespace

FileSystemCalls fileSystem = RealCalls();

void UseRealFileSystem() {
  fileSystem = RealCalls();
}

int ReadRest(int fd, std::string& content) {
  content.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = fileSystem.read(fd, buffer, sizeof(buffer));
    if (n == 0) return 0;
    if (n < 0) {
      // A signal can interrupt a read before it delivers anything; that is no failure, so the read
      // is repeated.
      if (errno == EINTR) continue;
      return errno;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
}
