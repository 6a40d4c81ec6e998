#include "gamefile/game_file_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/game_file_read.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

constexpr std::string_view kGameExtension = ".DAT";

// Upper and lower case of the letters that code page 437 has in both forms.
unsigned char LowerCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  switch (c) {
    case 0x80:  // Ç
      return 0x87;
    case 0x8E:  // Ä
      return 0x84;
    case 0x8F:  // Å
      return 0x86;
    case 0x90:  // É
      return 0x82;
    case 0x92:  // Æ
      return 0x91;
    case 0x99:  // Ö
      return 0x94;
    case 0x9A:  // Ü
      return 0x81;
    case 0xA5:  // Ñ
      return 0xA4;
    default:
      return c;
  }
}

bool SameButCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerCase(static_cast<unsigned char>(a[i])) !=
        LowerCase(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

[[noreturn]] void Unreadable(const std::string& name, const std::string& cause) {
  ErrorStop(" Fehler: Die Datei " + name + " kann nicht gelesen werden (" + cause + ").");
}

}  // namespace

int OpenReadable(const std::string& name, const std::string& osPath) {
  struct stat st {};
  if (stat(osPath.c_str(), &st) != 0) {
    if (errno == ENOENT) Unreadable(name, "ein Verweis, der ins Leere zeigt");
    Unreadable(name, FileErrorCause(errno));
  }
  if (S_ISDIR(st.st_mode)) Unreadable(name, "ist ein Verzeichnis");
  if (S_ISFIFO(st.st_mode)) Unreadable(name, "ist eine benannte Pipe (FIFO)");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) Unreadable(name, std::string("ist ein Gerät"_cp));
  if (!S_ISREG(st.st_mode)) Unreadable(name, std::string("ist keine gewöhnliche Datei"_cp));
  const int fd = open(osPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Unreadable(name, FileErrorCause(errno));
  return fd;
}

void CheckReadable(const std::string& name, const std::string& osPath) {
  close(OpenReadable(name, osPath));
}

namespace {

// The entries of a folder whose names, read as code page 437, differ from wanted only in case.
std::vector<std::pair<std::string, std::string>> CaseVariants(const std::string& dir,
                                                              const std::string& wanted) {
  std::vector<std::pair<std::string, std::string>> found;  // code page 437 name, file name
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return found;
  while (const dirent* entry = readdir(listing)) {
    std::string name;
    if (cp437::FromUtf8(entry->d_name, name) && SameButCase(name, wanted)) {
      found.emplace_back(name, entry->d_name);
    }
  }
  closedir(listing);
  return found;
}

}  // namespace

bool FindGameFile(std::string& baseName) {
  const std::string name = baseName + std::string(kGameExtension);
  const std::string osName = OsName(name);
  struct stat st {};
  if (lstat(osName.c_str(), &st) == 0) {
    HoldGameFile(name, OpenReadable(name, osName));
    return true;
  }
  if (errno != ENOENT && errno != ENOTDIR) Unreadable(name, FileErrorCause(errno));
  if (errno == ENOTDIR) return false;

  const auto slash = name.rfind('/');
  const std::string folderPrefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string wanted = name.substr(folderPrefix.size());
  const auto variants = CaseVariants(DirectoryOf(osName), wanted);
  if (variants.size() != 1) return false;
  const std::string spelt = folderPrefix + variants.front().first;
  const std::string spelledOs = DirectoryOf(osName) == "." && folderPrefix.empty()
                                    ? variants.front().second
                                    : DirectoryOf(osName) + "/" + variants.front().second;
  const int fd = OpenReadable(spelt, spelledOs);
  baseName = spelt.substr(0, spelt.size() - kGameExtension.size());
  SetGameFileSpelling(baseName + std::string(kGameExtension), spelledOs);
  HoldGameFile(baseName + std::string(kGameExtension), fd);
  return true;
}

namespace {

bool EndsInGameExtension(const std::string& name) {
  if (name.size() < kGameExtension.size()) return false;
  return SameButCase(name.substr(name.size() - kGameExtension.size()), std::string(kGameExtension));
}

// The folder where a name is looked for, as the file system names it, and the name's folder
// part as typed.
std::pair<std::string, std::string> FolderOf(const std::string& baseName) {
  const std::string name = baseName + std::string(kGameExtension);
  const auto slash = name.rfind('/');
  const std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  return {DirectoryOf(OsName(name)), prefix};
}

}  // namespace

std::vector<std::string> GamesBeside(const std::string& baseName) {
  std::vector<std::string> games;
  const std::string dir = FolderOf(baseName).first;
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return games;
  while (const dirent* entry = readdir(listing)) {
    std::string name;
    // A name without a code page 437 form could not be typed as a game's name.
    if (!cp437::FromUtf8(entry->d_name, name) || !EndsInGameExtension(name)) continue;
    if (name.size() == kGameExtension.size()) continue;
    struct stat st {};
    const std::string path = dir == "." ? entry->d_name : dir + "/" + entry->d_name;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    games.push_back(name.substr(0, name.size() - kGameExtension.size()));
  }
  closedir(listing);
  // The character traits compare chars as unsigned bytes.
  std::sort(games.begin(), games.end());
  return games;
}

std::string TakenGameFileName(const std::string& baseName) {
  std::string name = baseName + std::string(kGameExtension);
  struct stat st {};
  if (lstat(OsName(name).c_str(), &st) == 0) return name;
  const auto [dir, prefix] = FolderOf(baseName);
  const auto variants = CaseVariants(dir, name.substr(prefix.size()));
  return variants.empty() ? std::string() : prefix + variants.front().first;
}
