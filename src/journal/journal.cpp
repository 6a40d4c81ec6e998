#include "journal/journal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/terminal.h"
#include "gamefile/atomic_write.h"
#include "gamefile/file_names.h"
#include "journal/archive.h"
#include "journal/journal_lines.h"
#include "journal/journal_messages.h"
#include "journal/journal_run.h"
#include "journal/journal_start.h"
#include "journal/turn_archive.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

// What a line of this run's journal is: an answer, and to whom, or a comment carried over from
// a replayed journal.
struct LineTag {
  AnswerKind kind;
  int player;
  bool comment = false;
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
  std::vector<std::string> afterEnd;  // a replayed journal's comments after its end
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

[[noreturn]] void LineError(int line, const std::string& problem) {
  JournalLineError(JournalName(), line, problem);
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

void AddComments(const std::vector<std::string>& comments) {
  for (const std::string& comment : comments) {
    journal.lines.push_back(comment);
    journal.tags.push_back({AnswerKind::kDeadline, 0, true});
  }
}

void EndReplay() {
  journal.replaying = false;
  PassEnterWaits(false);
  AddComments(journal.recorded.commentsAtEnd);
  journal.recorded.commentsAtEnd.clear();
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
    AddComments(line.commentsBefore);  // the game master's comments, where he wrote them
    ++journal.next;
  }
  journal.lines.push_back(AnswerLine(answer, value));
  journal.tags.push_back({answer.kind, answer.player});
  journal.dirty = true;
  if (journal.replaying && journal.next >= journal.recorded.answers.size() &&
      !journal.recorded.finished) {
    EndReplay();
  }
}

// The recorded value of the answer being replayed, if one is.
const std::string* Recorded() {
  return journal.pending ? &journal.recorded.answers[journal.next].value : nullptr;
}

// The recorded value is a number of at most ten digits with an optional sign (KeysFor saw to it).
bool SameNumber(const std::string* recorded, int64_t value) {
  if (recorded == nullptr) return true;
  const char* first = recorded->data();
  const char* last = first + recorded->size();
  if (first != last && *first == '+') ++first;
  int64_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  return error == std::errc() && end == last && number == value;
}

bool SameYesNo(const std::string* recorded, bool yes) {
  return recorded == nullptr || (*recorded == "j" || *recorded == "J") == yes;
}

// Drops the answers of a pass that the game master answered with "n", from the end back to the
// first answer that `first` names; `inPass` says which answers belong to the pass. Comments
// among them stay, before what is typed again.
template <typename InPass, typename First>
void DropPass(InPass inPass, First first) {
  std::vector<std::string> comments;
  while (!journal.tags.empty()) {
    const LineTag tag = journal.tags.back();
    if (tag.comment) {
      comments.push_back(std::move(journal.lines.back()));
    } else if (!inPass(tag)) {
      break;
    }
    journal.lines.pop_back();
    journal.tags.pop_back();
    if (!tag.comment && first(tag)) break;
  }
  std::reverse(comments.begin(), comments.end());
  AddComments(comments);
  journal.dirty = true;
}

// A player's pass: back to and with the answer whether orders arrived.
void DropPlayerPass(int player) {
  DropPass(
      [player](const LineTag& tag) {
        return tag.player == player &&
               (tag.kind == AnswerKind::kOrder || tag.kind == AnswerKind::kOrdersArrived);
      },
      [](const LineTag& tag) { return tag.kind == AnswerKind::kOrdersArrived; });
}

// The counts of a centre dialogue.
void DropCentrePass() {
  DropPass([](const LineTag& tag) { return tag.kind == AnswerKind::kCentres; },
           [](const LineTag&) { return false; });
}

std::string CurrentJournalText() {
  return JournalText(journal.baseName, journal.gameName, journal.turn, journal.gameFile,
                     journal.lines, journal.closed, journal.afterEnd);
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

// The game master's comments of a replayed journal, without those that every journal's header
// holds: this run's journal writes them itself.
void DropHeaderComments(JournalFile& recorded) {
  const std::vector<std::string> header = JournalHeaderComments(journal.baseName);
  const auto drop = [&header](std::vector<std::string>& comments) {
    std::erase_if(comments, [&header](const std::string& c) {
      return std::find(header.begin(), header.end(), c) != header.end();
    });
  };
  for (RecordedLine& line : recorded.answers) drop(line.commentsBefore);
  drop(recorded.commentsAtEnd);
  drop(recorded.commentsAfterEnd);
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
  KeepJournalForTheArchive({}, {}, {}, {});
  SetBeforeWaitHook(nullptr);
}

void StartJournal(const std::string& baseName, const std::string& gameFile) {
  journal = Journal{};
  journal.baseName = baseName;
  journal.gameFile = gameFile;
}

void ReplayJournal(const JournalFile& recorded) {
  journal.recorded = recorded;
  DropHeaderComments(journal.recorded);
  journal.afterEnd = journal.recorded.commentsAfterEnd;
  journal.replaying = true;
  // The waits for Enter between the answers pass as the keys of a replay would pass them.
  PassEnterWaits(true);
  if (journal.recorded.answers.empty() && !journal.recorded.finished) EndReplay();
}

void FileReplacedJournal(std::string bytes, std::string mark, std::string turnKey) {
  journal.oldBytes = std::move(bytes);
  journal.oldMark = std::move(mark);
  journal.oldKey = std::move(turnKey);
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
  KeepJournalForTheArchive(journal.baseName, journal.turnKey, BaseNameOf(JournalName()),
                           std::move(text));
}

void WriteJournalAtStop() {
  if (!journal.begun || journal.replaying || !journal.dirty) return;
  try {
    WriteJournal(false);
  } catch (const RunEnd&) {
    // The run ends with its own message; the journal keeps what it had.
  }
}
