#pragma once
// Answers prepared before the dialogue asks for them, from somewhere else than a replayed journal
// (order forms read from the players' mails): a source of them plugs in here, and the dialogues
// stay as they are. Every question of journal.h that a replay does not answer is offered to the
// source first. The answer it gives is typed into the dialogue's field as if typed by the game
// master, checked and shown as his keys are, and recorded like a typed answer, after the comment
// line it names (where it came from). When its keys do not finish the field, the keyboard goes on
// where they end; so does it with every question the source does not answer (the source leaves
// " Alles okay ?" to the game master, say). When a screen is answered with "n" its answers and
// their comment lines are dropped, and the screen is asked again.

#include <string>

#include "journal/journal_lines.h"

// A question as a source of prepared answers is asked it.
struct Question {
  AnswerKind kind = AnswerKind::kDeadline;
  int player = 0;   // the orders' questions
  int country = 0;  // an order, a centre count
};

struct PreparedAnswer {
  // As the journal writes it: "j" or "n", an order "+200" or "-50", a centre count, the deadline
  // as code page 437 text (without quotes).
  std::string value;
  // The journal's comment line before the answer ("# ..."); empty for none.
  std::string comment;
};

class PreparedAnswers {
 public:
  // The answer to the question, if the source holds one. The question is asked each time the
  // dialogue asks it: a source gives each of its answers once, so that a screen asked again
  // after "n" is typed at the keyboard.
  virtual bool Take(const Question& question, PreparedAnswer& answer) = 0;

 protected:
  ~PreparedAnswers() = default;
};

// The source from now on; nullptr: none.
void UsePreparedAnswers(PreparedAnswers* source);
