#include "gamefile/leftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "gamefile/file_names.h"
#include "gamefile/game_file_lookup.h"
#include "gamefile/game_folder.h"
#include "gamefile/temp_files.h"

namespace {

// The path of the entry `name` of the folder dir.
std::string PathIn(const std::string& dir, const std::string& name) {
  std::string path = dir;
  path += '/';
  path += name;
  return path;
}

constexpr std::size_t kSuffix = std::string_view(".torvel-XXXXXX").size();
constexpr int kDeepest = 4;

// The base of a temporary name (".BSP.AUS.torvel-a1B2c3" gives "BSP.AUS"), or empty.
std::string TemporaryBase(const std::string& name) {
  if (name.size() <= kSuffix + 1 || name[0] != '.') return {};
  std::string base = name.substr(1, name.size() - kSuffix - 1);
  return IsTemporaryNameOf(name, base) ? base : std::string();
}

// A folder of temporary files: its regular files and its folders of them go, then the folder;
// anything else (a link) stays, and the folder with it.
void RemoveFolderOfFiles(const std::string& path, int depth) {
  for (const std::string& f : FolderNames(path)) {
    struct stat fs {};
    const std::string filePath = PathIn(path, f);
    if (lstat(filePath.c_str(), &fs) != 0) continue;
    if (S_ISREG(fs.st_mode)) unlink(filePath.c_str());
    if (S_ISDIR(fs.st_mode) && depth < kDeepest) RemoveFolderOfFiles(filePath, depth + 1);
  }
  rmdir(path.c_str());
}

struct Wanted {
  std::vector<std::string> files;    // bases of temporary files to remove
  std::vector<std::string> folders;  // bases of temporary folders to remove
  bool any = false;                  // every temporary file and folder, and folders below
};

bool Among(const std::vector<std::string>& bases, const std::string& base) {
  for (const std::string& b : bases) {
    if (b == base) return true;
  }
  return false;
}

// Removes the temporary files and folders of this program in dir that are wanted.
void RemoveLeftoversIn(const std::string& dir, const Wanted& wanted, int depth) {
  for (const std::string& name : FolderNames(dir)) {
    const std::string base = TemporaryBase(name);
    const std::string path = PathIn(dir, name);
    struct stat st {};
    if ((base.empty() && !wanted.any) || lstat(path.c_str(), &st) != 0) continue;
    if (base.empty()) {
      if (S_ISDIR(st.st_mode) && depth < kDeepest) RemoveLeftoversIn(path, wanted, depth + 1);
    } else if (S_ISREG(st.st_mode) && (wanted.any || Among(wanted.files, base))) {
      unlink(path.c_str());
    } else if (S_ISDIR(st.st_mode) && (wanted.any || Among(wanted.folders, base))) {
      RemoveFolderOfFiles(path, 0);
    }
  }
}

}  // namespace

void RemoveLeftoverTemporaryFiles(const std::string& baseName) {
  // Nothing changed in the game's folders since the last run left them clean.
  if (GameFoldersWereUnchanged()) return;
  // The files of a game mostly lie in one folder; a link may lead elsewhere.
  std::vector<std::pair<std::string, Wanted>> folders;
  const auto wantedIn = [&folders](const std::string& dir) -> Wanted& {
    for (auto& f : folders) {
      if (f.first == dir) return f.second;
    }
    return folders.emplace_back(dir, Wanted{}).second;
  };
  for (const char* ext : {".DAT", ".OLD", ".AUS", ".TAB", ".HTM", ".PRO", ".KEY"}) {
    const std::string target = LinkTarget(OsName(baseName + ext));
    wantedIn(DirectoryOf(target)).files.push_back(BaseNameOf(target));
  }
  // The game's folders that a commit makes or replaces, beside the game file, and what their
  // commits leave in them.
  for (const char* ext : {".POST", ".WEB"}) {
    const std::string target = LinkTarget(OsName(baseName + ext));
    wantedIn(DirectoryOf(target)).folders.push_back(BaseNameOf(target));
    struct stat st {};
    if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) wantedIn(target).any = true;
  }
  wantedIn(OsName(baseName + ".ARCHIV")).any = true;
  for (const auto& [dir, wanted] : folders) {
    // The archive's folders of turns are whole: only its own level holds temporary ones.
    const bool archive = dir == OsName(baseName + ".ARCHIV");
    RemoveLeftoversIn(dir, wanted, archive ? kDeepest : 0);
  }
  // The listing of the game's folder tells the next lookup of a spelling what it needs.
  NoteGameFileSpellings(baseName);
}
