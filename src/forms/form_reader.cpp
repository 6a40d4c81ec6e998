#include "forms/form_reader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "forms/form_text.h"
#include "forms/order_value.h"
#include "forms/short_text.h"
#include "state/cp437.h"
#include "state/order_bounds.h"

namespace {

// A Kennung is 30 characters at most; what is longer is shown cut.
constexpr std::size_t kShownKennung = 40;
// A form has some twenty lines; a text that makes far more of them problems is named in part.
constexpr std::size_t kMostProblems = 50;
// A refused line is kept with this many characters at most: enough to know it by.
constexpr std::size_t kKeptLine = 100;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The country number of a line that begins with "Land N", or -1 for any other line. A number
// beyond every country is 0, an unknown country like any other.
int CountryLineNumber(std::string_view content) {
  if (!StartsWith(content, "Land ")) return -1;
  std::size_t i = 5;
  if (i >= content.size() || !IsDigit(content[i])) return -1;
  int number = 0;
  for (; i < content.size() && IsDigit(content[i]); ++i) {
    number = number > kMaxCountries ? number : number * 10 + (content[i] - '0');
  }
  return number > kMaxCountries ? 0 : number;
}

// A line of the form that carries nothing to read: the header's lines for people, comments.
bool IsLineForPeople(std::string_view content) {
  if (content.empty() || content.front() == '#') return true;
  if (content == kFormLastLine) return true;
  if (StartsWith(content, "Partie:") || StartsWith(content, "Zug:") ||
      StartsWith(content, "Bargeld:")) {
    return true;
  }
  return StartsWith(content, "Spieler ") && content.size() > 8 && IsDigit(content[8]);
}

bool TakesOrders(int c) {
  return c >= 1 && c <= game.numCountries && CountryAt(c).centres != 0;
}

std::string CountryName(int c) {
  return cp437::ToUtf8(CountryAt(c).name);
}

std::string TurnName(int year, int season) {
  return std::to_string(year) + "-" + std::to_string(season);
}

class FormReading {
 public:
  // `lines` are the contents of the form's lines after its first (without their quote marks),
  // the first of them line number `first`.
  FormReading(const std::vector<std::string>& lines, int first, const FormSecret& secret,
              FoundForm& form)
      : lines_(lines), first_(first), secret_(secret), form_(form) {}

  void Read() {
    FindKennung();
    if (kennungLine_ == 0) Problem(0, {}, "Die Zeile \"Kennung:\" fehlt im Formular.");
    for (std::size_t n = 0; n < lines_.size(); ++n) ReadLine(LineNumber(n), lines_[n]);
    for (int c = 1; c <= game.numCountries; ++c) {
      if (TakesOrders(c) && !seen_[static_cast<std::size_t>(c)]) {
        Problem(0, {},
                "Die Zeile von Land " + std::to_string(c) + " (" + CountryName(c) +
                    ") fehlt im Formular.");
      }
    }
    if (more_ > 0) {
      form_.problems.push_back(
          {0, {}, "Dazu " + std::to_string(more_) + " weitere abgelehnte Zeilen."});
    }
  }

 private:
  void Problem(int i, const std::string& content, std::string reason) {
    // A form is some twenty lines; a text that makes it far more is named in part.
    if (form_.problems.size() >= kMostProblems) {
      ++more_;
      return;
    }
    form_.problems.push_back({i, ShortenedText(content, kKeptLine), std::move(reason)});
  }

  int LineNumber(std::size_t n) const { return first_ + static_cast<int>(n); }

  // The Kennung decides whose holdings bound the sales, so it is read before the values.
  void FindKennung() {
    for (std::size_t n = 0; n < lines_.size(); ++n) {
      const std::string& content = lines_[n];
      if (!StartsWith(content, "Kennung:")) continue;
      std::string_view kennung = std::string_view(content).substr(8);
      if (!kennung.empty() && kennung.front() == ' ') kennung.remove_prefix(1);
      form_.kennung = std::string(kennung);
      kennungLine_ = LineNumber(n);
      form_.owner = WhoseKennung(form_.kennung, secret_, game.currentYear, game.currentSeason,
                                 game.numPlayers);
      return;
    }
  }

  void KennungLine(int i, const std::string& content) {
    if (i != kennungLine_) {
      Problem(i, content, "Die Kennung steht ein zweites Mal im Formular.");
      return;
    }
    const KennungOwner& owner = form_.owner;
    if (owner.kind == KennungOwner::Kind::kNobody) {
      Problem(i, content,
              "Die Kennung \"" + ShortenedText(form_.kennung, kShownKennung) +
                  "\" gehört zu keinem Spieler dieser Partie.");
    } else if (owner.kind == KennungOwner::Kind::kOtherTurn) {
      Problem(i, content,
              "Das ist das Formular des Zugs " + TurnName(owner.year, owner.season) +
                  ", nicht das des Zugs " + TurnName(game.currentYear, game.currentSeason) + ".");
    }
  }

  void ReadLine(int i, const std::string& content) {
    if (IsLineForPeople(content)) return;
    if (StartsWith(content, "Kennung:")) {
      KennungLine(i, content);
      return;
    }
    const int c = CountryLineNumber(content);
    if (c < 0) {
      form_.filled = true;
      Problem(i, content,
              "Diese Zeile gehört nicht zum Formular. Ein Wert gehört in die Zeile "
              "seines Landes, hinter den Doppelpunkt.");
      return;
    }
    CountryLine(i, c, content);
  }

  void CountryLine(int i, int c, const std::string& content) {
    const std::size_t colon = content.rfind(':');
    const std::string land = "Land " + std::to_string(c);
    if (colon == std::string::npos) {
      form_.filled = true;
      Problem(i, content, "In der Zeile von " + land + " fehlt der Doppelpunkt vor dem Wert.");
      return;
    }
    const int32_t holding = form_.owner.kind == KennungOwner::Kind::kNobody
                                ? kSaleLimit
                                : PlayerAt(form_.owner.player)
                                      .holdings[static_cast<std::size_t>(TakesOrders(c) ? c : 0)];
    const OrderValue value = ReadOrderValue(content.substr(colon + 1), holding);
    if (value.kind != OrderValue::Kind::kEmpty) form_.filled = true;
    if (!TakesOrders(c)) {
      Problem(i, content,
              c == 0 || c > game.numCountries ? "Ein solches Land gibt es in dieser Partie nicht."
                                              : land + " nimmt in diesem Zug keine Aufträge an.");
      return;
    }
    auto& seen = seen_[static_cast<std::size_t>(c)];
    if (seen) {
      Problem(i, content, land + " steht ein zweites Mal im Formular.");
      return;
    }
    seen = true;
    if (value.kind == OrderValue::Kind::kRefused) {
      Problem(i, content, land + ": " + value.reason);
    } else {
      form_.orders[static_cast<std::size_t>(c)] = value.order;
    }
  }

  const std::vector<std::string>& lines_;
  int first_;
  const FormSecret& secret_;
  FoundForm& form_;
  int kennungLine_ = 0;
  std::size_t more_ = 0;
  std::array<bool, kMaxCountries + 1> seen_{};
};

// The line of `text` around byte `at`: where it begins and ends (before its LF).
std::pair<std::size_t, std::size_t> LineAround(std::string_view text, std::size_t at) {
  const std::size_t before = text.rfind('\n', at);
  const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
  const std::size_t end = text.find('\n', at);
  return {begin, end == std::string_view::npos ? text.size() : end};
}

// Calls found(begin, end) for every line that is a form's first line, in order, and goes on
// after the byte that found returns. The name of the form is looked for first, so that a text of
// any length is read line by line only where a form stands.
template <typename Found>
void ForEachFirstLine(std::string_view text, Found found) {
  static constexpr std::string_view kName = "torvel-Zugformular";
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t hit = text.find(kName, from);
    if (hit == std::string_view::npos) return;
    const auto [begin, end] = LineAround(text, hit);
    if (SplitQuoteMarks(text.substr(begin, end - begin)).content == kFormFirstLine) {
      from = found(begin, end);
    } else {
      from = end;
    }
  }
}

}  // namespace

QuotedLine SplitQuoteMarks(std::string_view line) {
  const std::string plain = PlainValueText(line);
  QuotedLine quoted;
  quoted.content.reserve(plain.size());
  std::size_t i = 0;
  while (i < plain.size() && (plain[i] == ' ' || plain[i] == '>')) {
    if (plain[i] == '>') ++quoted.depth;
    ++i;
  }
  bool blank = false;
  for (; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == ' ' || c == '\r') {
      blank = true;
      continue;
    }
    if (blank && !quoted.content.empty()) quoted.content += ' ';
    blank = false;
    quoted.content += c;
  }
  return quoted;
}

std::vector<FoundForm> FindForms(std::string_view text, const FormSecret& secret) {
  std::vector<FoundForm> forms;
  std::size_t counted = 0;  // the lines before this byte are counted in `line`
  int line = 1;
  ForEachFirstLine(text, [&](std::size_t begin, std::size_t end) {
    line += static_cast<int>(std::count(text.begin() + static_cast<long>(counted),
                                        text.begin() + static_cast<long>(begin), '\n'));
    FoundForm form;
    form.firstLine = line;
    form.lastLine = line;
    form.quoteDepth = SplitQuoteMarks(text.substr(begin, end - begin)).depth;
    // The form runs to its last line, or to the line before the next form, or to the end.
    std::size_t last = end;  // the end of its last line so far
    std::vector<std::string> lines;
    while (last + 1 < text.size()) {
      const std::size_t from = last + 1;
      const std::size_t next = text.find('\n', from);
      const std::size_t to = next == std::string_view::npos ? text.size() : next;
      std::string content = SplitQuoteMarks(text.substr(from, to - from)).content;
      if (content == kFormFirstLine) break;
      last = to;
      ++form.lastLine;
      const bool lastLine = content == kFormLastLine;
      lines.push_back(std::move(content));
      if (lastLine) break;
    }
    FormReading(lines, line + 1, secret, form).Read();
    forms.push_back(std::move(form));
    counted = begin;
    return forms.size() < kMostForms ? last : text.size();
  });
  return forms;
}

std::vector<FoundForm> FindForms(const std::vector<std::string>& lines, const FormSecret& secret) {
  std::string text;
  for (const std::string& line : lines) text.append(line) += '\n';
  return FindForms(text, secret);
}

bool HoldsForm(std::string_view text) {
  bool holds = false;
  ForEachFirstLine(text, [&](std::size_t, std::size_t) {
    holds = true;
    return text.size();
  });
  return holds;
}

int CountingForm(const std::vector<FoundForm>& forms) {
  int best = -1;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (best < 0 || forms[i].quoteDepth < forms[static_cast<std::size_t>(best)].quoteDepth) {
      best = static_cast<int>(i);
    }
  }
  return best;
}
