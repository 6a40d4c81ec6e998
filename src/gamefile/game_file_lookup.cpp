#include "gamefile/game_file_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/game_file_read.h"
#include "gamefile/game_folder.h"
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

unsigned char UpperCase(unsigned char c) {
  for (int u = 0; u < 256; ++u) {
    const auto upper = static_cast<unsigned char>(u);
    if (upper != c && LowerCase(upper) == c) return upper;
  }
  return c;
}

// A name of the folder (as the file system spells it) that may be a game file: it ends in
// ".DAT" in any case. Names of other files are passed over without being converted.
bool MayBeGameFile(const std::string& fileName) {
  if (fileName.size() < kGameExtension.size()) return false;
  const std::string_view tail(fileName.data() + fileName.size() - kGameExtension.size(),
                              kGameExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (LowerCase(static_cast<unsigned char>(tail[i])) !=
        LowerCase(static_cast<unsigned char>(kGameExtension[i]))) {
      return false;
    }
  }
  return true;
}

// The game files of a folder whose names, read as code page 437, differ from wanted only in case;
// the folder's listing also tells whether any two of its game files differ only so.
std::vector<std::pair<std::string, std::string>> CaseVariants(const std::string& dir,
                                                              const std::string& wanted) {
  std::vector<std::pair<std::string, std::string>> found;  // code page 437 name, file name
  std::vector<std::string> lowered;
  for (const std::string& entry : FolderNames(dir)) {
    std::string name;
    if (!MayBeGameFile(entry) || !cp437::FromUtf8(entry, name)) continue;
    if (SameButCase(name, wanted)) found.emplace_back(name, entry);
    for (char& c : name) c = static_cast<char>(LowerCase(static_cast<unsigned char>(c)));
    lowered.push_back(std::move(name));
  }
  std::sort(lowered.begin(), lowered.end());
  NoteGameFilesCaseUnique(std::adjacent_find(lowered.begin(), lowered.end()) == lowered.end());
  return found;
}

// The spellings of wanted (a game file's name) that a game master most often gives it: all in
// upper case, all in lower case, and with a capital letter first, with the extension in upper or
// in lower case; wanted itself left out.
std::vector<std::string> LikelySpellings(const std::string& wanted) {
  const std::size_t stem = wanted.size() - kGameExtension.size();
  std::vector<std::string> spellings;
  for (int form = 0; form < 3; ++form) {
    for (const bool upperExtension : {true, false}) {
      std::string s = wanted;
      for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const bool upper = i < stem ? form == 0 || (form == 2 && i == 0) : upperExtension;
        s[i] = static_cast<char>(upper ? UpperCase(LowerCase(c)) : LowerCase(c));
      }
      if (s != wanted && std::find(spellings.begin(), spellings.end(), s) == spellings.end()) {
        spellings.push_back(std::move(s));
      }
    }
  }
  return spellings;
}

// The one likely spelling of wanted that the folder holds, when the folder is as the last run
// left it and that run knew no two game files there to differ only in case: found without
// reading the folder. Empty otherwise.
std::string KnownSpelling(const std::string& folderPrefix, const std::string& wanted) {
  std::string found;
  for (const std::string& spelling : LikelySpellings(wanted)) {
    struct stat st {};
    if (lstat(OsName(folderPrefix + spelling).c_str(), &st) != 0) continue;
    if (!found.empty()) return {};
    found = spelling;
  }
  if (found.empty()) return {};
  bool unique = false;
  const std::string base = folderPrefix + found.substr(0, found.size() - kGameExtension.size());
  return GameFoldersUnchanged(base, &unique) && unique ? found : std::string();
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
  std::string spelling = KnownSpelling(folderPrefix, wanted);
  std::string spellingOs = cp437::ToUtf8(spelling);
  if (spelling.empty()) {
    const auto variants = CaseVariants(DirectoryOf(osName), wanted);
    if (variants.size() != 1) return false;
    spelling = variants.front().first;
    spellingOs = variants.front().second;
  }
  const std::string spelt = folderPrefix + spelling;
  const std::string spelledOs = DirectoryOf(osName) == "." && folderPrefix.empty()
                                    ? spellingOs
                                    : DirectoryOf(osName) + "/" + spellingOs;
  const int fd = OpenReadable(spelt, spelledOs);
  baseName = spelt.substr(0, spelt.size() - kGameExtension.size());
  SetGameFileSpelling(baseName + std::string(kGameExtension), spelledOs);
  HoldGameFile(baseName + std::string(kGameExtension), fd);
  return true;
}

void NoteGameFileSpellings(const std::string& baseName) {
  const std::string name = baseName + std::string(kGameExtension);
  const auto slash = name.rfind('/');
  CaseVariants(DirectoryOf(OsName(name)), name.substr(slash == std::string::npos ? 0 : slash + 1));
}

namespace {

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
  for (const std::string& entry : FolderNames(dir)) {
    std::string name;
    // A name without a code page 437 form could not be typed as a game's name.
    if (!MayBeGameFile(entry) || !cp437::FromUtf8(entry, name)) continue;
    if (name.size() == kGameExtension.size()) continue;
    struct stat st {};
    std::string path = dir == "." ? std::string() : dir + "/";
    path += entry;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    games.push_back(name.substr(0, name.size() - kGameExtension.size()));
  }
  // The character traits compare chars as unsigned bytes.
  std::sort(games.begin(), games.end());
  return games;
}

std::string TakenGameFileName(const std::string& baseName) {
  std::string name = baseName + std::string(kGameExtension);
  struct stat st {};
  if (lstat(OsName(name).c_str(), &st) == 0) return name;
  const auto [dir, prefix] = FolderOf(baseName);
  FolderNames(dir, true);  // what the folder holds now, not when it was looked at before
  const auto variants = CaseVariants(dir, name.substr(prefix.size()));
  return variants.empty() ? std::string() : prefix + variants.front().first;
}
