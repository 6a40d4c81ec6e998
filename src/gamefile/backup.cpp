#include "gamefile/backup.h"

#include "console/console.h"
#include "gamefile/atomic_write.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file_encoding.h"
#include "gamefile/text_reader.h"

std::string LineCopyOf(const std::string& content) {
  TextFileIn source;
  source.content = content;
  std::string copy;
  copy.reserve(content.size() + content.size() / 8);  // room for line ends that grow to CR LF
  do {
    copy += NextTextField(source);
    copy += "\r\n";
  } while (!AtEndOfText(source));
  return copy;
}

void BackupGameFile(const std::string& baseName) {
  // The copy waits in memory: it replaces NAME.OLD only together with the new NAME.DAT, so a
  // run that ends early keeps the backup of the previous turn.
  TextFileIn source;
  OpenGameFile(source, baseName);
  TextFileOut copy;
  CreateForWriting(copy, baseName + ".OLD");
  copy.place = CommitPlace::kBackup;
  WriteText(copy, LineCopyOf(source.content));
  CloseFile(copy);
  CloseFile(source);
  // NAME.OLD is written only when the turn is saved, and the message says so.
  WriteLine();
  Write(" Die Partiedaten werden beim Speichern nach ");
  Write(baseName);
  WriteLine(".OLD gesichert.");
  WriteLine();
}
