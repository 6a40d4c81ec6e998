/*
 * Builds the German report lines from what was found in the replies folder. Text from outside
 * passes through CodePoints, which puts "?" for what cannot be shown, and Shown, which can also
 * shorten it. Lines then wraps each entry by code points and encodes it back to UTF-8. RepliesText
 * and UncheckedRepliesText each fill a Lines of their own and empty it with Take at the end.
 * ScreenText stands apart: it turns finished UTF-8 into console bytes.
 */
#include "mail_in/replies_text.h"

#include "state/cp437.h"

namespace {

constexpr std::size_t kShownLine = 40;
// What a mail or the folder brings (a name, a sender, a subject) is shown up to this length.
constexpr std::size_t kShownField = 120;
constexpr std::string_view kIndent = "    ";

// Expects a code point that is not negative, which CodePoints ensures by putting "?" for failed
// decoding. For example ü (0xFC) takes the two-byte branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x3C
// gives 0xBC.
void AppendCodePoint(std::string& out, long cp) {
  const auto c = static_cast<unsigned long>(cp);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Control characters and those that turn the direction of a terminal's text would act on the
// terminal instead of showing; bytes that are not UTF-8 cannot be shown.
bool IsShowable(long cp) {
  // Tab and line feed fall under this too, so a text from a mail cannot break an entry into lines
  // of its own.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
  if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) return false;
  // The Unicode line and paragraph separators would break a line just as a line feed does.
  return cp != 0x2028 && cp != 0x2029;
}

std::vector<long> CodePoints(std::string_view text) {
  std::vector<long> points;
  std::size_t i = 0;
  while (i < text.size()) {
    const long cp = cp437::DecodeUtf8At(text, i);
    if (cp < 0) {
      // Stepping one byte after a failure keeps the loop moving and lets decoding start again at
      // the next byte, so one bad byte does not swallow the text behind it.
      ++i;
      points.push_back('?');
    } else {
      points.push_back(IsShowable(cp) ? cp : '?');
    }
  }
  return points;
}

// The limit counts code points, not bytes, and 0 means no limit. The dots are part of the limit:
// with most = 120 a text of 130 becomes 117 code points and "...". A limit other than 0 must be at
// least 3, or the subtraction wraps around.
std::string Shown(std::string_view text, std::size_t most = 0) {
  std::vector<long> points = CodePoints(text);
  std::string out;
  if (most > 0 && points.size() > most) {
    points.resize(most - 3);
    points.insert(points.end(), {'.', '.', '.'});
  }
  for (const long cp : points) AppendCodePoint(out, cp);
  return out;
}

// "\"cora.eml\", Nachricht 3, weitergeleitet, von Cora <cora@example.org>"
std::string SourceText(const ReplySource& source, bool withSubject) {
  std::string text = "\"" + Shown(source.file, kShownField) + "\"";
  if (source.place > 0) text += ", Nachricht " + std::to_string(source.place);
  if (source.forwarded) text += ", weitergeleitet";
  if (!source.facts.sender.empty()) text += ", von " + Shown(source.facts.sender, kShownField);
  if (withSubject && !source.facts.subject.empty()) {
    text += ", Betreff \"" + Shown(source.facts.subject, kShownField) + "\"";
  }
  return text;
}

std::string PlayerText(int p) {
  // The pseudonym is kept in code page 437, while all lines here are UTF-8 until ScreenText.
  return " Spieler " + std::to_string(p) + " (" + cp437::ToUtf8(PlayerAt(p).pseudonym) + "): ";
}

std::string ProblemText(const FormProblem& problem) {
  if (problem.line == 0) return Shown(problem.reason);
  std::string text = "Zeile " + std::to_string(problem.line);
  if (!problem.text.empty()) text += " \"" + Shown(problem.text, kShownLine) + "\"";
  return text + ": " + Shown(problem.reason);
}

class Lines {
 public:
  // One entry, wrapped at blanks into lines of kReplyTextWidth columns, the rest indented.
  void Add(std::string_view text, std::string_view indent = kIndent) {
    // Wrapping works on code points so that an umlaut counts as one column and a cut cannot fall
    // inside a UTF-8 sequence. Text that Shown has already treated passes through unchanged.
    const std::vector<long> points = CodePoints(text);
    const std::vector<long> prefix = CodePoints(indent);
    std::size_t start = 0;
    bool first = true;
    while (true) {
      // The first line has all 78 columns; later ones have 74 with the usual indent and 72 with
      // the six blanks used for reasons. The indent must stay shorter than the width, otherwise no
      // room is left and the loop cannot advance.
      const std::size_t room = kReplyTextWidth - (first ? 0 : prefix.size());
      std::vector<long> line = first ? std::vector<long>() : prefix;
      if (points.size() - start <= room) {
        line.insert(line.end(), points.begin() + static_cast<long>(start), points.end());
        Push(line);
        return;
      }
      // The search begins one past the last column that fits, so a word ending exactly at the edge
      // stays whole. The index is valid because more than `room` code points are left.
      std::size_t cut = start + room;
      while (cut > start + 1 && points[cut] != ' ') --cut;
      // Without a usable blank the text is cut hard at the edge: a first line of 100 letters gives
      // 78 and then 22. This also guarantees progress.
      if (cut <= start + 1) cut = start + room;
      line.insert(line.end(), points.begin() + static_cast<long>(start),
                  points.begin() + static_cast<long>(cut));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      Push(line);
      start = cut;
      while (start < points.size() && points[start] == ' ') ++start;
      first = false;
    }
  }

  // Moves the lines out, so it comes last, after every Add.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  void Push(const std::vector<long>& points) {
    std::string line;
    for (const long cp : points) AppendCodePoint(line, cp);
    lines_.push_back(std::move(line));
  }

  std::vector<std::string> lines_;
};

// Players without a filled form need one entry and return at once; taken and refused ones go on to
// the other replies and the reasons. With mostReasons 0 every reason is listed.
void AddPlayer(Lines& lines, int p, const PlayerReply& reply, std::size_t mostReasons) {
  const std::string who = PlayerText(p);
  switch (reply.kind) {
    case ReplyKind::kNoReply:
      lines.Add(who + "keine Antwort.");
      return;
    case ReplyKind::kEmptyForm:
      lines.Add(who + "leeres Formular in " + SourceText(reply.form.source, true) +
                ". Kein Zug: \"0\" heißt kein Handel.");
      return;
    case ReplyKind::kTaken:
      lines.Add(who + "Zug übernommen aus " + SourceText(reply.form.source, false) + ".");
      break;
    case ReplyKind::kRefused:
      if (reply.unordered) {
        // Here form is merely the first of the undecided replies, not the latest, so it gets a
        // line of its own like the others below it.
        lines.Add(who + "abgelehnt, zwei oder mehr Antworten:");
        lines.Add(std::string(kIndent) + SourceText(reply.form.source, false) + ".");
      } else {
        lines.Add(who + "abgelehnt, " + SourceText(reply.form.source, false) + ":");
      }
      break;
  }
  // In an ordered reply the others are the earlier ones, which the form named above replaces.
  if (!reply.unordered && !reply.others.empty()) {
    lines.Add(std::string(kIndent) +
              "Zwei oder mehr Antworten; die spätere zählt, "
              "früher kam:");
  }
  for (const FormAt& other : reply.others) {
    lines.Add(std::string(kIndent) + SourceText(other.source, false) + ".");
  }
  std::size_t shown = 0;
  for (const FormProblem& problem : reply.problems) {
    // With mostReasons 3 and five problems, the fourth pass stops here and reports 2 more. With
    // exactly three problems the loop ends first and no count appears.
    if (mostReasons > 0 && shown == mostReasons) {
      const std::size_t more = reply.problems.size() - shown;
      lines.Add(std::string(kIndent) + "und " + std::to_string(more) +
                (more == 1 ? " weiterer Grund." : " weitere Gründe."));
      break;
    }
    // The deeper indent sets the continuation of a long reason apart from the start of the next
    // one.
    lines.Add(std::string(kIndent) + ProblemText(problem), "      ");
    ++shown;
  }
}

}  // namespace

std::vector<std::string> RepliesText(const RepliesResult& result, const std::string& folderName,
                                     std::size_t mostReasons) {
  Lines lines;
  lines.Add(" Antworten in " + Shown(folderName) + "/:");
  // Players count from 1 and index the array directly; the second bound keeps the index inside it
  // whatever the game state says.
  for (int p = 1; p <= game.numPlayers && p <= kMaxPlayers; ++p) {
    AddPlayer(lines, p, result.players[static_cast<std::size_t>(p)], mostReasons);
  }
  if (!result.withoutForm.empty()) {
    lines.Add(" Ohne Formular:");
    for (const ReplySource& source : result.withoutForm) {
      lines.Add(std::string(kIndent) + SourceText(source, true) + ".");
    }
  }
  // Besides unreadable files this list holds the forms that ChooseReplies could assign to no
  // player.
  if (!result.notRead.empty()) {
    lines.Add(" Nicht gelesen oder nicht übernommen:");
    for (const NotTaken& entry : result.notRead) {
      lines.Add(std::string(kIndent) + SourceText(entry.source, false) + ": " +
                Shown(entry.reason) + ".");
    }
  }
  return lines.Take();
}

std::vector<std::string> UncheckedRepliesText(const std::vector<std::string>& entries,
                                              const std::string& folderName,
                                              const std::string& problem) {
  Lines lines;
  lines.Add(" Antworten in " + Shown(folderName) + "/:");
  lines.Add(" " + Shown(problem));
  if (!entries.empty()) {
    lines.Add(" Nicht gelesen:");
    for (const std::string& entry : entries) {
      lines.Add(std::string(kIndent) + "\"" + Shown(entry, kShownField) + "\".");
    }
  }
  return lines.Take();
}

// Leaves out the subject; the journal's comment line uses this too, so both name a reply in the
// same words.
std::string ReplySourceText(const ReplySource& source) {
  return SourceText(source, false);
}

std::string ScreenText(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = cp437::DecodeUtf8At(utf8, i);
    if (cp < 0) {
      ++i;
      text += '?';
      continue;
    }
    // One byte comes out per character, so the wrapped widths still hold on the console. A line
    // feed becomes "?" as well, so lines must be passed one at a time.
    const int byte = IsShowable(cp) ? cp437::FromUnicode(static_cast<char32_t>(cp)) : -1;
    text += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return text;
}
