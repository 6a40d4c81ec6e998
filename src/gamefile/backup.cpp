#include "gamefile/backup.h"

#include "console/console.h"
#include "gamefile/file_ops.h"
#include "gamefile/text_reader.h"

void BackupGameFile(const std::string& baseName) {
  // NAME.DAT is read before NAME.OLD is touched: a game file that has gone since the game
  // selection ends the run with the previous backup still in place.
  TextFileIn source;
  OpenForReading(source, baseName + ".DAT");
  TextFileOut copy;
  CreateForWriting(copy, baseName + ".OLD");
  do {
    WriteTextLine(copy, ReadTextField(source));
  } while (!AtEndOfText(source));
  CloseFile(copy);
  CloseFile(source);
  WriteLine();
  Write(" Die Partiedaten wurden von ");
  Write(baseName);
  Write(".DAT");
  Write(" nach ");
  Write(baseName);
  WriteLine(".OLD kopiert.");
  WriteLine();
}
