#pragma once
// Reading a file whole. Every file operation of the program calls the C library directly; the
// tests make any of them fail, or stop the program at any of them, by putting their own calls in
// front of the C library's (tests/reliability/preload).

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// Reads everything from fd into content, going on after interruptions; 0, or the errno of a
// failure.
int ReadRest(int fd, std::string& content);

// A plain file's bytes mapped for reading, for a large file that the run only reads (a long
// game's history): a copy of its own would cost a fresh page of memory for every page of the
// file. The run reads it under the game's lock; a program that cut the file short meanwhile would
// end the run (SIGBUS) before anything of the turn is written.
class MappedFile {
 public:
  // The file at path, or nullopt when it is missing, is no plain file or cannot be read (errno
  // says why).
  static std::optional<MappedFile> Open(const std::string& path);

  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view Bytes() const { return {data_, size_}; }
  // Whether the file has no other name (hard link) and this run may write to it.
  bool OwnWritable() const { return ownWritable_; }

 private:
  const char* data_ = nullptr;  // mapped while not null (an empty file has no mapping)
  std::size_t size_ = 0;
  bool ownWritable_ = false;
};
