#include "gamefile/backup.h"

#include "console/console.h"
#include "gamefile/atomic_write.h"
#include "gamefile/text_reader.h"

std::string LineCopyOf(std::string_view content) {
  TextCursor source;
  source.content = content;
  std::string copy;
  copy.reserve(content.size() + content.size() / 8);  // room for line ends that grow to CR LF
  do {
    copy += NextTextField(source);
    copy += "\r\n";
  } while (!AtEndOfText(source));
  return copy;
}

void BackupGameFile(const GameFileBytes& gameFile) {
  // The copy waits in memory: it replaces NAME.OLD only together with the new NAME.DAT, so a
  // run that ends early keeps the backup of the previous turn.
  const std::string baseName = gameFile.name.substr(0, gameFile.name.size() - 4);
  StageReplacement(baseName + ".OLD", gameFile.lineCopy, CommitPlace::kBackup);
  // NAME.OLD is written only when the turn is saved, and the message says so.
  WriteLine();
  Write(" Die Partiedaten werden beim Speichern nach ");
  Write(baseName);
  WriteLine(".OLD gesichert.");
  WriteLine();
}
