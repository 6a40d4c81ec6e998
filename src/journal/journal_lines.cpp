/*
 * Turns answers into the text of a journal and takes such a text apart again, without touching a
 * file. An Answer gets its label from the names in the game state, AnswerLine joins label and
 * value, and JournalText puts the mark, the header and the end around the finished lines.
 * ParseJournal reverses this in one pass over the lines, carrying comments along until the answer
 * they belong to. Both directions share the same marks and label texts, so a changed wording also
 * stops older journals from being recognised.
 */
#include "journal/journal_lines.h"

#include <cstdint>

#include "state/cp437.h"
#include "state/game_state.h"

namespace {

// This label has no colon because AnswerLine adds it; the three header labels carry theirs, since
// JournalText puts the value straight behind them.
constexpr std::string_view kDeadlineLabel = "Abgabetermin";
constexpr std::string_view kGameLabel = "Partie: ";
constexpr std::string_view kTurnLabel = "Zug: ";
constexpr std::string_view kGameFileLabel = "Spieldatei: ";

// "Spieler 3 (Graf Zahl)": appended in place, as every order's label has two of them.
void AppendNamed(std::string& label, std::string_view what, int number, std::string_view name) {
  label += what;
  label += std::to_string(number);
  label += " (";
  cp437::AppendUtf8(label, name);
  label += ')';
}

// The label holds the pseudonym as the game state has it now, so the same player gets another
// label once the name changes.
std::string PlayerLabel(int p) {
  std::string label;
  label.reserve(96);  // room for the country's part of an order's label and the value
  AppendNamed(label, "Spieler ", p, PlayerAt(p).pseudonym);
  return label;
}

std::string CountryLabel(int c) {
  std::string label;
  AppendNamed(label, "Land ", c, CountryAt(c).name);
  return label;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The line without trailing blanks and tabs, which an editor may add or strip, and without the
// carriage returns that a second conversion to CR LF leaves before the line end.
std::string Trimmed(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.pop_back();
  }
  return line;
}

}  // namespace

Answer DeadlineAnswer() {
  return {AnswerKind::kDeadline, 0, 0, std::string(kDeadlineLabel)};
}
Answer OrdersArrivedAnswer(int p) {
  return {AnswerKind::kOrdersArrived, p, 0, PlayerLabel(p) + ": Zug liegt vor"};
}
Answer OrderAnswer(int p, int c) {
  // Starts from the player's label and extends it in place, giving "Spieler 1 (Graf Zahl), Land 1
  // (Österreich)".
  Answer answer{AnswerKind::kOrder, p, c, PlayerLabel(p)};
  AppendNamed(answer.label, ", Land ", c, CountryAt(c).name);
  return answer;
}
Answer ConfirmedAnswer(int p) {
  return {AnswerKind::kConfirmed, p, 0, PlayerLabel(p) + ": Alles okay"};
}
Answer CentresAnswer(int c) {
  return {AnswerKind::kCentres, 0, c, "Zentren von " + CountryLabel(c)};
}
Answer CentresConfirmedAnswer() {
  return {AnswerKind::kCentresConfirmed, 0, 0, "Zentren: Alle Angaben in Ordnung"};
}

std::string AnswerLine(const Answer& answer, const std::string& value) {
  std::string line;
  line.reserve(answer.label.size() + 2 + value.size());
  line += answer.label;
  line += ": ";
  line += value;
  return line;
}

std::string YesNoValue(bool yes) {
  return yes ? "j" : "n";
}

std::string OrderValue(int32_t order) {
  // std::to_string brings the minus itself, so the plus is added from zero upwards: 183 becomes
  // "+183", 0 becomes "+0" and -50 stays "-50".
  return (order < 0 ? "" : "+") + std::to_string(order);
}

std::string DeadlineValue(const std::string& deadline) {
  return "\"" + cp437::ToUtf8(deadline) + "\"";
}

JournalFile ParseJournal(const std::string& bytes) {
  JournalFile file;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A byte order mark that an editor put in front is no part of the first line.
  if (StartsWith(bytes, "\xef\xbb\xbf")) start = 3;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // A last line without a line end still counts as a line, while a line end at the very end of
    // the file adds no empty one.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // Header labels count only until the first line that is none of them; after that, a line
  // beginning with "Zug: " is read as an answer.
  bool header = true;
  std::vector<std::string> comments;  // since the last answer
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Counted from 1 and including comments and empty lines, so that a message names the line an
    // editor shows.
    const int number = static_cast<int>(i) + 1;
    std::string line = Trimmed(lines[i]);
    if (line.empty() || line[0] == '#') {
      // Comments met before or within the header are collected too and go to the first answer.
      comments.push_back(std::move(line));
      continue;
    }
    if (!file.recognised) {
      // The first line that is neither empty nor a comment decides; if it is not the mark, the
      // caller gets recognised = false and no answers.
      if (line != kJournalMark) return file;
      file.recognised = true;
      continue;
    }
    // Tested before the header labels and the end mark, so even a second end mark becomes a
    // malformed answer.
    if (file.finished) {
      // Whatever follows the end is an answer too many.
      file.answers.push_back({number, line, line, {}, true, std::move(comments)});
      // A vector that was moved from has no guaranteed content, so it is cleared before it
      // collects again.
      comments.clear();
      continue;
    }
    if (header && StartsWith(line, kGameLabel)) {
      file.game = line.substr(kGameLabel.size());
      continue;
    }
    if (header && StartsWith(line, kTurnLabel)) {
      file.turn = line.substr(kTurnLabel.size());
      // The key ends at the first blank: "0003-1 (Frühjahr 3)" gives "0003-1", and a value without
      // a blank is taken whole.
      file.turnKey = file.turn.substr(0, file.turn.find(' '));
      continue;
    }
    if (header && StartsWith(line, kGameFileLabel)) {
      file.gameFile = line.substr(kGameFileLabel.size());
      continue;
    }
    header = false;
    if (line == kJournalEnd) {
      file.finished = true;
      file.endLine = number;
      file.commentsAtEnd = std::move(comments);
      comments.clear();
      continue;
    }
    RecordedLine recorded{number, line, {}, {}, false, std::move(comments)};
    comments.clear();
    // The deadline is free text that may itself contain ": ", so it is matched by its label before
    // the general split at the last ": " could cut into it.
    const std::string deadlinePrefix = std::string(kDeadlineLabel) + ": ";
    if (StartsWith(line, deadlinePrefix)) {
      recorded.label = std::string(kDeadlineLabel);
      const std::string rest = line.substr(deadlinePrefix.size());
      // The deadline stands between quotes, so that blanks at its end survive any editor.
      if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        // Strips just the outer quotes, so quotes inside the deadline stay; the size of at least 2
        // keeps a lone quote from serving as both ends.
        recorded.value = rest.substr(1, rest.size() - 2);
      } else {
        recorded.malformed = true;
      }
    } else if (const auto colon = line.rfind(": "); colon != std::string::npos) {
      // Splitting at the last ": " keeps earlier ones in the label: "Spieler 1 (Graf Zahl): Zug
      // liegt vor: j" gives the value "j" and leaves the rest as label.
      recorded.label = line.substr(0, colon);
      recorded.value = line.substr(colon + 2);
    } else {
      recorded.label = line;
      recorded.malformed = true;
    }
    file.answers.push_back(std::move(recorded));
  }
  // Without an end mark the end is the line after the last one, so 12 lines give 13. Comments
  // still held go behind the end mark if there was one, otherwise behind the last answer.
  if (!file.finished) file.endLine = static_cast<int>(lines.size()) + 1;
  (file.finished ? file.commentsAfterEnd : file.commentsAtEnd) = std::move(comments);
  return file;
}

std::vector<std::string> JournalHeaderComments(const std::string& baseName) {
  // The base name is code page 437 text, while the journal is UTF-8.
  const std::string base = cp437::ToUtf8(baseName);
  // A replay drops recorded comments equal to one of these lines, because the new journal writes
  // them itself. If the wording changes, the lines of older journals no longer match and are
  // carried along as the game master's comments.
  return {"# Die Antworten einer Auswertung, eine je Zeile. Den Zug wiederholen: Antworten hier",
          "# \xc3\xa4ndern, " + base + ".OLD nach " + base + ".DAT kopieren, torvel starten und",
          "# die Frage nach diesem Protokoll mit j beantworten."};
}

std::string JournalText(const std::string& baseName, const std::string& gameName,
                        const std::string& turn, const std::string& gameFile,
                        const std::vector<std::string>& lines, bool finished,
                        const std::vector<std::string>& afterEnd) {
  // A starting estimate for the mark, header and end, to spare reallocations; a longer text still
  // grows past it.
  std::size_t size = 1024;
  for (const std::string& line : lines) size += line.size() + 2;
  for (const std::string& line : afterEnd) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  text += kJournalMark;
  text += "\r\n";
  for (const std::string& comment : JournalHeaderComments(baseName)) {
    text += comment;
    text += "\r\n";
  }
  // These three must stand before the first answer line, as ParseJournal stops looking for them
  // there.
  text += std::string(kGameLabel) + gameName + "\r\n";
  text += std::string(kTurnLabel) + turn + "\r\n";
  text += std::string(kGameFileLabel) + gameFile + "\r\n";
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  // Lines after the end are written only together with the end mark; in an unfinished journal they
  // would be read back as comments before the end.
  if (finished) {
    text += kJournalEnd;
    text += "\r\n";
    for (const std::string& line : afterEnd) {
      text += line;
      text += "\r\n";
    }
  }
  return text;
}
