// What is staged for the commit of a turn, and the plan made of it: its steps, each checked before
// anything is written.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "gamefile/commit_steps.h"
#include "gamefile/content_check.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "gamefile/game_file_read.h"
#include "gamefile/temp_files.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

enum class ItemKind { kFile, kContinuedFile, kFolderReplacement, kMove, kTurnFolder };

struct StagedItem {
  ItemKind kind = ItemKind::kFile;
  StagedKind file = StagedKind::kReplacement;
  std::string name;
  SharedBytes bytes;
  CommitPlace place = CommitPlace::kReport;
  mode_t mode = 0;
  std::vector<FolderFile> files;
  std::string filedAs;  // a move's, or the previous folder's of a replacement
  std::string asRead;
  // A continued file: its size as read, the bytes that stay and their check value.
  std::size_t readSize = 0;
  std::size_t keep = 0;
  std::string keptCheck;
};

std::vector<StagedItem> staged;

constexpr std::string_view kCannotReplace = "kann nicht ersetzt werden";

[[noreturn]] void Refuse(const std::string& text) {
  std::string message = text + NotSavedText();
  ForgetStaged();
  ErrorStop(std::move(message));
}

[[noreturn]] void RefuseFile(const std::string& name, std::string_view action, int err) {
  std::string text = FileErrorText(name, action, err, NotSavedText());  // name may be staged
  ForgetStaged();
  ErrorStop(std::move(text));
}

// The place of every target, its folder looked up once: two paths with one place are one file.
class Places {
 public:
  std::optional<std::tuple<dev_t, ino_t, std::string>> Of(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    auto found = folders_.find(dir);
    if (found == folders_.end()) {
      struct stat st {};
      std::optional<std::pair<dev_t, ino_t>> id;
      if (stat(dir.c_str(), &st) == 0) id = std::make_pair(st.st_dev, st.st_ino);
      found = folders_.emplace(dir, id).first;
    }
    if (!found->second) return std::nullopt;
    return std::make_tuple(found->second->first, found->second->second, BaseNameOf(path));
  }

 private:
  std::map<std::string, std::optional<std::pair<dev_t, ino_t>>> folders_;
};

// A file's target must be able to take a plain file: a folder of its name never can, and a link
// that leads to a pipe or a device (such as /dev/null) would have it replaced by a plain file
// outside the game's folder. Gives the mode of the file it replaces, or the new file's.
mode_t CheckFileTarget(const std::string& name, const std::string& target, mode_t newMode,
                       struct stat& st, bool& exists) {
  exists = stat(target.c_str(), &st) == 0;
  if (!exists || S_ISREG(st.st_mode)) {
    return exists ? st.st_mode & static_cast<mode_t>(07777) : newMode;
  }
  if (S_ISDIR(st.st_mode)) RefuseFile(name, kCannotReplace, EISDIR);
  if (target != OsName(name)) {
    Refuse(" Fehler: Die Datei " + name + " " + std::string(kCannotReplace) +
           std::string(" (der Verweis führt zu keiner gewöhnlichen Datei)."_cp));
  }
  return newMode;
}

[[noreturn]] void NoFolderThere(const std::string& name, bool link) {
  Refuse(" Fehler: Der Ordner " + name +
         (link ? std::string(" kann nicht benutzt werden (der Verweis führt zu keinem "
                             "Verzeichnis)."_cp)
               : std::string(" kann nicht angelegt werden (eine Datei trägt diesen Namen)."_cp)));
}

// A folder's target must be a folder when it is there; gives whether it is.
bool CheckFolderTarget(const std::string& name, const std::string& target) {
  const bool link = target != OsName(name);
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) {
    struct stat dangling {};
    if (lstat(target.c_str(), &dangling) == 0) NoFolderThere(name, true);
    return false;
  }
  if (S_ISDIR(st.st_mode)) return true;
  NoFolderThere(name, link);
}

bool Holds(const std::string& path, std::size_t size, const std::string& bytes) {
  if (size != bytes.size()) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  std::string content;
  const int err = ReadRest(fd, content);
  close(fd);
  return err == 0 && content == bytes;
}

// The name without its last `levels` parts ("BSP.WEB/zuege/x.htm", 2: "BSP.WEB"), or those
// parts alone.
std::string NameAbove(const std::string& name, int levels) {
  std::size_t end = name.size();
  for (int i = 0; i < levels && end != std::string::npos && end > 0; ++i) {
    end = name.rfind('/', end - 1);
  }
  return end == std::string::npos ? std::string() : name.substr(0, end);
}
std::string NameBelow(const std::string& name, int levels) {
  const std::string above = NameAbove(name, levels);
  return above.empty() ? name : name.substr(above.size() + 1);
}

// The topmost folder on the way to a file that is missing: made with the commit, holding the
// file. None (levels 0) when the file's folder is there; a file in the place of one of them
// stops the run.
struct MissingFolder {
  std::string path;
  int levels = 0;  // parts of the file's name below it
};

MissingFolder MissingFolderOf(const std::string& name, const std::string& target) {
  MissingFolder missing;
  int levels = 1;
  for (std::string dir = DirectoryOf(target); dir != "." && dir != "/";
       dir = DirectoryOf(dir), ++levels) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return missing;
      struct stat link {};
      NoFolderThere(NameAbove(name, levels),
                    lstat(dir.c_str(), &link) == 0 && S_ISLNK(link.st_mode));
    }
    if (lstat(dir.c_str(), &st) == 0) NoFolderThere(NameAbove(name, levels), true);
    missing = {dir, levels};
  }
  return missing;
}

struct Planned {
  std::vector<CommitStep> files;       // the game's files and the files of its folders
  std::vector<CommitStep> newFolders;  // folders of the game's files that are not there yet
  std::vector<CommitStep> folders;     // folders replaced as a whole
  std::vector<CommitStep> moves;
  std::vector<CommitStep> backup;
  std::vector<CommitStep> gameFile;
  std::vector<CommitStep> turnFolder;
};

CommitStep FileStep(const StagedItem& item, const std::string& target, mode_t mode) {
  CommitStep step;
  step.name = item.name;
  step.target = target;
  step.file.name = item.name;
  step.file.bytes = item.bytes;
  step.file.mode = mode;
  return step;
}

void PlanFile(const StagedItem& item, Planned& plan) {
  const std::string target = LinkTarget(OsName(item.name));
  struct stat st {};
  bool exists = false;
  const mode_t newMode = item.file == StagedKind::kFileOnce ? item.mode : NewFileMode();
  const mode_t mode = CheckFileTarget(item.name, target, newMode, st, exists);
  if (item.file == StagedKind::kFileOnce && exists) return;  // made once, long ago
  if (item.file != StagedKind::kChangedFile) {
    std::vector<CommitStep>& group = item.place == CommitPlace::kBackup     ? plan.backup
                                     : item.place == CommitPlace::kGameFile ? plan.gameFile
                                                                            : plan.files;
    group.push_back(FileStep(item, target, mode));
    return;
  }
  if (exists && Holds(target, static_cast<std::size_t>(st.st_size), *item.bytes)) return;
  const MissingFolder missing = exists ? MissingFolder{} : MissingFolderOf(item.name, target);
  if (missing.levels == 0) {
    plan.files.push_back(FileStep(item, target, mode));
    return;
  }
  // Made with the first file that needs it; every later one goes into it as well.
  CommitStep* folder = nullptr;
  for (CommitStep& f : plan.newFolders) {
    if (f.target == missing.path) folder = &f;
  }
  if (folder == nullptr) {
    CommitStep step;
    step.kind = StepKind::kFolder;
    step.name = NameAbove(item.name, missing.levels);
    step.target = missing.path;
    plan.newFolders.push_back(std::move(step));
    folder = &plan.newFolders.back();
  }
  folder->files.emplace_back(NameBelow(item.name, missing.levels), item.bytes);
}

// A continued file must still be the plain file the run read, as long as it was then.
void PlanContinuedFile(const StagedItem& item, Planned& plan) {
  const std::string target = LinkTarget(OsName(item.name));
  struct stat st {};
  bool exists = false;
  CheckFileTarget(item.name, target, NewFileMode(), st, exists);
  if (!exists || static_cast<std::size_t>(st.st_size) != item.readSize) {
    Refuse(" Fehler: " + item.name + std::string(" wurde während der Auswertung geändert."_cp));
  }
  CommitStep step = FileStep(item, target, 0);
  step.kind = StepKind::kContinue;
  step.keep = item.keep;
  step.keptCheck = item.keptCheck;
  plan.files.push_back(std::move(step));
}

void PlanFolderReplacement(const StagedItem& item, Planned& plan) {
  const std::string target = LinkTarget(OsName(item.name));
  if (CheckFolderTarget(item.name, target)) {
    CommitStep previous;
    previous.kind = StepKind::kMoveFolder;
    previous.name = item.name;
    previous.from = target;
    previous.filedAs = item.filedAs;
    plan.folders.push_back(std::move(previous));
  }
  CommitStep step;
  step.kind = StepKind::kFolder;
  step.name = item.name;
  step.target = target;
  step.files = item.files;
  plan.folders.push_back(std::move(step));
}

void PlanMove(const StagedItem& item, Planned& plan) {
  const std::string from = OsName(item.name);
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return;  // gone since it was read: nothing to file
  if (!S_ISREG(st.st_mode)) {
    Refuse(" Fehler: Die Datei " + item.name +
           std::string(" kann nicht abgelegt werden (ist keine gewöhnliche Datei)."_cp));
  }
  if (!Holds(from, static_cast<std::size_t>(st.st_size), item.asRead)) return;  // changed since
  CommitStep step;
  step.kind = StepKind::kMove;
  step.name = item.name;
  step.from = from;
  step.filedAs = item.filedAs;
  step.asRead = item.asRead;
  plan.moves.push_back(std::move(step));
}

void PlanTurnFolder(const StagedItem& item, Planned& plan) {
  CommitStep step;
  step.kind = StepKind::kFolder;
  step.name = item.name;
  step.target = OsName(item.name);
  step.files = item.files;
  step.turnFolder = true;
  plan.turnFolder = {std::move(step)};
}

// What is filed in the turn's folder must be able to get there by a rename: on the same disk,
// and only when there is a turn's folder.
void CheckFiledInTheTurnFolder(const Planned& plan) {
  const bool filing = !plan.moves.empty() ||
                      std::any_of(plan.folders.begin(), plan.folders.end(),
                                  [](const auto& s) { return s.kind == StepKind::kMoveFolder; });
  if (!filing) return;
  if (plan.turnFolder.empty()) {
    ForgetStaged();
    ErrorStop(" Interner Fehler: Es gibt keinen Ordner des Zuges, in dem " +
              (plan.moves.empty() ? plan.folders.front().name : plan.moves.front().name) +
              " abgelegt werden kann.");
  }
  struct stat there {};
  std::string parent = DirectoryOf(plan.turnFolder.front().target);
  while (stat(parent.c_str(), &there) != 0 && parent != "." && parent != "/") {
    parent = DirectoryOf(parent);
  }
  for (const auto* group : {&plan.folders, &plan.moves}) {
    for (const CommitStep& s : *group) {
      struct stat st {};
      if (!s.from.empty() && stat(s.from.c_str(), &st) == 0 && st.st_dev != there.st_dev) {
        RefuseFile(s.name, "kann nicht abgelegt werden", EXDEV);
      }
    }
  }
}

// Two names of the turn that lead to one file, or a file inside a folder that is replaced: the
// later rename would undo the earlier one, and a file would be lost without a word.
void CheckDistinct(const std::vector<CommitStep>& steps) {
  struct Taken {
    const CommitStep* step;
    std::string path;
    std::optional<std::tuple<dev_t, ino_t, std::string>> place;
    bool folder;
  };
  Places places;
  std::vector<Taken> taken;
  for (const CommitStep& s : steps) {
    if (s.kind == StepKind::kMoveFolder) continue;  // the folder its replacement takes
    const std::string& path = s.kind == StepKind::kMove ? s.from : s.target;
    taken.push_back({&s, path, places.Of(path), s.kind == StepKind::kFolder});
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    for (std::size_t j = 0; j < taken.size(); ++j) {
      if (i == j) continue;
      const Taken& a = taken[i];
      const Taken& b = taken[j];
      if (i < j && a.place && a.place == b.place) {
        Refuse(" Fehler: Die Dateien " + a.step->name + " und " + b.step->name +
               " sind dieselbe Datei.");
      }
      if (a.folder && b.path.size() > a.path.size() && b.path.rfind(a.path + "/", 0) == 0 &&
          !(a.step->turnFolder && b.step->kind == StepKind::kMove)) {
        Refuse(" Fehler: Die Datei " + b.step->name + " liegt im Ordner " + a.step->name +
               ", der mit dem Zug neu geschrieben wird.");
      }
    }
  }
}

}  // namespace

SharedBytes Share(std::string bytes) {
  return std::make_shared<const std::string>(std::move(bytes));
}

void StageReplacement(const std::string& name, std::string bytes, CommitPlace place) {
  StagedItem item;
  item.name = name;
  item.bytes = Share(std::move(bytes));
  item.place = place;
  staged.push_back(std::move(item));
}

void StageChangedFile(const std::string& name, std::string bytes) {
  StagedItem item;
  item.file = StagedKind::kChangedFile;
  item.name = name;
  item.bytes = Share(std::move(bytes));
  staged.push_back(std::move(item));
}

void StageContinuedFile(const std::string& name, std::string_view asRead, std::size_t keep,
                        std::string tail) {
  StagedItem item;
  item.kind = ItemKind::kContinuedFile;
  item.name = name;
  item.bytes = Share(std::move(tail));
  item.readSize = asRead.size();
  item.keep = keep;
  item.keptCheck = ContentCheck(asRead.substr(0, keep));
  staged.push_back(std::move(item));
}

void StageFileOnce(const std::string& name, std::string bytes, mode_t mode) {
  StagedItem item;
  item.file = StagedKind::kFileOnce;
  item.name = name;
  item.bytes = Share(std::move(bytes));
  item.mode = mode;
  staged.push_back(std::move(item));
}

void StageFolderReplacement(const std::string& name, std::vector<FolderFile> files,
                            std::string previousAs) {
  StagedItem item;
  item.kind = ItemKind::kFolderReplacement;
  item.name = name;
  item.files = std::move(files);
  item.filedAs = std::move(previousAs);
  staged.push_back(std::move(item));
}

void StageMove(const std::string& name, std::string filedAs, std::string asRead) {
  StagedItem item;
  item.kind = ItemKind::kMove;
  item.name = name;
  item.filedAs = std::move(filedAs);
  item.asRead = std::move(asRead);
  staged.push_back(std::move(item));
}

void StageTurnFolder(const std::string& folder, std::vector<FolderFile> files) {
  StagedItem item;
  item.kind = ItemKind::kTurnFolder;
  item.name = folder;
  item.files = std::move(files);
  staged.push_back(std::move(item));
}

std::vector<StagedFile> StagedFiles() {
  std::vector<StagedFile> files;
  for (const StagedItem& item : staged) {
    if (item.kind == ItemKind::kFile)
      files.push_back({item.name, item.bytes, item.file, item.place});
  }
  return files;
}

void ForgetStaged() {
  staged.clear();
}

std::vector<CommitStep> PlanCommit() {
  // Checked in the order they are put in place, so that a message names the first that cannot be.
  const auto group = [](const StagedItem& item) {
    if (item.kind == ItemKind::kFolderReplacement) return 1;
    if (item.kind == ItemKind::kMove) return 2;
    if (item.kind == ItemKind::kTurnFolder) return 5;
    if (item.place == CommitPlace::kBackup) return 3;
    return item.place == CommitPlace::kGameFile ? 4 : 0;
  };
  Planned plan;
  for (int g = 0; g <= 5; ++g) {
    for (const StagedItem& item : staged) {
      if (group(item) != g) continue;
      switch (item.kind) {
        case ItemKind::kFile:
          PlanFile(item, plan);
          break;
        case ItemKind::kContinuedFile:
          PlanContinuedFile(item, plan);
          break;
        case ItemKind::kFolderReplacement:
          PlanFolderReplacement(item, plan);
          break;
        case ItemKind::kMove:
          PlanMove(item, plan);
          break;
        case ItemKind::kTurnFolder:
          PlanTurnFolder(item, plan);
          break;
      }
    }
  }
  CheckFiledInTheTurnFolder(plan);
  if (!plan.gameFile.empty()) plan.gameFile.back().savesTurn = true;
  std::vector<CommitStep> steps;
  for (std::vector<CommitStep>* g : {&plan.files, &plan.newFolders, &plan.folders, &plan.moves,
                                     &plan.backup, &plan.gameFile, &plan.turnFolder}) {
    for (CommitStep& s : *g) steps.push_back(std::move(s));
  }
  CheckDistinct(steps);
  return steps;
}
