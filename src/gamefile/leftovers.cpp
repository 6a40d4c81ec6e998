#include "gamefile/leftovers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "gamefile/file_names.h"
#include "gamefile/temp_files.h"

namespace {

// Removes temporary files and folders of this program in dir: ".<name>.torvel-XXXXXX" for each
// of the names in onlyBases, or for any name when onlyBases is empty. Each folder is read once,
// whatever number of files' leftovers it may hold.
void RemoveLeftoversIn(const std::string& dir, const std::vector<std::string>& onlyBases) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  constexpr std::size_t kSuffix = std::string_view(".torvel-XXXXXX").size();
  for (const std::string& name : names) {
    if (name.size() <= kSuffix + 1) continue;
    const std::string base = name.substr(1, name.size() - kSuffix - 1);
    if (!IsTemporaryNameOf(name, base)) continue;
    bool wanted = onlyBases.empty();
    for (const std::string& only : onlyBases) wanted = wanted || base == only;
    if (!wanted) continue;
    std::string path = dir;
    path += '/';
    path += name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      unlink(path.c_str());
    } else if (S_ISDIR(st.st_mode) && onlyBases.empty()) {
      // A folder of the archive being filed: only its regular files go, then the folder.
      if (DIR* inside = opendir(path.c_str())) {
        std::vector<std::string> files;
        while (const dirent* e = readdir(inside)) files.emplace_back(e->d_name);
        closedir(inside);
        for (const std::string& f : files) {
          struct stat fs {};
          std::string filePath = path;
          filePath += '/';
          filePath += f;
          if (lstat(filePath.c_str(), &fs) == 0 && S_ISREG(fs.st_mode)) unlink(filePath.c_str());
        }
      }
      rmdir(path.c_str());
    }
  }
}

}  // namespace

void RemoveLeftoverTemporaryFiles(const std::string& baseName) {
  // The files of a game mostly lie in one folder; a link may lead elsewhere.
  std::vector<std::pair<std::string, std::vector<std::string>>> folders;
  for (const char* ext : {".DAT", ".OLD", ".AUS", ".TAB", ".HTM", ".PRO"}) {
    const std::string target = LinkTarget(OsName(baseName + ext));
    const std::string dir = DirectoryOf(target);
    auto folder = folders.begin();
    while (folder != folders.end() && folder->first != dir) ++folder;
    if (folder == folders.end()) folder = folders.insert(folder, {dir, {}});
    folder->second.push_back(BaseNameOf(target));
  }
  for (const auto& [dir, bases] : folders) RemoveLeftoversIn(dir, bases);
  RemoveLeftoversIn(OsName(baseName + ".ARCHIV"), {});
}
