#include "forms/form_reader.h"

#include "forms/form_text.h"
#include "forms/order_value.h"
#include "forms/short_text.h"
#include "state/cp437.h"
#include "state/order_bounds.h"

namespace {

// A Kennung is 30 characters at most; what is longer is shown cut.
constexpr std::size_t kShownKennung = 40;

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
  FormReading(const std::vector<QuotedLine>& lines, const FormSecret& secret, FoundForm& form)
      : lines_(lines), secret_(secret), form_(form) {}

  void Read() {
    FindKennung();
    if (kennungLine_ == 0) Problem(0, "Die Zeile \"Kennung:\" fehlt im Formular.");
    for (int i = form_.firstLine + 1; i <= form_.lastLine; ++i) ReadLine(i);
    for (int c = 1; c <= game.numCountries; ++c) {
      if (TakesOrders(c) && !seen_[static_cast<std::size_t>(c)]) {
        Problem(0, "Die Zeile von Land " + std::to_string(c) + " (" + CountryName(c) +
                       ") fehlt im Formular.");
      }
    }
  }

 private:
  const QuotedLine& At(int i) const { return lines_[static_cast<std::size_t>(i - 1)]; }

  void Problem(int i, std::string reason) {
    form_.problems.push_back({i, i == 0 ? std::string() : At(i).content, std::move(reason)});
  }

  // The Kennung decides whose holdings bound the sales, so it is read before the values.
  void FindKennung() {
    for (int i = form_.firstLine + 1; i <= form_.lastLine; ++i) {
      const std::string& content = At(i).content;
      if (!StartsWith(content, "Kennung:")) continue;
      form_.kennung = content.substr(content.size() > 8 && content[8] == ' ' ? 9 : 8);
      kennungLine_ = i;
      form_.owner = WhoseKennung(form_.kennung, secret_, game.currentYear, game.currentSeason,
                                 game.numPlayers);
      return;
    }
  }

  void KennungLine(int i) {
    if (i != kennungLine_) {
      Problem(i, "Die Kennung steht ein zweites Mal im Formular.");
      return;
    }
    const KennungOwner& owner = form_.owner;
    if (owner.kind == KennungOwner::Kind::kNobody) {
      Problem(i, "Die Kennung \"" + ShortenedText(form_.kennung, kShownKennung) +
                     "\" gehört zu keinem Spieler dieser Partie.");
    } else if (owner.kind == KennungOwner::Kind::kOtherTurn) {
      Problem(i, "Das ist das Formular des Zugs " + TurnName(owner.year, owner.season) +
                     ", nicht das des Zugs " + TurnName(game.currentYear, game.currentSeason) +
                     ".");
    }
  }

  void ReadLine(int i) {
    const std::string& content = At(i).content;
    if (IsLineForPeople(content)) return;
    if (StartsWith(content, "Kennung:")) {
      KennungLine(i);
      return;
    }
    const int c = CountryLineNumber(content);
    if (c < 0) {
      form_.filled = true;
      Problem(i,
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
      Problem(i, "In der Zeile von " + land + " fehlt der Doppelpunkt vor dem Wert.");
      return;
    }
    const int32_t holding = form_.owner.kind == KennungOwner::Kind::kNobody
                                ? kSaleLimit
                                : PlayerAt(form_.owner.player)
                                      .holdings[static_cast<std::size_t>(TakesOrders(c) ? c : 0)];
    const OrderValue value = ReadOrderValue(content.substr(colon + 1), holding);
    if (value.kind != OrderValue::Kind::kEmpty) form_.filled = true;
    if (!TakesOrders(c)) {
      Problem(i, c == 0 || c > game.numCountries
                     ? "Ein solches Land gibt es in dieser Partie nicht."
                     : land + " nimmt in diesem Zug keine Aufträge an.");
      return;
    }
    auto& seen = seen_[static_cast<std::size_t>(c)];
    if (seen) {
      Problem(i, land + " steht ein zweites Mal im Formular.");
      return;
    }
    seen = true;
    if (value.kind == OrderValue::Kind::kRefused) {
      Problem(i, land + ": " + value.reason);
    } else {
      form_.orders[static_cast<std::size_t>(c)] = value.order;
    }
  }

  const std::vector<QuotedLine>& lines_;
  const FormSecret& secret_;
  FoundForm& form_;
  int kennungLine_ = 0;
  std::array<bool, kMaxCountries + 1> seen_{};
};

}  // namespace

QuotedLine SplitQuoteMarks(std::string_view line) {
  const std::string plain = PlainValueText(line);
  QuotedLine quoted;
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

std::vector<FoundForm> FindForms(const std::vector<std::string>& lines, const FormSecret& secret) {
  std::vector<QuotedLine> quoted;
  quoted.reserve(lines.size());
  for (const std::string& line : lines) quoted.push_back(SplitQuoteMarks(line));
  std::vector<FoundForm> forms;
  const int count = static_cast<int>(quoted.size());
  for (int i = 1; i <= count; ++i) {
    if (quoted[static_cast<std::size_t>(i - 1)].content != kFormFirstLine) continue;
    FoundForm form;
    form.firstLine = i;
    form.quoteDepth = quoted[static_cast<std::size_t>(i - 1)].depth;
    int last = i;
    while (last < count) {
      const std::string& next = quoted[static_cast<std::size_t>(last)].content;
      if (next == kFormFirstLine) break;
      ++last;
      if (next == kFormLastLine) break;
    }
    form.lastLine = last;
    FormReading(quoted, secret, form).Read();
    forms.push_back(std::move(form));
    i = last;
  }
  return forms;
}

bool HoldsForm(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (SplitQuoteMarks(line).content == kFormFirstLine) return true;
  }
  return false;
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

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}
