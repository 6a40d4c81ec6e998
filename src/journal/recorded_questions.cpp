#include <cstdint>
#include <string>

#include "console/centre_count_entry.h"
#include "console/console.h"
#include "console/order_line_editor.h"
#include "console/primitives.h"
#include "journal/journal.h"
#include "journal/journal_lines.h"
#include "journal/journal_record.h"
#include "journal/prepared_answers.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

PreparedAnswers* prepared = nullptr;

// The question as the journal labels its answer.
Answer Labelled(const Question& question) {
  switch (question.kind) {
    case AnswerKind::kDeadline:
      return DeadlineAnswer();
    case AnswerKind::kOrdersArrived:
      return OrdersArrivedAnswer(question.player);
    case AnswerKind::kOrder:
      return OrderAnswer(question.player, question.country);
    case AnswerKind::kConfirmed:
      return ConfirmedAnswer(question.player);
    case AnswerKind::kCentres:
      return CentresAnswer(question.country);
    case AnswerKind::kCentresConfirmed:
      return CentresConfirmedAnswer();
  }
  return {};
}

// A line or a number is typed with Enter after it, a yes or no is its key alone.
std::string KeysOf(const Question& question, const std::string& value) {
  switch (question.kind) {
    case AnswerKind::kDeadline:
    case AnswerKind::kOrder:
    case AnswerKind::kCentres:
      return value + "\r";
    case AnswerKind::kOrdersArrived:
    case AnswerKind::kConfirmed:
    case AnswerKind::kCentresConfirmed:
      break;
  }
  return value;
}

// One line that the journal reads as a comment.
std::string CommentLine(std::string comment) {
  if (const auto end = comment.find_first_of("\r\n"); end != std::string::npos) comment.resize(end);
  if (comment.empty() || comment[0] == '#') return comment;
  return "# " + comment;
}

// Before the dialogue reads its answer: the keys of a recorded answer, or of a prepared one, go
// in ahead of the keyboard's.
void Ask(const Question& question) {
  if (journal.replaying && AskReplayed(Labelled(question))) return;
  PreparedAnswer answer;
  if (prepared == nullptr || !prepared->Take(question, answer)) return;
  GiveKeys(KeysOf(question, answer.value), {});
  journal.preparedComment = CommentLine(std::move(answer.comment));
}

// "n" on a screen: none of the answer's keys or its comment is left for the screen asked again.
void Declined() {
  DropKeys();
  journal.preparedComment.clear();
}

}  // namespace

void UsePreparedAnswers(PreparedAnswers* source) {
  prepared = source;
}

Text AskDeadline() {
  Ask({AnswerKind::kDeadline});
  SetInputColours();
  Text deadline = ReadLine();
  SetNormalColours();
  if (deadline.size() > kMaxTextLength) deadline.resize(kMaxTextLength);
  std::string recorded;
  const std::string* value = Recorded();
  const bool same = value == nullptr || (cp437::FromUtf8(*value, recorded) && recorded == deadline);
  Settle(DeadlineAnswer(), DeadlineValue(deadline), same);
  return deadline;
}

bool AskOrdersArrived(int p) {
  Ask({AnswerKind::kOrdersArrived, p});
  const bool arrived = AskYesNo();
  Settle(OrdersArrivedAnswer(p), YesNoValue(arrived), SameYesNo(Recorded(), arrived));
  return arrived;
}

int32_t AskOrder(int p, int c, int32_t lowerBound, int32_t upperBound) {
  Ask({AnswerKind::kOrder, p, c});
  int32_t order = 0;
  EditOrderLine(order, lowerBound, upperBound);
  Settle(OrderAnswer(p, c), OrderValue(order), SameNumber(Recorded(), order));
  return order;
}

bool AskPlayerConfirmed(int p) {
  Ask({AnswerKind::kConfirmed, p});
  if (!AskYesNo()) {
    Declined();
    DropPlayerPass(p);
    return false;
  }
  Settle(ConfirmedAnswer(p), YesNoValue(true), SameYesNo(Recorded(), true));
  journal.durableWanted = true;
  return true;
}

int32_t AskCentres(int c) {
  Ask({AnswerKind::kCentres, 0, c});
  int32_t centres = 0;
  EnterCentreCount(centres);
  Settle(CentresAnswer(c), std::to_string(centres), SameNumber(Recorded(), centres));
  return centres;
}

bool AskCentresConfirmed() {
  Ask({AnswerKind::kCentresConfirmed});
  if (!AskYesNo()) {
    Declined();
    DropCentrePass();
    return false;
  }
  Settle(CentresConfirmedAnswer(), YesNoValue(true), SameYesNo(Recorded(), true));
  journal.durableWanted = true;
  return true;
}
