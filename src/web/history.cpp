/*
 * Turns records of finished turns into tab-separated text lines and reads them back under strict
 * rules. TurnRecordOfGame copies the turn out of the global game state, AppendHistoryLine spells
 * it as fields, and ParseLine takes the same fields back in the same order through a FieldReader.
 * A whole history is a header line followed by the turns in rising order of year and season;
 * Before defines that order for reading, inserting and replacing alike. PutTurn changes a parsed
 * history, while HistoryTextWithTurn works on the text itself and leaves the other turns' lines
 * byte for byte as they were.
 */
#include "web/history.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace {

constexpr std::string_view kHeader = "torvel-Verlauf 1";
constexpr char kTab = '\t';
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Bytes outside 32..126 and the backslash become \xHH, so a tab or line end inside a name cannot
// be taken for a separator: a tab is written as \x09, a backslash as \x5C. A char that is negative
// where char is signed fails the test for 32 and is escaped too.
void AppendField(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // A run of plain characters goes out whole.
    std::size_t plain = i;
    while (plain < text.size() && text[plain] >= 32 && text[plain] <= 126 && text[plain] != '\\') {
      ++plain;
    }
    out.append(text.data() + i, plain - i);
    if (plain == text.size()) break;
    // Unsigned before the shift: a negative char would give a negative index into kHexDigits.
    const auto byte = static_cast<unsigned char>(text[plain]);
    const char escape[4] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    out.append(escape, 4);
    i = plain + 1;
  }
  out += kTab;
}

void AppendField(std::string& out, int64_t value) {
  // The longest int64_t takes 20 characters with its sign. to_chars writes no terminating zero,
  // hence the append up to result.ptr.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, result.ptr);
  out += kTab;
}

// Lower-case digits are refused, as AppendField writes upper case; -1 marks a character that is no
// digit.
int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The fields of a line, taken one after the other; the first that is not as it should be makes
// every later one fail too.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line) : rest_(line) {}

  bool Text(std::string& text) {
    std::string_view field;
    if (!Next(field)) return false;
    text.clear();
    std::size_t i = 0;
    while (i < field.size()) {
      // A run of plain characters goes in whole.
      std::size_t plain = i;
      while (plain < field.size() && field[plain] != '\\' && field[plain] >= 32 &&
             field[plain] <= 126) {
        ++plain;
      }
      text.append(field.data() + i, plain - i);
      if (plain == field.size()) break;
      // An escape needs four characters, so \x4 at the end of a field fails here before the reads
      // at plain + 2 and plain + 3. A raw control or non-ASCII byte also ends up here and fails,
      // since the writer would have escaped it.
      if (field[plain] != '\\' || plain + 3 >= field.size() || field[plain + 1] != 'x') {
        return Fail();
      }
      const int high = HexValue(field[plain + 2]);
      const int low = HexValue(field[plain + 3]);
      if (high < 0 || low < 0) return Fail();
      const int byte = high * 16 + low;
      // Each byte has one spelling, so that a line reads back to the same bytes.
      if (byte >= 32 && byte <= 126 && byte != '\\') return Fail();
      text += static_cast<char>(byte);
      i = plain + 4;
    }
    // The limit counts decoded bytes: an escape of four characters counts as one.
    return text.size() <= kMaxTextLength || Fail();
  }

  // The default bounds are those of Int, so the cast at the end loses nothing; callers narrow them
  // for counts, seasons and places. On failure value keeps what it had.
  template <typename Int>
  bool Number(Int& value, int64_t low = std::numeric_limits<Int>::min(),
              int64_t high = std::numeric_limits<Int>::max()) {
    std::string_view field;
    if (!Next(field) || field.empty()) return Fail();
    // One spelling for each number: no "+", no leading zeros, no "-0".
    const std::size_t digits = field.front() == '-' ? 1 : 0;
    // With the sign skipped, "07" and "-07" fail while "0" passes; "-0" is too short for this test
    // and has its own below.
    if (field.size() > digits + 1 && field[digits] == '0') return Fail();
    if (field == "-0") return Fail();
    int64_t v = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (error != std::errc() || end != field.data() + field.size() || v < low || v > high) {
      return Fail();
    }
    value = static_cast<Int>(v);
    return true;
  }

  // True when every field was taken and none was left over.
  bool Done() const { return ok_ && ended_; }

 private:
  bool Fail() {
    ok_ = false;
    return false;
  }

  // Every field, the last one included, is followed by a tab.
  bool Next(std::string_view& field) {
    if (!ok_) return false;
    const std::size_t tab = rest_.find(kTab);
    if (tab == std::string_view::npos) return Fail();
    field = rest_.substr(0, tab);
    rest_.remove_prefix(tab + 1);
    // Set anew with every field, so it tells whether the latest one was the last. It starts false,
    // which is why an empty line is not Done.
    ended_ = rest_.empty();
    return true;
  }

  std::string_view rest_;
  bool ok_ = true;
  bool ended_ = false;
};

// Neither of two records of the same year and season is before the other; that is how a redone
// turn is recognised.
bool Before(const TurnRecord& a, const TurnRecord& b) {
  return a.year != b.year ? a.year < b.year : a.season < b.season;
}

}  // namespace

// The two rankings in the game state must already be made for this turn, since the places are read
// from them. A season outside 1..kMaxSeasons stops the run in SeasonNameAt.
TurnRecord TurnRecordOfGame() {
  TurnRecord turn;
  turn.year = game.currentYear;
  turn.season = game.currentSeason;
  turn.seasonName = SeasonNameAt(game.currentSeason);
  turn.gameOver = game.gameOver;
  turn.gameName = game.gameName;
  turn.variantName = game.variantName;
  turn.gameMasterName = game.gameMasterName;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    turn.countries.push_back(
        {country.name, country.currency, country.centres, country.centres != 0 ? country.rate : 0});
  }
  for (int p = 1; p <= game.numPlayers; ++p) {
    const Player& player = PlayerAt(p);
    turn.players.push_back({player.pseudonym, player.moneyAfter, player.spAfter, 0, 0});
  }
  // The orders list player numbers by place; this turns them round into a place for each player.
  // With moneyOrder[1] == 3, players[2], which is player 3, gets moneyPlace 1. The zeros put in
  // above are no valid places: ParseLine accepts 1 and up.
  for (int k = 1; k <= game.numPlayers; ++k) {
    const auto place = static_cast<std::size_t>(k);
    // PlayerAt checks the player numbers of the two orders before they are used.
    PlayerAt(game.moneyOrder[place]);
    PlayerAt(game.spOrder[place]);
    turn.players.at(static_cast<std::size_t>(game.moneyOrder[place] - 1)).moneyPlace = k;
    turn.players.at(static_cast<std::size_t>(game.spOrder[place] - 1)).spPlace = k;
  }
  return turn;
}

std::string TurnKeyOf(const TurnRecord& turn) {
  return TurnKeyOf(turn.year, turn.season);
}

std::string TurnKeyOf(int16_t year, int16_t season) {
  char key[32];
  // The year is padded to four characters: year 87, season 2 gives "0087-2".
  std::snprintf(key, sizeof(key), "%04d-%d", year, season);
  return key;
}

std::string TurnNameOf(const TurnRecord& turn) {
  return turn.seasonName + " " + std::to_string(turn.year);
}

namespace {

// Appends without clearing and without a line end, so HistoryText can build the whole text in one
// string. The order of fields must match ParseLine, and each list is preceded by its count.
void AppendHistoryLine(std::string& line, const TurnRecord& turn) {
  AppendField(line, turn.year);
  AppendField(line, turn.season);
  AppendField(line, turn.seasonName);
  AppendField(line, turn.gameOver ? 1 : 0);
  AppendField(line, turn.gameName);
  AppendField(line, turn.variantName);
  AppendField(line, turn.gameMasterName);
  AppendField(line, static_cast<int64_t>(turn.countries.size()));
  for (const CountryPoint& country : turn.countries) {
    AppendField(line, country.name);
    AppendField(line, country.currency);
    AppendField(line, country.centres);
    AppendField(line, country.rate);
  }
  AppendField(line, static_cast<int64_t>(turn.players.size()));
  for (const PlayerPoint& player : turn.players) {
    AppendField(line, player.pseudonym);
    AppendField(line, player.money);
    AppendField(line, player.sp);
    AppendField(line, player.moneyPlace);
    AppendField(line, player.spPlace);
  }
}

}  // namespace

std::string HistoryLine(const TurnRecord& turn) {
  std::string line;
  line.reserve(128 + 32 * turn.countries.size() + 48 * turn.players.size());
  AppendHistoryLine(line, turn);
  return line;
}

namespace {

// A line without its line end.
bool ParseLine(std::string_view line, TurnRecord& turn) {
  FieldReader fields(line);
  // The record starts out blank, but after a failure it holds the fields read so far; callers must
  // not use it then.
  turn = TurnRecord();
  int over = 0;
  int countries = 0;
  int players = 0;
  if (!fields.Number(turn.year) || !fields.Number(turn.season, 1, kMaxSeasons) ||
      !fields.Text(turn.seasonName) || !fields.Number(over, 0, 1) || !fields.Text(turn.gameName) ||
      !fields.Text(turn.variantName) || !fields.Text(turn.gameMasterName) ||
      !fields.Number(countries, 0, kMaxCountries)) {
    return false;
  }
  turn.gameOver = over == 1;
  turn.countries.resize(static_cast<std::size_t>(countries));
  for (CountryPoint& country : turn.countries) {
    if (!fields.Text(country.name) || !fields.Text(country.currency) ||
        !fields.Number(country.centres) || !fields.Number(country.rate)) {
      return false;
    }
  }
  // The count is bounded before the resize, so a damaged number cannot ask for a huge table. It is
  // also the upper bound for the places below.
  if (!fields.Number(players, 0, kMaxPlayers)) return false;
  turn.players.resize(static_cast<std::size_t>(players));
  for (PlayerPoint& player : turn.players) {
    if (!fields.Text(player.pseudonym) || !fields.Number(player.money) ||
        !fields.Number(player.sp) || !fields.Number(player.moneyPlace, 1, players) ||
        !fields.Number(player.spPlace, 1, players)) {
      return false;
    }
  }
  return fields.Done();
}

}  // namespace

// Takes off one carriage return but no newline: a newline left on the line would count as
// something after the last tab and make it fail.
bool ParseHistoryLine(std::string_view line, TurnRecord& turn) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return ParseLine(line, turn);
}

std::string HistoryText(const std::vector<TurnRecord>& history) {
  std::string text(kHeader);
  text += "\r\n";
  for (const TurnRecord& turn : history) {
    AppendHistoryLine(text, turn);
    text += "\r\n";
  }
  return text;
}

bool ParseHistory(std::string_view text, std::vector<TurnRecord>& history, int& badLine) {
  history.clear();
  badLine = 0;
  for (int number = 1;; ++number) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      // Right after a line end the file is whole; a last line without one may have been cut.
      if (text.empty() && number > 1) return true;
      badLine = number;
      history.clear();
      return false;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    TurnRecord turn;
    // Each turn must come strictly after the one before it, so a turn listed twice is refused as
    // well as one out of order.
    const bool good =
        number == 1 ? line == kHeader
                    : ParseLine(line, turn) && (history.empty() || Before(history.back(), turn));
    if (!good) {
      badLine = number;
      history.clear();
      return false;
    }
    if (number > 1) history.push_back(std::move(turn));
  }
}

void PutTurn(std::vector<TurnRecord>& history, TurnRecord turn) {
  const auto at = std::lower_bound(history.begin(), history.end(), turn, Before);
  // lower_bound has already ruled out that *at comes before turn; if turn is not before *at
  // either, they are the same turn and the new record replaces the old.
  if (at != history.end() && !Before(turn, *at)) {
    *at = std::move(turn);
  } else {
    history.insert(at, std::move(turn));
  }
}

// Expects a text as HistoryText writes it, with turns in order and a line end after the last. Of
// the lines it passes, just year and season are read.
std::string HistoryTextWithTurn(std::string_view text, const TurnRecord& turn) {
  const std::string line = HistoryLine(turn) + "\r\n";
  if (text.empty()) return std::string(kHeader) + "\r\n" + line;
  const std::size_t firstTurn = text.find('\n') + 1;
  // From the end back to the line after which the turn goes, or to the line that it replaces:
  // a new turn is the last one, so this is usually the last line.
  std::size_t at = text.size();
  std::size_t replacedEnd = text.size();
  while (at > firstTurn) {
    // at - 1 is the newline of the line being looked at, so the search starts one character
    // earlier to find the end of the line before.
    const std::size_t previous = text.rfind('\n', at - 2);
    const std::size_t start = previous == std::string_view::npos ? 0 : previous + 1;
    TurnRecord key;
    const std::string_view fields = text.substr(start, at - start);
    const std::size_t tab = fields.find('\t');
    std::from_chars(fields.data(), fields.data() + tab, key.year);
    std::from_chars(fields.data() + tab + 1, fields.data() + fields.size(), key.season);
    if (Before(key, turn)) break;
    // Same turn: the cut runs from the start of its line to its end. In all other cases at and
    // replacedEnd are equal and nothing is dropped. Putting 1905-2 into 1905-1, 1905-2, 1906-1
    // first steps back over 1906-1, then cuts out the old 1905-2. A turn earlier than all others
    // ends up right after the header.
    if (!Before(turn, key)) {
      replacedEnd = at;
      at = start;
      break;
    }
    at = start;
    replacedEnd = at;
  }
  std::string out;
  out.reserve(text.size() + line.size());
  out.append(text.substr(0, at));
  out += line;
  out.append(text.substr(replacedEnd));
  return out;
}
