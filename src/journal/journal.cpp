// This run's journal: the answers as they are settled, written when the program waits for a key
// and at its close, filed in the archive with the turn.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/input_source.h"
#include "console/terminal.h"
#include "gamefile/atomic_write.h"
#include "gamefile/file_names.h"
#include "journal/archive.h"
#include "journal/journal_lines.h"
#include "journal/journal_messages.h"
#include "journal/journal_record.h"
#include "journal/journal_run.h"
#include "journal/journal_start.h"
#include "journal/prepared_answers.h"
#include "journal/turn_archive.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

Journal journal;

std::string JournalName() {
  return journal.baseName + ".PRO";
}

void LineError(int line, const std::string& problem) {
  JournalLineError(JournalName(), line, problem);
}

void AddComments(const std::vector<std::string>& comments) {
  for (const std::string& comment : comments) {
    journal.lines.push_back(comment);
    journal.tags.push_back({AnswerKind::kDeadline, 0, true});
  }
}

void Settle(const Answer& answer, const std::string& value, bool same) {
  DropKeys();
  if (!journal.preparedComment.empty()) {
    journal.lines.push_back(std::move(journal.preparedComment));
    journal.tags.push_back({answer.kind, answer.player, true, true});
    journal.preparedComment.clear();
  }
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

namespace {

// Drops the answers of a pass that the game master answered with "n", from the end back to the
// first answer that `first` names; `inPass` says which answers belong to the pass. The game
// master's comments among them stay, before what is typed again; the comment of a prepared
// answer goes with it.
template <typename InPass, typename First>
void DropPass(InPass inPass, First first) {
  std::vector<std::string> comments;
  while (!journal.tags.empty()) {
    const LineTag tag = journal.tags.back();
    if (tag.comment && !tag.prepared) {
      comments.push_back(std::move(journal.lines.back()));
    } else if (!inPass(tag)) {
      break;
    }
    journal.lines.pop_back();
    journal.tags.pop_back();
    if (!tag.comment && first(tag)) break;
  }
  while (!journal.tags.empty() && journal.tags.back().prepared) {  // the first answer's
    journal.lines.pop_back();
    journal.tags.pop_back();
  }
  std::reverse(comments.begin(), comments.end());
  AddComments(comments);
  journal.dirty = true;
}

}  // namespace

void DropPlayerPass(int player) {
  DropPass(
      [player](const LineTag& tag) {
        return tag.player == player &&
               (tag.kind == AnswerKind::kOrder || tag.kind == AnswerKind::kOrdersArrived);
      },
      [](const LineTag& tag) { return tag.kind == AnswerKind::kOrdersArrived; });
}

void DropCentrePass() {
  DropPass([](const LineTag& tag) { return tag.kind == AnswerKind::kCentres; },
           [](const LineTag&) { return false; });
}

namespace {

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

// The journal follows the screen: it is written when the program is about to wait for a key
// and none is waiting. At a terminal a confirmed screen is also synced, so that a power failure
// loses at most the player being typed; a key script holds its answers itself.
void WriteJournalAtWait() {
  if (!journal.begun || journal.replaying || !journal.dirty) return;
  WriteJournal(journal.durableWanted && InputIsTerminal());
}

void InitializeJournal() {
  journal = Journal{};
  KeepJournalForTheArchive({}, {}, {}, {});
  DropKeys();
  SetInputSource(&JournalInput());
  UsePreparedAnswers(nullptr);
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
  journal.replaying = true;  // the waits for Enter pass, as the keys of a replay would pass them
  if (journal.recorded.answers.empty() && !journal.recorded.finished) EndReplay();
}

void FileReplacedJournal(std::string bytes, std::string mark, std::string turnKey) {
  journal.oldBytes = std::move(bytes);
  journal.oldMark = std::move(mark);
  journal.oldKey = std::move(turnKey);
}

bool ReplayTakesEveryAnswer() {
  return journal.replaying && journal.recorded.finished;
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
}

void CloseJournal() {
  if (journal.replaying) FinishReplay();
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
