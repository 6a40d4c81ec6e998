#pragma once
// The system calls of the file operations that can fail on a healthy program: creating the
// temporary file, writing, syncing, renaming and reading. They are reached through this record
// so that tests can make any one of them fail; a run uses the real calls.

#include <sys/types.h>

#include <cstddef>
#include <string>

struct FileSystemCalls {
  int (*makeTemp)(char* pathTemplate);  // mkstemp: creates the file, fills in the XXXXXX
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*sync)(int fd);  // fsync, for files and directories alike
  int (*rename)(const char* from, const char* to);
  ssize_t (*read)(int fd, void* data, std::size_t size);
};

extern FileSystemCalls fileSystem;

// Puts the real system calls back.
void UseRealFileSystem();

// Reads everything from fd into content through fileSystem.read; 0, or the errno of a failure.
int ReadRest(int fd, std::string& content);
