// The replay of a recorded journal: each recorded answer is typed into the dialogue that asks
// for it, as the keys that type its value, and the value the dialogue settles must be the
// recorded one.

#include <charconv>
#include <cstdint>
#include <string>

#include "journal/journal_messages.h"
#include "journal/journal_record.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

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

}  // namespace

void EndReplay() {
  journal.replaying = false;
  AddComments(journal.recorded.commentsAtEnd);
  journal.recorded.commentsAtEnd.clear();
  journal.dirty = true;  // this run's journal replaces the replayed one from now on
}

bool AskReplayed(const Answer& answer) {
  if (journal.next >= journal.recorded.answers.size()) {
    if (journal.recorded.finished) {
      LineError(journal.recorded.endLine, "Die Antwort auf " + Quoted(answer.label) + " fehlt");
    }
    EndReplay();
    return false;
  }
  const RecordedLine& line = journal.recorded.answers[journal.next];
  if (line.label != answer.label) {
    LineError(line.lineNumber, "Hier steht " + Quoted(line.text) +
                                   ", erwartet wird die Antwort auf " + Quoted(answer.label));
  }
  GiveKeys(KeysFor(answer, line),
           " Fehler in " + JournalName() + ", Zeile " + std::to_string(line.lineNumber) + ": " +
               Quoted(line.value) +
               std::string(" nimmt der Dialog so nicht an. Es wurde nichts gespeichert; alle "
                           "Dateien sind unverändert."_cp));
  journal.pending = true;
  return true;
}

void FinishReplay() {
  if (journal.next < journal.recorded.answers.size()) {
    const RecordedLine& line = journal.recorded.answers[journal.next];
    LineError(line.lineNumber, "Eine Antwort zu viel: " + Quoted(line.text));
  }
  EndReplay();
}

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

namespace {

// The keys of the answer in hand, ahead of the keyboard's; the waits for Enter pass during a
// replay, as its keys would pass them; and at every wait the journal is written.
class Input final : public InputSource {
 public:
  void Give(std::string keys, std::string runOutMessage) {
    keys_ = std::move(keys);
    pos_ = 0;
    runOut_ = std::move(runOutMessage);
  }
  void Drop() {
    keys_.clear();
    pos_ = 0;
    runOut_.clear();
  }

  int NextKey() override {
    if (pos_ < keys_.size()) return static_cast<unsigned char>(keys_[pos_++]);
    if (!runOut_.empty()) {
      std::string message;
      message.swap(runOut_);
      ErrorStop(std::move(message));
    }
    return kFromKeyboard;
  }
  bool PassesEnterWaits() override { return journal.replaying; }
  void BeforeWait() override { WriteJournalAtWait(); }

 private:
  std::string keys_;
  std::size_t pos_ = 0;
  std::string runOut_;
};

Input input;

}  // namespace

void GiveKeys(std::string keys, std::string runOutMessage) {
  input.Give(std::move(keys), std::move(runOutMessage));
}

void DropKeys() {
  input.Drop();
}

InputSource& JournalInput() {
  return input;
}
