#pragma once
// Inside the journal: this run's journal as it is recorded (journal.cpp), the replay of a
// recorded one (replay.cpp) and the questions that take their answers from either
// (recorded_questions.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "console/input_source.h"
#include "journal/journal_lines.h"

// What a line of this run's journal is: an answer, and to whom, or a comment: one carried over
// from a replayed journal, or one that names where a prepared answer came from (it goes with
// its answer when a pass is dropped).
struct LineTag {
  AnswerKind kind;
  int player;
  bool comment = false;
  bool prepared = false;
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
  bool pending = false;  // the answer being asked is the recorded one at `next`
  // The comment line of the prepared answer being asked, recorded before it.
  std::string preparedComment;
  // The journal found at the selection that this run's replaces: filed in the archive first.
  std::string oldBytes;
  std::string oldMark;
  std::string oldKey;
};

extern Journal journal;

std::string JournalName();
[[noreturn]] void LineError(int line, const std::string& problem);

// Comment lines of the game master's, recorded where they stand.
void AddComments(const std::vector<std::string>& comments);
// The settled answer is recorded; during a replay it must be the recorded one (`same`).
void Settle(const Answer& answer, const std::string& value, bool same);
// "n" on a screen: its answers go, back to the first of the pass.
void DropPlayerPass(int player);
void DropCentrePass();
// At the wait for a key: the journal follows the screen.
void WriteJournalAtWait();

// The replay. Before the dialogue reads a recorded answer: its keys come first; false when the
// journal holds no more answers, and the keyboard answers from here on.
bool AskReplayed(const Answer& answer);
// After the last answer: a recorded answer left over stops the run.
void FinishReplay();
void EndReplay();
// The recorded value of the answer being replayed, if one is, and how it compares.
const std::string* Recorded();
bool SameNumber(const std::string* recorded, int64_t value);
bool SameYesNo(const std::string* recorded, bool yes);

// The keys of the answer in hand, which come before the keyboard's. With a run-out message, a
// dialogue that wants more keys than they hold stops the run with it; without, the keyboard
// goes on where they end.
void GiveKeys(std::string keys, std::string runOutMessage);
// The answer is settled: what is left of its keys is no answer to the next question.
void DropKeys();
// The journal's source of keys and of the wait (input_source.h).
InputSource& JournalInput();
