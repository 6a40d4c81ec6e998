/*
 * Reads a file whole in two ways: ReadRest copies from an open descriptor into a string, and
 * MappedFile::Open maps the file without a copy. A MappedFile owns its mapping alone; moving hands
 * it on and leaves the source empty, and the destructor unmaps it.
 */
#include "gamefile/file_system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

int ReadRest(int fd, std::string& content) {
  content.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<MappedFile> MappedFile::Open(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const bool looked = fstat(fd, &st) == 0;
  if (!looked || !S_ISREG(st.st_mode)) {
    // Kept before close, which may change errno. A successful fstat sets no errno, so a file of
    // the wrong kind gets EINVAL.
    const int err = looked ? EINVAL : errno;
    close(fd);
    errno = err;
    return std::nullopt;
  }
  MappedFile file;
  file.size_ = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of 0, so an empty file keeps the null pointer and still counts as
  // opened.
  if (file.size_ > 0) {
    // Populated at once: the pages are in memory already, and one call maps them all.
    void* data = mmap(nullptr, file.size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED) {
      const int err = errno;
      close(fd);
      errno = err;
      return std::nullopt;
    }
    file.data_ = static_cast<const char*>(data);
  }
  file.ownWritable_ = st.st_nlink == 1 && access(path.c_str(), W_OK) == 0;
  // The mapping outlives the descriptor.
  close(fd);
  return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      ownWritable_(other.ownWritable_) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // gone takes over the old mapping and unmaps it at the end of this block; overwriting data_
    // directly would leak it.
    MappedFile gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    ownWritable_ = other.ownWritable_;
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) munmap(const_cast<char*>(data_), size_);
}
