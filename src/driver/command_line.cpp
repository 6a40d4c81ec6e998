/*
 * Sorts the arguments from the narrowest reading to the widest: run options first, then the
 * requests that match with their exact number of arguments, and last the usage errors for what is
 * left. The run options are not carried out here; they are handed on as two switches to the
 * journal and the replies, and the caller starts the run. Answers that were asked for go to
 * standard output through PrintAnswer, which checks that they arrived, while usage errors go to
 * standard error without such a check.
 */
#include "driver/command_line.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/game_file_commands.h"
#include "driver/installed_files.h"
#include "gamefile/file_errors.h"
#include "journal/journal_run.h"
#include "mail_in/replies_run.h"
#include "state/cp437.h"
#include "state/program_texts.h"

namespace {

// UTF-8: these texts go to the shell, not to the program's window.
constexpr std::string_view kUsage =
    "Aufruf: torvel [--protokoll] [--antworten]\n"
    "        torvel --neu NAME | --pruefen NAME | --eingang NAME\n"
    "        torvel --formulare NAME | --web NAME | --help | --version\n"
    "\n"
    "torvel wertet einen Zug einer Diplomacy-Partie mit Börse aus. Im Verzeichnis\n"
    "der Partie gestartet, fragt es nach der Spieldatei (NAME.DAT, ohne \".DAT\"\n"
    "eingeben) und dem nächsten Abgabetermin und nimmt die Züge der Spieler über\n"
    "die Tastatur entgegen. Es schreibt NAME.AUS, NAME.TAB, NAME.HTM und die neue\n"
    "NAME.DAT (die alte als NAME.OLD).\n"
    "Die Tasten können auch aus einer Datei kommen: torvel < tasten.txt\n"
    "Jede Antwort steht im Protokoll NAME.PRO. Am Terminal bietet torvel an, eine\n"
    "begonnene Auswertung fortzusetzen oder eine fertige mit geänderten Antworten\n"
    "zu wiederholen. Tasten aus einer Datei bekommen dieses Angebot nie: torvel legt\n"
    "das Protokoll im Archiv NAME.ARCHIV/ ab und beginnt die Auswertung neu.\n"
    "Jeder gespeicherte Zug liegt mit allen seinen Dateien im Archiv NAME.ARCHIV/.\n"
    "\n"
    "Die Antworten der Spieler auf ihre Zugformulare legt der Spielleiter in den\n"
    "Ordner NAME.EIN/, so wie sein Mailprogramm sie hergibt: jede Mail mit\n"
    "\"Speichern unter\" als .eml-Datei, viele Mails als mbox-Export (auch als Ordner\n"
    "X.mbox/) oder den Text eines Formulars in eine Textdatei kopiert. Am Terminal\n"
    "liest torvel den Ordner nach dem Kopf der Partie und listet jeden Spieler: Zug\n"
    "übernommen, abgelehnt (mit den Gründen), leeres Formular oder keine Antwort.\n"
    "Ein übernommener Zug steht in den Feldern des Spielers, als wäre er getippt;\n"
    "mit j bestätigt, mit n neu getippt. Mit dem Zug wandern die gelesenen Dateien\n"
    "ins Archiv (NAME.ARCHIV/.../EIN/).\n"
    "\n"
    "  --protokoll     nimmt die Antworten aus NAME.PRO ohne Frage, auch mit\n"
    "                  Tasten aus einer Datei, die dann dort weitergehen, wo das\n"
    "                  Protokoll endet. Ohne passendes Protokoll bricht torvel ab,\n"
    "                  ehe es etwas schreibt.\n"
    "  --antworten     liest NAME.EIN/ auch mit Tasten aus einer Datei; dort folgt\n"
    "                  der Liste der Antworten ein Return, dann je übernommenem Zug\n"
    "                  nur das j der Bestätigung. Zusammen mit --protokoll in\n"
    "                  beliebiger Folge.\n"
    "  --eingang NAME  zeigt, was ein Lauf jetzt aus NAME.EIN/ übernähme, mit den\n"
    "                  Gründen jeder Ablehnung, und ändert nichts\n"
    "  --neu NAME      legt eine neue Partie NAME.DAT an (Name, Spielleiter, Jahre,\n"
    "                  Spieler; Länder wie in der Beispielpartie), dazu die ersten\n"
    "                  Zugformulare in NAME.POST/ und den Webordner NAME.WEB/\n"
    "  --pruefen NAME  prüft NAME.DAT, nennt jeden Fehler und ändert nichts\n"
    "  --formulare NAME\n"
    "                  schreibt jedem Spieler sein Zugformular für den Stand von\n"
    "                  NAME.DAT in den Ordner NAME.POST/ (ohne Abgabetermin) und\n"
    "                  legt dabei den Schlüssel NAME.KEY an, wenn er fehlt. Sobald\n"
    "                  NAME.POST/ da ist, schreibt jeder gespeicherte Zug die\n"
    "                  Formulare des nächsten Zuges und den Bericht Auswertung.txt\n"
    "                  dorthin; mit NAME.ADR (Adressen der Spieler und eine Zeile\n"
    "                  \"Von: Name <adresse>\") auch je Spieler eine fertige Mail\n"
    "                  NN-Name.eml zum Verschicken. torvel verschickt nichts.\n"
    "  --web NAME      macht den Ordner NAME.WEB/ für den Webserver aus dem Archiv:\n"
    "                  index.html mit dem Verlauf der Partie und die Seite jedes\n"
    "                  Zuges. Danach schreibt jeder gespeicherte Zug dort, was sich\n"
    "                  ändert.\n"
    "  --help          zeigt diesen Text\n"
    "  --version       zeigt die Version\n"
    "\n"
    "Ende: 0 fertig, 1 Fehler (nichts gespeichert), 2 Eingabe zu Ende,\n"
    "3 gespeichert, aber das Verzeichnis nicht gesichert oder noch nicht jede Datei\n"
    "an Ort und Stelle (das holt der nächste Lauf von torvel nach), 64 falscher\n"
    "Aufruf.\n";

// An argument as it may be shown: a control character in it could steer the terminal.
std::string Shown(std::string_view arg) {
  std::string shown;
  for (const char c : arg) {
    // The cast matters where char is signed: the byte 0xE2 that opens a typographic quote in UTF-8
    // would be -30, fall below 32 and turn into a question mark. As 226 it passes unchanged.
    const auto b = static_cast<unsigned char>(c);
    shown.push_back(b < 32 || b == 127 ? '?' : c);
  }
  return shown;
}

void Print(std::FILE* to, std::string_view text) {
  // The length is passed along because a string_view need not end in a zero byte. The result is
  // dropped here; PrintAnswer finds a failed write in the stream's state.
  std::fwrite(text.data(), 1, text.size(), to);
}

// The text asked for, or a word on standard error why it could not be written (a full disk, a
// closed pipe): a script must not take exit 1 for a text that arrived.
int PrintAnswer(std::string_view text) {
  Print(stdout, text);
  // Output to a file or pipe is buffered, so a full disk may show only at the flush; ferror also
  // catches a write that failed earlier, while the text was going out.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  // Kept before the message is built, since the string work and the calls after it may change
  // errno.
  const int err = errno;
  std::string message = "torvel: Die Ausgabe kann nicht geschrieben werden (";
  // The cause comes in code page 437, the literals around it are UTF-8, so only the cause is
  // converted.
  message += cp437::ToUtf8(FileErrorCause(err));
  message += ").\n";
  Print(stderr, message);
  return 1;
}

// The usage text with the place of the installed companions.
std::string UsageText() {
  return std::string(kUsage) + InstalledFilesText();
}

int UsageError(const std::string& why) {
  Print(stderr, "torvel: " + why);
  Print(stderr, UsageText());
  return kExitUsage;
}

// The options of an evaluation run, which may stand together in any order.
bool IsRunOption(std::string_view arg) {
  return arg == "--protokoll" || arg == "--antworten";
}

// Takes the run's options; false when one is repeated or another argument stands among them.
bool RunOptions(int argc, char** argv) {
  bool replay = false;
  bool replies = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Any argument but --protokoll binds to the replies flag, even a foreign one; the next line
    // turns that one away before the flag is set. With --antworten --protokoll --antworten the
    // third argument finds its flag already true and the whole line is refused.
    bool& seen = arg == "--protokoll" ? replay : replies;
    if (!IsRunOption(arg) || seen) return false;
    seen = true;
  }
  // Reached only when the whole line is good, so a refused line requests nothing. Both switches
  // are passed on, also when false.
  RequestReplay(replay);
  RequestReplies(replies);
  return true;
}

}  // namespace

int HandleCommandLine(int argc, char** argv) {
  // Also keeps argv[1] from being read when there is no argument.
  if (argc <= 1) return -1;
  const std::string_view arg = argv[1];
  // The first argument alone picks this branch, so --protokoll --help ends as too many arguments
  // and does not show the help.
  if (IsRunOption(arg)) {
    if (!RunOptions(argc, argv)) return UsageError("zu viele Argumente\n\n");
    return -1;
  }
  if (argc == 2 && arg == "--help") {
    return PrintAnswer(UsageText());
  }
  if (argc == 3 && IsGameFileCommand(arg)) return RunGameFileCommand(arg, argv[2]);
  if (argc == 2 && arg == "--version") {
    std::string version = "torvel ";
    version += programVersion;
    version += " (";
    version += productName;
    version += '/';
    version += platformTag;
    version += ", ";
    version += buildStamp;
    version += ")\n";
    return PrintAnswer(version);
  }
  if (arg == "--help" || arg == "--version" || (IsGameFileCommand(arg) && argc > 3)) {
    return UsageError("zu viele Argumente\n\n");
  }
  // Only a command without a name gets here: an argc of 3 has returned above and a larger one was
  // refused just before. The option can be echoed as it is, being one of the fixed spellings.
  if (IsGameFileCommand(arg)) {
    return UsageError("zu " + std::string(arg) + " fehlt der Name der Partie\n\n");
  }
  // Only the first argument is named, and it goes through Shown because it can hold any bytes. The
  // escapes are German quotation marks in UTF-8.
  return UsageError("unbekanntes Argument \xe2\x80\x9e" + Shown(arg) + "\xe2\x80\x9c\n\n");
}
