#include "gamefile/file_system.h"

#include <unistd.h>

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
