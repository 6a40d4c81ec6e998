/*
 * Puts together the German text for a failed file operation and ends the run with it.
 * FileErrorStop has FileErrorText build the sentence, which takes the part in brackets from
 * FileErrorCause, and hands the result to ErrorStop. Literals with umlauts go through _cp; plain
 * ASCII ones do without.
 */
#include "gamefile/file_errors.h"

#include <cerrno>
#include <cstring>

#include "state/cp437.h"
#include "state/run_end.h"

std::string FileErrorCause(int err) {
  switch (err) {
    case ENOSPC:
      return std::string("kein Platz mehr auf dem Datenträger"_cp);
    case EDQUOT:
      return std::string("das Speicherkontingent ist erschöpft"_cp);
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    case EROFS:
      return std::string("der Datenträger ist schreibgeschützt"_cp);
    case EIO:
      return std::string("Ein-/Ausgabefehler des Datenträgers"_cp);
    case ENOENT:
      return "Datei oder Verzeichnis nicht vorhanden";
    case EFBIG:
      return std::string("größer, als eine Datei hier sein darf"_cp);
    case EISDIR:
      return std::string("ein Verzeichnis trägt diesen Namen"_cp);
    case EXDEV:
      return std::string("sie liegt auf einem anderen Datenträger als der Ordner des Zuges"_cp);
    default:
      return std::strerror(err);
  }
}

void FileErrorStop(std::string_view name, std::string_view failedAction, int err,
                   std::string_view consequence) {
  ErrorStop(FileErrorText(name, failedAction, err, consequence));
}

std::string FileErrorText(std::string_view name, std::string_view failedAction, int err,
                          std::string_view consequence) {
  // BSP.DAT, "kann nicht gelesen werden" and EACCES give " Fehler: Die Datei BSP.DAT kann nicht
  // gelesen werden (keine Berechtigung)."; consequence follows without a gap, so it must bring its
  // own leading space.
  std::string text(" Fehler: Die Datei ");
  text += name;
  text += ' ';
  text += failedAction;
  text += " (";
  text += FileErrorCause(err);
  text += ").";
  text += consequence;
  return text;
}
