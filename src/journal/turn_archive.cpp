#include "journal/turn_archive.h"

#include <utility>
#include <vector>

#include "gamefile/atomic_write.h"
#include "gamefile/file_names.h"
#include "gamefile/game_file_read.h"
#include "journal/archive.h"

namespace {

struct Kept {
  std::string baseName;
  std::string turnKey;
  std::string journalFile;
  std::string text;
  bool set = false;
};

Kept kept;

}  // namespace

void KeepJournalForTheArchive(const std::string& baseName, const std::string& turnKey,
                              const std::string& journalFile, std::string text) {
  kept = Kept{baseName, turnKey, journalFile, std::move(text), !baseName.empty()};
}

void FileTurnInArchive() {
  if (!kept.set) return;
  const std::vector<StagedFile> staged = StagedFiles();
  std::vector<FolderFile> files;
  // In the order the commit puts them in place.
  for (const CommitPlace place :
       {CommitPlace::kReport, CommitPlace::kBackup, CommitPlace::kGameFile}) {
    for (const StagedFile& s : staged) {
      if (s.kind != StagedKind::kReplacement || s.place != place) continue;
      // The archive's NAME.OLD is the game file as it was read. Where the backup's bytes are
      // the same (a game file that torvel wrote, copied as it is), they are shared, not copied.
      const bool read = place == CommitPlace::kBackup && !TurnGameFile().name.empty();
      const bool asBackup = !read || *s.bytes == TurnGameFile().Read();
      files.emplace_back(BaseNameOf(s.name), asBackup ? s.bytes : Share(TurnGameFile().Read()));
    }
  }
  files.emplace_back(kept.journalFile, std::move(kept.text));
  StageTurnFolder(NewArchiveFolder(kept.baseName, kept.turnKey, {}), std::move(files));
  kept = Kept{};
}
