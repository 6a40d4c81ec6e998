#pragma once
// The lines of the turn journal NAME.PRO. The file is UTF-8 text with CR LF line ends (read with
// LF alone too): a first line that marks it, a header that names the game, the turn and the game
// file it was recorded against, then one answer per line, each labelled by whom and what it
// answers, with the value as the last field, and a last line once every answer is given:
//
//   torvel-Protokoll 1
//   Partie: Testpartie Nord
//   Zug: 0003-1 (Frühjahr 3)
//   Spieldatei: 1142 Bytes, Prüfwert 5d7e0c3b9a2f4e61
//   Abgabetermin: "12.04.2003"
//   Spieler 1 (Graf Zahl): Zug liegt vor: j
//   Spieler 1 (Graf Zahl), Land 1 (Österreich): +183
//   Spieler 1 (Graf Zahl): Alles okay: j
//   Zentren von Land 1 (Österreich): 4
//   Zentren: Alle Angaben in Ordnung: j
//   Ende der Antworten
//
// Empty lines and lines that begin with "#" are comments. The game master's comments are kept
// where they stand when a journal is replayed: each belongs to the answer after it.

#include <string>
#include <vector>

inline constexpr const char* kJournalMark = "torvel-Protokoll 1";
inline constexpr const char* kJournalEnd = "Ende der Antworten";

enum class AnswerKind {
  kDeadline,
  kOrdersArrived,
  kOrder,
  kConfirmed,
  kCentres,
  kCentresConfirmed
};

// One answer the dialogue asks for: what it is and its label (UTF-8).
struct Answer {
  AnswerKind kind = AnswerKind::kDeadline;
  int player = 0;
  int country = 0;
  std::string label;
};

Answer DeadlineAnswer();
Answer OrdersArrivedAnswer(int p);
Answer OrderAnswer(int p, int c);
Answer ConfirmedAnswer(int p);
Answer CentresAnswer(int c);
Answer CentresConfirmedAnswer();

// The line of an answer: its label and the value as the journal writes it (UTF-8).
std::string AnswerLine(const Answer& answer, const std::string& value);

// The value texts of the answers.
std::string YesNoValue(bool yes);
std::string OrderValue(int32_t order);                   // always signed: "+200", "-50", "+0"
std::string DeadlineValue(const std::string& deadline);  // code page 437 text, quoted

// One answer line as the file holds it.
struct RecordedLine {
  int lineNumber = 0;
  std::string text;        // the whole line, UTF-8
  std::string label;       // before the value
  std::string value;       // the last field (the deadline: between its quotes), UTF-8
  bool malformed = false;  // a deadline without its quotes, a line without a value
  std::vector<std::string> commentsBefore;  // the comment lines between it and the answer before
};

// The parts of a journal file.
struct JournalFile {
  bool recognised = false;  // it begins with the journal's first line
  std::string game;         // the header's values, UTF-8
  std::string turn;         // "0003-1 (Frühjahr 3)"
  std::string turnKey;      // "0003-1"
  std::string gameFile;     // "1142 Bytes, Prüfwert ..."
  std::vector<RecordedLine> answers;
  bool finished = false;                   // the last line says every answer is given
  int endLine = 0;                         // the line after the last answer (or the end marker's)
  std::vector<std::string> commentsAtEnd;  // after the last answer, before the end marker
  std::vector<std::string> commentsAfterEnd;  // after the end marker
};

JournalFile ParseJournal(const std::string& bytes);

// The comment lines that every journal's header holds; baseName names the game's files in them.
std::vector<std::string> JournalHeaderComments(const std::string& baseName);

// The whole file: header and answer lines, with the end marker when finished and the lines that
// follow it.
std::string JournalText(const std::string& baseName, const std::string& gameName,
                        const std::string& turn, const std::string& gameFile,
                        const std::vector<std::string>& lines, bool finished,
                        const std::vector<std::string>& afterEnd = {});
