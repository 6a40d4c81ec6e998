#include "gamefile/turn_files.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

#include "gamefile/file_names.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

constexpr std::string_view kNotSaved =
    " Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp;

struct TurnFile {
  std::string name;    // as messages show it
  std::string path;    // on the file system
  std::string target;  // where its links lead
};

TurnFile Resolved(const std::string& name, const std::string& path) {
  return {name, path, LinkTarget(path)};
}

// A link that leads to a pipe, a device or a folder would have a plain file put in its place, or
// a lock taken on something that every other program shares; one that leads nowhere yet is made
// a file where it leads, as for the files of the commit.
void CheckLeadsToPlainFile(const TurnFile& file, std::string_view action,
                           std::string_view consequence) {
  if (file.target == file.path) return;
  struct stat st {};
  if (stat(file.path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  ErrorStop(" Fehler: Die Datei " + file.name + " " + std::string(action) +
            std::string(" (der Verweis führt zu keiner gewöhnlichen Datei)."_cp) +
            std::string(consequence));
}

// The archive's folders are made inside it: a link to anything but a folder cannot hold them.
void CheckLeadsToFolder(const TurnFile& folder) {
  if (folder.target == folder.path) return;
  struct stat st {};
  if (stat(folder.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  ErrorStop(
      " Fehler: Der Ordner " + folder.name +
      std::string(" kann nicht benutzt werden (der Verweis führt zu keinem Verzeichnis)."_cp) +
      std::string(kNotSaved));
}

// The real path of an existing folder; empty when it cannot be told.
std::string RealFolder(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result(real);
  std::free(real);
  return result;
}

bool Within(const std::string& inner, const std::string& outer) {
  return !inner.empty() && !outer.empty() &&
         (inner == outer || inner.rfind(outer == "/" ? outer : outer + "/", 0) == 0);
}

// The forms' folder is replaced as a whole with the turn, the previous one filed in the archive:
// it must be a folder, and one that holds neither the game's folder nor the archive, nor lies in
// the archive. Its key file, read for the forms, must be a plain file when it is there.
void CheckFormsFolder(const std::string& baseName, std::vector<TurnFile>& files) {
  const std::string name = baseName + ".POST";
  const std::string path = OsName(name);
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return;
  const bool link = S_ISLNK(st.st_mode);
  if (!link && !S_ISDIR(st.st_mode)) {
    ErrorStop(" Fehler: Der Ordner " + name +
              std::string(" kann nicht benutzt werden (an seiner Stelle steht eine Datei)."_cp) +
              std::string(kNotSaved));
  }
  const TurnFile folder = Resolved(name, path);
  CheckLeadsToFolder(folder);
  if (link) {
    const std::string real = RealFolder(path);
    const std::string archive = RealFolder(OsName(baseName + ".ARCHIV"));
    const std::string game = RealFolder(DirectoryOf(LinkTarget(OsName(baseName + ".DAT"))));
    if (Within(game, real) || Within(archive, real) || Within(real, archive)) {
      ErrorStop(" Fehler: Der Ordner " + name +
                std::string(" kann nicht benutzt werden (der Verweis führt zum Ordner der "
                            "Partie oder ihres Archivs)."_cp) +
                std::string(kNotSaved));
    }
  }
  TurnFile key = Resolved(baseName + ".KEY", OsName(baseName + ".KEY"));
  if (lstat(key.path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) {
    ErrorStop(" Fehler: Die Datei " + key.name +
              std::string(" kann nicht gelesen werden (ist keine gewöhnliche Datei)."_cp) +
              std::string(kNotSaved));
  }
  CheckLeadsToPlainFile(key, "kann nicht gelesen werden", kNotSaved);
  files.push_back(std::move(key));
}

}  // namespace

std::string BesideGameFile(const std::string& baseName, std::string_view prefix,
                           std::string_view ending) {
  return BesideTarget(LinkTarget(OsName(baseName + ".DAT")), prefix, ending);
}

std::string BesideTarget(const std::string& target, std::string_view prefix,
                         std::string_view ending) {
  std::string base = BaseNameOf(target);
  const std::string ext = base.size() >= 4 ? base.substr(base.size() - 4) : "";
  if (ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'd' && (ext[2] | 0x20) == 'a' &&
      (ext[3] | 0x20) == 't') {
    base.resize(base.size() - 4);
  }
  std::string path = target.find('/') == std::string::npos ? "" : DirectoryOf(target) + "/";
  path += prefix;
  path += base;
  path += ending;
  return path;
}

std::string LockFilePath(const std::string& baseName) {
  return BesideGameFile(baseName, "", ".LCK");
}

std::string CommitRecordPath(const std::string& baseName) {
  return BesideGameFile(baseName, ".", ".torvel-commit");
}

std::string ShownPath(const std::string& osPath, const std::string& fallback) {
  std::string shown;
  return cp437::FromUtf8(osPath, shown) ? shown : fallback;
}

void CheckLinksOfTheTurn(const std::string& baseName) {
  std::vector<TurnFile> files;
  files.reserve(8);
  for (const char* ext : {".AUS", ".TAB", ".HTM", ".OLD", ".DAT", ".PRO"}) {
    files.push_back(Resolved(baseName + ext, OsName(baseName + ext)));
  }
  constexpr std::size_t kGameFile = 4;
  const std::string lock = BesideTarget(files[kGameFile].target, "", ".LCK");
  files.push_back(Resolved(ShownPath(lock, baseName + ".LCK"), lock));
  constexpr std::size_t kJournal = 5;
  constexpr std::size_t kLock = 6;
  CheckLeadsToPlainFile(files[kJournal], "kann nicht ersetzt werden", kNotSaved);
  CheckLeadsToPlainFile(files[kLock], "kann nicht angelegt werden",
                        " Ohne sie kann der Zug nicht sicher gespeichert werden.");
  CheckLeadsToFolder(Resolved(baseName + ".ARCHIV", OsName(baseName + ".ARCHIV")));
  CheckFormsFolder(baseName, files);
  // The journal or the lock that is another file of the turn would be overwritten by it, or
  // overwrite it: the game file replaced by journal text, the backup rewritten during the run.
  // Without a link the names, which differ, are different files.
  bool linked = false;
  for (const TurnFile& f : files) linked = linked || f.target != f.path;
  if (!linked) return;
  std::vector<std::optional<std::tuple<dev_t, ino_t, std::string>>> places;
  places.reserve(files.size());
  for (const TurnFile& f : files) places.push_back(PlaceOf(f.target));
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (j < kJournal || !places[i] || places[i] != places[j]) continue;
      ErrorStop(" Fehler: Die Dateien " + files[i].name + " und " + files[j].name +
                " sind dieselbe Datei." + std::string(kNotSaved));
    }
  }
}
