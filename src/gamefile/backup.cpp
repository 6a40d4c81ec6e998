#include "gamefile/backup.h"

#include "console/console.h"
#include "gamefile/atomic_write.h"
#include "gamefile/text_reader.h"
#include "state/game_state.h"

namespace {

// True when the line copy of content is content itself: every line ends in CR LF, the last one
// too, none is longer than 255 characters and no Ctrl-Z ends the file early. A game file that
// torvel wrote always is; it is then copied whole instead of line by line.
bool CopiesAsItIs(std::string_view content) {
  if (content.empty() || content.find(kEndOfFileChar) != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t lf = content.find('\n', start);
    if (lf == std::string_view::npos || lf == start || content[lf - 1] != '\r') return false;
    const std::string_view line = content.substr(start, lf - 1 - start);
    if (line.size() > kMaxTextLength || line.find('\r') != std::string_view::npos) return false;
    start = lf + 1;
  }
  return true;
}

}  // namespace

std::string LineCopyOf(std::string_view content) {
  if (CopiesAsItIs(content)) return std::string(content);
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
