#include "journal/journal.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/primitives.h"
#include "console/terminal.h"
#include "gamefile/atomic_write.h"
#include "gamefile/file_names.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file_encoding.h"
#include "gamefile/game_file_lookup.h"
#include "journal/archive.h"
#include "journal/check_value.h"
#include "journal/journal_lines.h"
#include "journal/journal_run.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

// What a recorded line answers, beside its text.
struct LineTag {
  AnswerKind kind;
  int player;
};

struct Journal {
  std::string baseName;
  std::string gameFile;  // the check value of the game file of this run
  bool begun = false;
  bool closed = false;
  std::string gameName;
  std::string turn;
  std::string turnKey;
  // The answer lines (UTF-8) and what each answers, one tag a line; the texts stand apart so
  // that the journal's text is made from them as they are.
  std::vector<std::string> lines;
  std::vector<LineTag> tags;
  bool dirty = false;
  bool durableWanted = false;
  // A replay of a recorded journal.
  bool replaying = false;
  JournalFile recorded;
  std::size_t next = 0;
  bool pending = false;
  // The journal found at the selection that this run's replaces: filed in the archive first.
  std::string oldBytes;
  std::string oldMark;
  std::string oldKey;
};

Journal journal;

std::string JournalName() {
  return journal.baseName + ".PRO";
}

// A UTF-8 text of the journal as code page 437 for a message; what has no byte shows as "?".
std::string Shown(const std::string& utf8) {
  std::string shown;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = cp437::DecodeUtf8At(utf8, i);
    if (cp < 0) {
      ++i;
      shown.push_back('?');
      continue;
    }
    // The glyphs of the control bytes, which a label may hold, come back as those bytes.
    int byte = cp437::FromUnicode(static_cast<char32_t>(cp));
    for (int b = 1; b < 32 && byte < 0; ++b) {
      if (cp437::kUnicode[static_cast<std::size_t>(b)] == static_cast<char32_t>(cp)) byte = b;
    }
    shown.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return shown;
}

[[noreturn]] void LineError(int line, const std::string& problem) {
  ErrorStop(" Fehler in " + JournalName() + ", Zeile " + std::to_string(line) + ": " + problem +
            std::string(". Es wurde nichts gespeichert; alle Dateien sind unverändert."_cp));
}

// A text of the journal between quotes, for a message. A line of any length may stand in an
// edited journal; only its start is quoted, so that the message keeps to a few lines of the
// screen and the line's number stays in sight above it.
std::string Quoted(const std::string& utf8) {
  constexpr std::size_t kLongest = 72;
  std::string shown = Shown(utf8);
  if (shown.size() > kLongest) {
    shown.resize(kLongest);
    shown += "...";
  }
  return "\"" + shown + "\"";
}

bool IsNumber(const std::string& text, bool sign) {
  std::size_t i = 0;
  if (sign && i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size() || text.size() - i > 10) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

bool IsYesNo(const std::string& text) {
  return text == "j" || text == "J" || text == "n" || text == "N";
}

// The keys that type the recorded answer; a value that no key could type stops the run.
std::string KeysFor(const Answer& answer, const RecordedLine& line) {
  if (line.malformed)
    LineError(line.lineNumber, "Die Zeile " + Quoted(line.text) + " hat keinen Wert");
  const std::string what = " ist keine Antwort auf " + Quoted(answer.label);
  switch (answer.kind) {
    case AnswerKind::kDeadline: {
      std::string text;
      bool typeable = cp437::FromUtf8(line.value, text);
      for (const char c : text) typeable = typeable && static_cast<unsigned char>(c) >= 32;
      if (!typeable) {
        LineError(line.lineNumber,
                  "Der Abgabetermin " + Quoted(line.value) +
                      std::string(" enthält Zeichen, die sich nicht tippen lassen"_cp));
      }
      return text + "\r";
    }
    case AnswerKind::kOrdersArrived:
      if (!IsYesNo(line.value)) LineError(line.lineNumber, Quoted(line.value) + what);
      return line.value;
    case AnswerKind::kConfirmed:
    case AnswerKind::kCentresConfirmed:
      if (!IsYesNo(line.value)) LineError(line.lineNumber, Quoted(line.value) + what);
      if (line.value == "n" || line.value == "N") {
        LineError(line.lineNumber, Quoted(line.value) + what +
                                       std::string(": im Protokoll stehen nur bestätigte "
                                                   "Bildschirme"_cp));
      }
      return line.value;
    case AnswerKind::kOrder:
      if (!IsNumber(line.value, true)) LineError(line.lineNumber, Quoted(line.value) + what);
      return line.value + "\r";
    case AnswerKind::kCentres:
      if (!IsNumber(line.value, false)) LineError(line.lineNumber, Quoted(line.value) + what);
      return line.value + "\r";
  }
  return {};
}

void EndReplay() {
  journal.replaying = false;
  PassEnterWaits(false);
  journal.dirty = true;  // this run's journal replaces the replayed one from now on
}

// Called only during a replay: outside one the dialogues read their answers from the keys, and
// the answer's label is not built before it is settled.
void Ask(const Answer& answer) {
  if (journal.next >= journal.recorded.answers.size()) {
    if (journal.recorded.finished) {
      LineError(journal.recorded.endLine, "Die Antwort auf " + Quoted(answer.label) + " fehlt");
    }
    EndReplay();
    return;
  }
  const RecordedLine& line = journal.recorded.answers[journal.next];
  if (line.label != answer.label) {
    LineError(line.lineNumber, "Hier steht " + Quoted(line.text) +
                                   ", erwartet wird die Antwort auf " + Quoted(answer.label));
  }
  FeedKeys(KeysFor(answer, line),
           " Fehler in " + JournalName() + ", Zeile " + std::to_string(line.lineNumber) + ": " +
               Quoted(line.value) +
               std::string(" nimmt der Dialog so nicht an. Es wurde nichts gespeichert; alle "
                           "Dateien sind unverändert."_cp));
  journal.pending = true;
}

// The settled answer, recorded; during a replay it must be the recorded one.
void Settle(const Answer& answer, const std::string& value, bool same) {
  DisarmFedKeys();
  if (journal.pending) {
    journal.pending = false;
    const RecordedLine& line = journal.recorded.answers[journal.next];
    if (!same) {
      LineError(line.lineNumber, Quoted(line.value) +
                                     " nimmt der Dialog so nicht an, er macht "
                                     "daraus " +
                                     Quoted(value));
    }
    ++journal.next;
    if (journal.next >= journal.recorded.answers.size() && !journal.recorded.finished) EndReplay();
  }
  journal.lines.push_back(AnswerLine(answer, value));
  journal.tags.push_back({answer.kind, answer.player});
  journal.dirty = true;
}

// The recorded value of the answer being replayed, if one is.
const std::string* Recorded() {
  return journal.pending ? &journal.recorded.answers[journal.next].value : nullptr;
}

bool SameNumber(const std::string* recorded, int64_t value) {
  return recorded == nullptr || std::stoll(*recorded) == value;
}

bool SameYesNo(const std::string* recorded, bool yes) {
  return recorded == nullptr || (*recorded == "j" || *recorded == "J") == yes;
}

// Drops the lines of a player's pass that the game master answered with "n": back to and with
// the answer whether orders arrived.
void DropPlayerPass(int player) {
  while (!journal.tags.empty() && journal.tags.back().player == player) {
    const AnswerKind kind = journal.tags.back().kind;
    if (kind != AnswerKind::kOrder && kind != AnswerKind::kOrdersArrived) break;
    journal.lines.pop_back();
    journal.tags.pop_back();
    if (kind == AnswerKind::kOrdersArrived) break;
  }
  journal.dirty = true;
}

// Drops the counts of a centre dialogue answered with "n".
void DropCentrePass() {
  while (!journal.tags.empty() && journal.tags.back().kind == AnswerKind::kCentres) {
    journal.lines.pop_back();
    journal.tags.pop_back();
  }
  journal.dirty = true;
}

std::string CurrentJournalText() {
  return JournalText(journal.baseName, journal.gameName, journal.turn, journal.gameFile,
                     journal.lines, journal.closed);
}

void WriteJournalText(const std::string& text, bool durable) {
  ReplaceFileNow(JournalName(), text, durable);
  journal.dirty = false;
  if (durable) journal.durableWanted = false;
}

void WriteJournal(bool durable) {
  WriteJournalText(CurrentJournalText(), durable);
}

// The journal follows the screen: it is written when the program is about to wait for a key
// and none is waiting. At a terminal a confirmed screen is also synced, so that a power failure
// loses at most the player being typed; a key script holds its answers itself.
void WriteJournalAtWait() {
  if (!journal.begun || journal.replaying || !journal.dirty) return;
  WriteJournal(journal.durableWanted && InputIsTerminal());
}

bool IsTurnKey(const std::string& key) {
  const auto dash = key.find('-', 1);
  if (dash == std::string::npos) return false;
  return IsNumber(key.substr(0, dash), true) && IsNumber(key.substr(dash + 1), false);
}

// How far a recorded journal got, for the question that offers it: the last player whose
// screen was confirmed, and his pseudonym.
std::pair<int, std::string> LastConfirmed(const JournalFile& recorded) {
  std::pair<int, std::string> last{0, {}};
  for (const RecordedLine& line : recorded.answers) {
    const std::string suffix = "): Alles okay";
    const std::string prefix = "Spieler ";
    if (line.label.size() <= prefix.size() + suffix.size() || line.label.rfind(prefix, 0) != 0 ||
        line.label.compare(line.label.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    const auto open = line.label.find(" (", prefix.size());
    if (open == std::string::npos) continue;
    const std::string number = line.label.substr(prefix.size(), open - prefix.size());
    if (!IsNumber(number, false)) continue;
    last = {std::stoi(number),
            line.label.substr(open + 2, line.label.size() - suffix.size() - open - 2)};
  }
  return last;
}

void AskToReplay(const JournalFile& recorded) {
  std::string question = " " + JournalName() + ": ";
  if (recorded.finished) {
    question += "Auswertung mit diesen Antworten wiederholen?";
  } else if (const auto [player, pseudonym] = LastConfirmed(recorded); player == 0) {
    question += "begonnene Auswertung fortsetzen?";
  } else {
    // Cut as on the order screen, so that the question and its answer prompt fit one line.
    question += "Auswertung nach Spieler " + std::to_string(player) + " (" +
                Shown(pseudonym).substr(0, 14) + ") fortsetzen?";
  }
  Write(question);
}

}  // namespace

void AskDeadline() {
  if (journal.replaying) Ask(DeadlineAnswer());
}
void AnswerDeadline(const std::string& deadline) {
  std::string recorded;
  const std::string* value = Recorded();
  const bool same = value == nullptr || (cp437::FromUtf8(*value, recorded) && recorded == deadline);
  Settle(DeadlineAnswer(), DeadlineValue(deadline), same);
}

void AskOrdersArrived(int p) {
  if (journal.replaying) Ask(OrdersArrivedAnswer(p));
}
void AnswerOrdersArrived(int p, bool arrived) {
  Settle(OrdersArrivedAnswer(p), YesNoValue(arrived), SameYesNo(Recorded(), arrived));
}

void AskOrder(int p, int c) {
  if (journal.replaying) Ask(OrderAnswer(p, c));
}
void AnswerOrder(int p, int c, int32_t order) {
  Settle(OrderAnswer(p, c), OrderValue(order), SameNumber(Recorded(), order));
}

void AskPlayerConfirmed(int p) {
  if (journal.replaying) Ask(ConfirmedAnswer(p));
}
void AnswerPlayerConfirmed(int p, bool confirmed) {
  if (!confirmed) {
    DisarmFedKeys();
    DropPlayerPass(p);
    return;
  }
  Settle(ConfirmedAnswer(p), YesNoValue(true), SameYesNo(Recorded(), true));
  journal.durableWanted = true;
}

void AskCentres(int c) {
  if (journal.replaying) Ask(CentresAnswer(c));
}
void AnswerCentres(int c, int32_t centres) {
  Settle(CentresAnswer(c), std::to_string(centres), SameNumber(Recorded(), centres));
}

void AskCentresConfirmed() {
  if (journal.replaying) Ask(CentresConfirmedAnswer());
}
void AnswerCentresConfirmed(bool confirmed) {
  if (!confirmed) {
    DisarmFedKeys();
    DropCentrePass();
    return;
  }
  Settle(CentresConfirmedAnswer(), YesNoValue(true), SameYesNo(Recorded(), true));
  journal.durableWanted = true;
}

void InitializeJournal() {
  journal = Journal{};
  SetBeforeWaitHook(nullptr);
}

void OfferJournal(const std::string& baseName) {
  journal = Journal{};
  journal.baseName = baseName;
  // The game file as the journal sees it; the run reads the same bytes later or stops.
  TextFileIn gameFile;
  OpenGameFile(gameFile, baseName);
  journal.gameFile = CheckValueOf(gameFile.content);

  const std::string name = JournalName();
  struct stat st {};
  if (lstat(OsName(name).c_str(), &st) != 0) return;
  CheckReadable(name, OsName(name));
  TextFileIn file;
  OpenForReading(file, name);
  const JournalFile recorded = ParseJournal(file.content);
  journal.oldKey = IsTurnKey(recorded.turnKey) ? recorded.turnKey : std::string();
  if (!recorded.recognised || recorded.gameFile != journal.gameFile) {
    // Not for this game file. A finished journal lies in the archive with its turn already;
    // anything else would be lost when this run's journal replaces it.
    journal.oldBytes = file.content;
    if (!recorded.recognised || !recorded.finished) {
      journal.oldMark = "unfertig";
    } else if (journal.oldKey.empty() ||
               ArchivedJournal(baseName, journal.oldKey) != file.content) {
      journal.oldMark = "unbenutzt";
    }
    return;
  }
  AskToReplay(recorded);
  if (!AskYesNo()) {
    journal.oldBytes = file.content;
    journal.oldMark = "abgelehnt";
    return;
  }
  journal.recorded = recorded;
  journal.replaying = true;
  // The waits for Enter between the answers pass as the keys of a replay would pass them.
  PassEnterWaits(true);
  if (recorded.answers.empty() && !recorded.finished) EndReplay();
}

void BeginJournal() {
  journal.begun = true;
  journal.gameName = cp437::ToUtf8(game.gameName);
  journal.turn = TurnText();
  journal.turnKey = TurnKey();
  if (!journal.oldMark.empty()) {
    const std::string key = journal.oldKey.empty() ? journal.turnKey : journal.oldKey;
    PutFolderNow(NewArchiveFolder(journal.baseName, key, journal.oldMark),
                 {{BaseNameOf(JournalName()), journal.oldBytes}});
    journal.oldBytes.clear();
    journal.oldMark.clear();
  }
  if (!journal.replaying) journal.dirty = true;
  SetBeforeWaitHook(&WriteJournalAtWait);
}

void CloseJournal() {
  if (journal.replaying) {
    if (journal.next < journal.recorded.answers.size()) {
      const RecordedLine& line = journal.recorded.answers[journal.next];
      LineError(line.lineNumber, "Eine Antwort zu viel: " + Quoted(line.text));
    }
    EndReplay();
  }
  journal.closed = true;
  // Complete before the turn is saved; nothing is added to it afterwards, so the archive files
  // the same text.
  std::string text = CurrentJournalText();
  WriteJournalText(text, InputIsTerminal());
  std::vector<FolderFile> files;
  files.emplace_back(BaseNameOf(JournalName()), std::move(text));
  StageArchiveFolder(NewArchiveFolder(journal.baseName, journal.turnKey, {}), std::move(files));
}

void WriteJournalAtStop() {
  if (!journal.begun || journal.replaying || !journal.dirty) return;
  try {
    WriteJournal(false);
  } catch (const RunEnd&) {
    // The run ends with its own message; the journal keeps what it had.
  }
}
