/*
 * Asks the questions of a new game line by line, writes the answers straight into the global game
 * state and shows them as a summary. Each typed line passes through AskText; years and cash then
 * go through the parsers YearOf and CashOf, whose empty result makes the asking loop give a reason
 * and repeat the question on the same line. The header has to be asked in order, because the first
 * year is the lower bound of the last.
 */
#include "newgame/new_game_dialogue.h"

#include <limits>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_text.h"
#include "state/cp437.h"

namespace {

constexpr int kTitleLine = 2;
constexpr int kFirstQuestionLine = 4;
constexpr int kHelpLine = 23;
constexpr int kReasonLine = 24;  // why an answer is asked again
constexpr int kLastPlayerLine = 22;
constexpr int kWidest = 79;  // a text in column 80 would wrap to the next line

std::string Fit(std::string text) {
  if (text.size() > kWidest) text.resize(kWidest);
  return text;
}

// Clearing after the text removes what a longer earlier text left on the line.
void PutLine(int y, const std::string& text) {
  GotoXY(1, y);
  Write(Fit(text));
  ClearToEndOfLine();
}

void ClearLines(int from, int to) {
  for (int y = from; y <= to; ++y) {
    GotoXY(1, y);
    ClearToEndOfLine();
  }
}

// A screen of the dialogue: its title on line 2 and its help on line 23.
void StartScreen(const std::string& title, std::string_view help) {
  ClearScreen();
  PutLine(kTitleLine, title);
  PutLine(kHelpLine, std::string(help));
}

// Asks on line y: the question, then one line typed in the input colours.
Text AskText(int y, const std::string& question) {
  // The line is cleared first because a repeated question comes back to it, with the refused
  // answer still there.
  GotoXY(1, y);
  ClearToEndOfLine();
  Write(question);
  SetInputColours();
  Text typed = ReadLine();
  SetNormalColours();
  if (typed.size() > kMaxTextLength) typed.resize(kMaxTextLength);
  return typed;
}

// An empty reason blanks the line, which is how an accepted answer removes the last complaint.
void ShowReason(std::string_view reason) {
  PutLine(kReasonLine, std::string(reason));
}

// Strips blanks only, not tabs. The result points into `typed` and must not outlive it.
std::string_view Trimmed(const Text& typed) {
  std::string_view text(typed);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int16_t AskYear(int y, const std::string& question, int16_t earliest) {
  for (;;) {
    const std::optional<int16_t> year = YearOf(AskText(y, question));
    if (!year) {
      ShowReason(" Bitte das Jahr als ganze Zahl eingeben, etwa 1901");
    } else if (*year < earliest) {
      ShowReason(" Das letzte Spieljahr darf nicht vor dem ersten liegen");
    } else {
      ShowReason({});
      return *year;
    }
  }
}

int32_t AskCash(int y, const std::string& question) {
  for (;;) {
    const std::optional<int32_t> cash = CashOf(AskText(y, question));
    if (cash) {
      ShowReason({});
      return *cash;
    }
    ShowReason(" Bitte einen Betrag in Kj eingeben, etwa 1000 oder 1000.50");
  }
}

void AskHeader(const std::string& fileName) {
  StartScreen(" Neue Partie " + fileName,
              " Länder, Kurse und Zentren wie in der Beispielpartie; in der Datei zu ändern"_cp);
  int y = kFirstQuestionLine;
  game.gameName = AskText(y++, " Partiename: ");
  game.gameMasterName = AskText(y++, " Spielleiter (GM): ");
  // The smallest 16-bit value as the lower bound means that the first year is never refused as too
  // early.
  game.currentYear = AskYear(y++, " Erstes Spieljahr: ", std::numeric_limits<int16_t>::min());
  game.lastYear = AskYear(y, " Letztes Spieljahr: ", game.currentYear);
}

void AskPlayers(const std::string& fileName) {
  StartScreen(" Neue Partie " + fileName + ": die Spieler",
              " Höchstens 20 Spieler; ein leeres Pseudonym beendet die Liste"_cp);
  int p = 0;
  int y = kFirstQuestionLine;
  while (p < kMaxPlayers) {
    if (y + 1 > kLastPlayerLine) {  // the page is full: the next players take its place
      ClearLines(kFirstQuestionLine, kLastPlayerLine);
      y = kFirstQuestionLine;
    }
    const std::string number = std::to_string(p + 1);
    const Text pseudonym = AskText(y, " Pseudonym von Spieler " + number + ": ");
    // Blanks alone also end the list. Since p is raised only after this test, the unfinished entry
    // is not counted.
    if (Trimmed(pseudonym).empty()) break;
    ++p;
    Player& player = PlayerAt(p);
    // Resets the whole record, so nothing from a rejected round stays in fields that the dialogue
    // does not ask for.
    player = Player{};
    player.pseudonym = pseudonym;
    player.cash = AskCash(y + 1, " Bargeld von Spieler " + number + " in Kj: ");
    y += 2;
  }
  game.numPlayers = static_cast<int16_t>(p);
}

// One player in a column of the summary, 38 characters wide.
std::string PlayerCell(int p) {
  const Player& player = PlayerAt(p);
  // Cut to 20 characters, the name leaves at least one blank before the cash. Two cells of 38 and
  // the blank between them make 77 columns, within kWidest.
  std::string name = player.pseudonym.substr(0, 20);
  return " " + IntText(p, 2) + " " + name + Fill(21 - static_cast<int>(name.size())) +
         HundredthsText(player.cash, 10) + " Kj";
}

}  // namespace

std::optional<int16_t> YearOf(const Text& typed) {
  std::string_view text = Trimmed(typed);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // At most five digits keep the value at 99999 or less, so the sum below cannot overflow; the
  // price is that leading zeros count, and "001901" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  // Tested after the sign is applied, since the range is lopsided: "-32768" passes and "32768"
  // does not.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(value);
}

std::optional<int32_t> CashOf(const Text& typed) {
  const std::string_view text = Trimmed(typed);
  // Splits at the first point or comma; without one, `whole` is the entire text. "1,000" is
  // refused for its three decimals rather than read as a thousand, and a sign fails the digit
  // test, so cash is never negative.
  const std::size_t point = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, point);
  const std::string_view cents = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 8 || cents.size() > 2) return std::nullopt;
  // A separator needs digits on both sides: "1000." and ".50" are refused.
  if (point != std::string_view::npos && cents.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : whole) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  int64_t hundredths = 0;
  // Always runs twice, so a missing decimal counts as 0: "1000.5" gives 50 hundredths and, in all,
  // 100050.
  for (std::size_t i = 0; i < 2; ++i) {
    if (i < cents.size() && !IsDigit(cents[i])) return std::nullopt;
    hundredths = hundredths * 10 + (i < cents.size() ? cents[i] - '0' : 0);
  }
  value = value * 100 + hundredths;
  // Eight digits and two decimals fit easily in 64 bits, so the limit can be tested after the sum;
  // the largest amount accepted is 21474836.47.
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

void AskNewGame(const std::string& baseName) {
  const std::string fileName = baseName + ".DAT";
  AskHeader(fileName);
  AskPlayers(fileName);
}

void ShowNewGame(const std::string& baseName) {
  ClearScreen();
  PutLine(kTitleLine, " Neue Partie " + baseName + ".DAT");
  PutLine(4, " Partiename: " + game.gameName + " (" + game.variantName +
                 ",  GM: " + game.gameMasterName + ")");
  PutLine(5, " Spieljahre " + IntText(game.currentYear) + " bis " + IntText(game.lastYear) +
                 "; der erste Zug: " + SeasonNameAt(game.currentSeason) + " " +
                 IntText(game.currentYear));
  PutLine(6, std::string(" Länder wie in der Beispielpartie:"_cp));
  // The seven names of the classic board fill 78 of the 79 columns; a longer list would be cut by
  // PutLine.
  std::string countries;
  for (int c = 1; c <= game.numCountries; ++c) {
    countries += (c == 1 ? " " : ", ") + CountryAt(c).name;
  }
  PutLine(7, countries);
  // The players in two columns of ten.
  if (game.numPlayers == 0) {
    PutLine(9, " Keine Spieler.");
  } else {
    PutLine(9, " Spieler und Bargeld:");
  }
  for (int p = 1; p <= game.numPlayers && p <= 10; ++p) {
    std::string row = PlayerCell(p);
    // Player 11 stands beside player 1: with 12 players only the first two rows have a second
    // cell.
    if (p + 10 <= game.numPlayers) row += " " + PlayerCell(p + 10);
    PutLine(9 + p, row);
  }
  GotoXY(1, 21);
}
