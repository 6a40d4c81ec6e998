/*
 * Translates the run's file names for the file system and takes paths apart. OsName converts to
 * UTF-8 unless the name is the one held in the spelling pair, which SetGameFileSpelling fills and
 * ForgetGameFileSpelling empties. The pair holds a single name, so a second setting replaces the
 * first. PlaceOf builds on DirectoryOf and BaseNameOf; LinkTarget and CurrentFolder ask the system
 * directly.
 */
#include "gamefile/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "state/cp437.h"

namespace {

std::string spelledName;  // code page 437 name of the game file found under another spelling
std::string spelledOsName;

// The limit of the system's own lookups; a longer chain is left to fail where it is opened.
constexpr int kMaxLinks = 40;

}  // namespace

std::string OsName(const std::string& name) {
  if (!spelledName.empty() && name == spelledName) return spelledOsName;
  return cp437::ToUtf8(name);
}

void SetGameFileSpelling(const std::string& name, const std::string& osName) {
  spelledName = name;
  spelledOsName = osName;
}

void ForgetGameFileSpelling() {
  spelledName.clear();
  spelledOsName.clear();
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/BSP.DAT" the cut below would give an empty string instead of the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LinkTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // Some file systems report size 0 for a link, hence the 255. The extra byte shows a target
    // that grew since lstat: readlink then fills the whole buffer, and the link itself is returned
    // rather than a cut path.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(current.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return current;
    target.resize(static_cast<std::size_t>(n));
    // A relative target replaces only the last part: "a/b" pointing to "c/d" becomes "a/c/d".
    if (target.front() == '/' || current.find('/') == std::string::npos) {
      current = target;
    } else {
      current.resize(current.rfind('/') + 1);
      current += target;
    }
  }
  return current;
}

std::optional<std::tuple<dev_t, ino_t, std::string>> PlaceOf(const std::string& path) {
  struct stat st {};
  // Only the folder's links are followed; a link as the last part counts as a file of its own.
  if (stat(DirectoryOf(path).c_str(), &st) != 0) return std::nullopt;
  return std::make_tuple(st.st_dev, st.st_ino, BaseNameOf(path));
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}
