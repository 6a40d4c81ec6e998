#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/number_text.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file.h"
#include "gamefile/game_file_encoding.h"
#include "gamefile/game_file_problems.h"
#include "gamefile/game_file_read.h"
#include "gamefile/text_reader.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

// What a field holds, as a message names it: "den Vorrat von Spieler 3 in der Währung von Land
// 7". Most fields belong to a player or a country, and every one is named only in the message
// of an error, so the text is put together only then.
struct FieldName {
  std::string_view what;
  std::string_view of;  // " von Land " or " von Spieler ", with the number
  int number = 0;
  int currency = 0;  // a holding: the country whose currency it is
  // A name without a number stands for itself where a field name is wanted.
  FieldName(const char* text) : what(text) {}
  FieldName(std::string_view text) : what(text) {}
  FieldName(std::string_view text, std::string_view owner, int n)
      : what(text), of(owner), number(n) {}
  std::string Text() const {
    std::string text(what);
    if (!of.empty()) {
      text += of;
      text += std::to_string(number);
    }
    if (currency > 0) {
      text += std::string(" in der Währung von Land "_cp);
      text += std::to_string(currency);
    }
    return text;
  }
};

// A number field as read: its value and where it stands, for the messages of later checks.
struct NumberField {
  int64_t value = 0;
  NumberToken token;
  bool valid = false;  // the value is the file's; a check reads on with 0 otherwise
};

// The game file being read: its name, for the messages, and the text.
struct GameText : TextCursor {
  std::string_view name;
};

// How far the reading got, for the game's header on the console.
HeaderPart* reachedPart = nullptr;

void Reached(HeaderPart part) {
  if (reachedPart != nullptr) *reachedPart = part;
}

// " Fehler in NAME.DAT, Zeile N: <problem> für <what> (<rule>)." The problem quotes the number as
// it stands in the file, so the game master finds it.
std::string FieldErrorText(const GameText& file, const NumberToken& token, const FieldName& what,
                           std::string_view rule) {
  std::string text;
  if (token.text.empty()) {
    text += "Dateiende statt einer Zahl";
  } else {
    text += std::string("ungültige Zahl \""_cp);
    text += token.text;
    if (token.tooLong) text += "...";
    text += '"';
  }
  text += std::string(" für "_cp);
  text += what.Text();
  if (!rule.empty()) {
    text += " (";
    text += rule;
    text += ')';
  }
  return LineProblemText(file.name, token.line, text);
}

// A value that the file cannot hold there: the run stops, a check reads on.
void FieldError(const GameText& file, const NumberToken& token, const FieldName& what,
                std::string_view rule) {
  ReportProblem(FieldErrorText(file, token, what, rule));
}

// A field that puts everything after it in doubt (the file ends, a count beyond its table).
[[noreturn]] void FinalFieldError(const GameText& file, const NumberToken& token,
                                  const FieldName& what, std::string_view rule) {
  ReportFinalProblem(FieldErrorText(file, token, what, rule));
}

constexpr std::string_view kInt32Range = "erlaubt: -2147483648 bis 2147483647";
constexpr std::string_view kInt16Range = "erlaubt: -32768 bis 32767";
constexpr std::string_view kNotNegative = "negativ nicht erlaubt";

// " Fehler in NAME.DAT, Zeile N: <text>." for a problem of a whole line.
void LineError(const GameText& file, int line, std::string_view problem) {
  ReportProblem(LineProblemText(file.name, line, problem));
}
[[noreturn]] void FinalLineError(const GameText& file, int line, std::string_view problem) {
  ReportFinalProblem(LineProblemText(file.name, line, problem));
}

// The line on which a field stands that the file has lost: the line at which the file ends, or
// the next one when the file ends right after the previous field, on a line without a line end.
// lookedFrom is where the search for the field began.
int MissingFieldLine(const GameText& file, std::size_t lookedFrom) {
  const bool inLine = lookedFrom > 0 && file.content[lookedFrom - 1] != '\r' &&
                      file.content[lookedFrom - 1] != '\n';
  return inLine && file.pos == lookedFrom ? file.line + 1 : file.line;
}

// Reads a number field. A file that ends before it has lost this field and every later one.
// A number that the field cannot hold reads as 0 where the file is read on.
NumberField ReadNumber(GameText& file, const FieldName& what, bool int16) {
  NumberField field;
  const std::size_t lookedFrom = file.pos;
  field.token = ReadNumberToken(file);
  if (field.token.text.empty()) {
    field.token.line = MissingFieldLine(file, lookedFrom);
    FinalFieldError(file, field.token, what, {});
  }
  const ParsedNumber number = ParseNumber(field.token.text);
  if (field.token.tooLong || !number.valid) {
    FieldError(file, field.token, what, {});
  } else if (!number.fits32) {
    FieldError(file, field.token, what, kInt32Range);
  } else if (int16 && (number.value < std::numeric_limits<int16_t>::min() ||
                       number.value > std::numeric_limits<int16_t>::max())) {
    FieldError(file, field.token, what, kInt16Range);
  } else {
    field.value = number.value;
    field.valid = true;
  }
  return field;
}

int16_t ReadInt16(GameText& file, const FieldName& what) {
  return static_cast<int16_t>(ReadNumber(file, what, true).value);
}

// A count of table entries: at most the table's capacity; 0 or below leaves the table empty.
int16_t ReadCount(GameText& file, const FieldName& what, int capacity) {
  const NumberField field = ReadNumber(file, what, true);
  if (field.value > capacity) {
    FinalFieldError(file, field.token, what,
                    std::string("höchstens "_cp) + std::to_string(capacity));
  }
  return static_cast<int16_t>(field.value);
}

// A value that the valuation and the market divide by or add up: never below 0.
int32_t ReadNotNegative(GameText& file, const FieldName& what, bool int16 = false) {
  const NumberField field = ReadNumber(file, what, int16);
  if (field.value >= 0) return static_cast<int32_t>(field.value);
  FieldError(file, field.token, what, kNotNegative);
  return 0;
}

// Reads a text field. A text is at most 255 characters: a longer one would be cut and lost in
// the next game file, and a file that ends before the field has lost it.
std::string ReadText(GameText& file, const FieldName& what) {
  if (AtEndOfText(file)) {
    FinalLineError(file, MissingFieldLine(file, file.pos),
                   std::string("Dateiende statt eines Textes für "_cp) + what.Text());
  }
  if (TextFieldLength(file) > kMaxTextLength) {
    LineError(file, file.line, std::string("Text länger als 255 Zeichen für "_cp) + what.Text());
  }
  return ReadTextField(file);
}

// The line after the last field closes the file: a file that torvel wrote always has it, and
// one that ends without it may have been cut inside its last number.
void ReadClosingLine(GameText& file) {
  if (AtEndOfText(file)) {
    FinalLineError(file, MissingFieldLine(file, file.pos),
                   "Die abschließende Trennlinie fehlt; die Datei ist vielleicht abgeschnitten"_cp);
  }
  SkipLine(file);
}

// After the closing line only blank lines may follow, up to the end of the file: anything else
// is data that the counts do not announce, and it would be lost in the next game file.
void CheckNothingFollows(GameText& file) {
  while (!AtEndOfText(file)) {
    const int line = file.line;
    const std::string text = ReadTextField(file);
    if (text.find_first_not_of(" \t") != std::string::npos) {
      LineError(file, line,
                "Nach dem Ende der Spieldaten folgt noch etwas; die Datei enthält mehr Länder "
                "oder Spieler, als ihre Anzahlen angeben"_cp);
      return;
    }
  }
}

FieldName OfCountry(std::string_view what, int c) {
  return {what, " von Land ", c};
}

FieldName OfPlayer(std::string_view what, int p) {
  return {what, " von Spieler ", p};
}

void ReadCountry(GameText& file, int c) {
  Country& country = CountryAt(c);
  country.name = ReadText(file, OfCountry("den Namen", c));
  country.currency = ReadText(file, OfCountry("die Währung"_cp, c));
  const FieldName rateWhat = OfCountry("den Kurs", c);
  const NumberField rate = ReadNumber(file, rateWhat, false);
  const bool rateNegative = rate.value < 0;
  if (rateNegative) FieldError(file, rate.token, rateWhat, kNotNegative);
  country.rate = rateNegative ? 0 : static_cast<int32_t>(rate.value);
  country.centres = ReadNotNegative(file, OfCountry("die Anzahl Zentren", c));
  // A country with centres but no rate would make its cost per SP 0 and every SP value of
  // cash a division by it.
  if (rate.valid && !rateNegative && country.centres > 0 && country.rate == 0) {
    FieldError(file, rate.token, rateWhat,
               "bei " + std::to_string(country.centres) + " Zentren mindestens 1");
  }
  SkipLine(file);
}

void ReadPlayer(GameText& file, int p) {
  Player& player = PlayerAt(p);
  player.pseudonym = ReadText(file, OfPlayer("das Pseudonym", p));
  player.cash = ReadNotNegative(file, OfPlayer("das Bargeld", p));
  for (int c = 1; c <= game.numCountries; ++c) {
    FieldName what = OfPlayer("den Vorrat", p);
    what.currency = c;
    player.holdings[static_cast<std::size_t>(c)] =
        static_cast<int32_t>(ReadNumber(file, what, false).value);
  }
  player.noMovesReceived = false;
  player.purchasesReduced = false;
  if (p == game.numPlayers) {
    ReadClosingLine(file);
  } else {
    SkipLine(file);
  }
}

// Every field of the file in its order; the parts of the header that the console shows are
// noted as they are reached.
void ReadFields(GameText& file) {
  Reached(HeaderPart::kBegun);
  game.gameName = ReadText(file, "den Partienamen");
  Reached(HeaderPart::kName);
  game.variantName = ReadText(file, "die zweite Kopfzeile");
  Reached(HeaderPart::kVariant);
  game.gameMasterName = ReadText(file, "den Spielleiter");
  Reached(HeaderPart::kMaster);

  SkipLine(file);
  {
    const NumberField season = ReadNumber(file, "die aktuelle Jahreszeit", true);
    const bool inRange = season.value >= 1 && season.value <= kMaxSeasons;
    if (season.valid && !inRange) {
      FieldError(file, season.token, "die aktuelle Jahreszeit",
                 "erlaubt: 1 bis " + std::to_string(kMaxSeasons));
    }
    game.currentSeason = static_cast<int16_t>(inRange ? season.value : 1);
  }
  Reached(HeaderPart::kSeason);
  game.seasonsPerYear = ReadCount(file, "die maximale Jahreszeit", kMaxSeasons);
  for (int s = 1; s <= game.seasonsPerYear; ++s) {
    const std::string what = "den Namen der Jahreszeit " + std::to_string(s);
    SeasonNameAt(s) = ReadText(file, FieldName(what));
  }
  SkipLine(file);
  game.currentYear = ReadInt16(file, "das aktuelle Spieljahr");
  Reached(HeaderPart::kTurn);

  game.lastYear = ReadInt16(file, "das letzte Spieljahr");
  SkipLine(file);
  game.centreChangeSeason = ReadInt16(file, "die Jahreszeit mit SC-Wechsel");
  game.totalCentres = static_cast<int16_t>(ReadNotNegative(file, "die Gesamtzahl an SCs", true));
  game.victoryCentres = ReadInt16(file, "die SC-Siegbedingung");
  SkipLine(file);
  {
    constexpr std::string_view what = "die Anzahl ge- bzw. verkaufter WE pro Kursschwankung";
    const NumberField units = ReadNumber(file, what, true);
    // The market divides every net demand by it.
    if (units.valid && units.value == 0) FieldError(file, units.token, what, "0 nicht erlaubt");
    game.unitsPerTick = static_cast<int16_t>(units.value == 0 ? 1 : units.value);
  }
  SkipLine(file);
  game.numCountries = ReadCount(file, "die Anzahl der Länder"_cp, kMaxCountries);
  SkipLine(file);
  for (int c = 1; c <= game.numCountries; ++c) ReadCountry(file, c);
  game.numPlayers = ReadCount(file, "die Anzahl der Spieler", kMaxPlayers);
  if (game.numPlayers <= 0) {
    ReadClosingLine(file);
  } else {
    SkipLine(file);
  }
  for (int p = 1; p <= game.numPlayers; ++p) ReadPlayer(file, p);
  CheckNothingFollows(file);
  Reached(HeaderPart::kAll);
}

// Reads the whole text with the part reached noted in `reached`.
void ParseNoting(std::string_view fileName, std::string_view text, HeaderPart* reached) {
  GameText file;
  file.name = fileName;
  file.content = text;
  reachedPart = reached;
  try {
    ReadFields(file);
  } catch (...) {
    reachedPart = nullptr;
    throw;
  }
  reachedPart = nullptr;
}

}  // namespace

void ParseGameFile(std::string_view fileName, std::string_view text, HeaderPart* reached) {
  ParseNoting(fileName, text, reached);
}

void ShowGameHeader(HeaderPart upTo) {
  // The parts in the order the reader reaches them; each shows what was read for it.
  if (upTo < HeaderPart::kBegun) return;
  WriteLine();
  WriteLine();
  WriteLine();
  if (upTo < HeaderPart::kName) return;
  Write(" Partiename: ");
  Write(game.gameName);
  if (upTo < HeaderPart::kVariant) return;
  Write(" (");
  Write(game.variantName);
  Write(", ");
  if (upTo < HeaderPart::kMaster) return;
  Write(" GM: ");
  Write(game.gameMasterName);
  WriteLine(")");
  if (upTo < HeaderPart::kSeason) return;
  WriteLine();
  if (upTo < HeaderPart::kTurn) return;
  Write(" Aktueller Zug: ");
  Write(SeasonNameAt(game.currentSeason));
  Write(" ");
  WriteLine(IntText(game.currentYear));
  WriteLine();
  if (upTo < HeaderPart::kAll) return;
  Write(" Die Daten von ");
  Write(IntText(game.numPlayers));
  WriteLine(" Spielern wurden gelesen.");
}

void ReadGameFileAndShowHeader(const GameFileBytes& file) {
  HeaderPart reached = HeaderPart::kNone;
  try {
    ParseGameFile(file.name, file.text, &reached);
  } catch (...) {
    // The console shows what was read before the problem, as a reader that showed the header
    // while it read would have.
    ShowGameHeader(reached);
    throw;
  }
  ShowGameHeader(HeaderPart::kAll);
}

void ReadGameFileQuietly(const std::string& fileName) {
  TextFileIn file;
  OpenForReading(file, fileName);
  ConvertGameFileText(file.name, file.content);
  ParseGameFile(file.name, file.content);
}

std::vector<std::string> CheckGameFile(const std::string& baseName) {
  std::vector<std::string> problems;
  CollectProblems(&problems);
  try {
    const GameFileBytes& file = ReadGameFileToCheck(baseName);
    ParseGameFile(file.name, file.text);
  } catch (const ReadingEnded&) {
    // Nothing after this problem can be read.
  } catch (...) {
    CollectProblems(nullptr);
    throw;
  }
  CollectProblems(nullptr);
  return problems;
}

void WaitBelowGameHeader() {
  GotoXY(43, 24);
  Write("...weiter mit Return");
  WaitForEnter();
}

void ReadGameFile(const std::string& baseName) {
  ReadGameFileAndShowHeader(ReadTurnGameFile(baseName));
  WaitBelowGameHeader();
}
