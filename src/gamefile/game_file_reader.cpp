#include <limits>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_text.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file.h"
#include "gamefile/text_reader.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

// A number field as read: its value and where it stands, for the messages of later checks.
struct NumberField {
  int64_t value = 0;
  NumberToken token;
};

// " Fehler in NAME.DAT, Zeile N: <problem> für <what> (<rule>)." The problem quotes the number as
// it stands in the file, so the game master finds it.
[[noreturn]] void FieldError(const TextFileIn& file, const NumberToken& token,
                             std::string_view what, std::string_view rule) {
  std::string text(" Fehler in ");
  text += file.name;
  text += ", Zeile ";
  text += std::to_string(token.line);
  text += ": ";
  if (token.text.empty()) {
    text += "Dateiende statt einer Zahl";
  } else {
    text += std::string("ungültige Zahl \""_cp);
    text += token.text;
    if (token.tooLong) text += "...";
    text += '"';
  }
  text += std::string(" für "_cp);
  text += what;
  if (!rule.empty()) {
    text += " (";
    text += rule;
    text += ')';
  }
  text += '.';
  ErrorStop(std::move(text));
}

constexpr std::string_view kInt32Range = "erlaubt: -2147483648 bis 2147483647";
constexpr std::string_view kInt16Range = "erlaubt: -32768 bis 32767";
constexpr std::string_view kNotNegative = "negativ nicht erlaubt";

// Reads a number field; past the end of the file it is 0.
NumberField ReadNumber(TextFileIn& file, std::string_view what, bool int16) {
  NumberField field;
  field.token = ReadNumberToken(file);
  if (field.token.text.empty()) return field;
  const ParsedNumber number = ParseNumber(field.token.text);
  if (field.token.tooLong || !number.valid) FieldError(file, field.token, what, {});
  if (!number.fits32) FieldError(file, field.token, what, kInt32Range);
  if (int16 && (number.value < std::numeric_limits<int16_t>::min() ||
                number.value > std::numeric_limits<int16_t>::max())) {
    FieldError(file, field.token, what, kInt16Range);
  }
  field.value = number.value;
  return field;
}

int16_t ReadInt16(TextFileIn& file, std::string_view what) {
  return static_cast<int16_t>(ReadNumber(file, what, true).value);
}

// A count of table entries: at most the table's capacity; 0 or below leaves the table empty.
int16_t ReadCount(TextFileIn& file, std::string_view what, int capacity) {
  const NumberField field = ReadNumber(file, what, true);
  if (field.value > capacity) {
    FieldError(file, field.token, what, std::string("höchstens "_cp) + std::to_string(capacity));
  }
  return static_cast<int16_t>(field.value);
}

// A value that the valuation and the market divide by or add up: never below 0.
int32_t ReadNotNegative(TextFileIn& file, std::string_view what) {
  const NumberField field = ReadNumber(file, what, false);
  if (field.value < 0) FieldError(file, field.token, what, kNotNegative);
  return static_cast<int32_t>(field.value);
}

std::string OfCountry(std::string_view what, int c) {
  return std::string(what) + " von Land " + std::to_string(c);
}

std::string OfPlayer(std::string_view what, int p) {
  return std::string(what) + " von Spieler " + std::to_string(p);
}

void ReadCountry(TextFileIn& file, int c) {
  Country& country = CountryAt(c);
  country.name = ReadTextField(file);
  country.currency = ReadTextField(file);
  const std::string rateWhat = OfCountry("den Kurs", c);
  const NumberField rate = ReadNumber(file, rateWhat, false);
  if (rate.value < 0) FieldError(file, rate.token, rateWhat, kNotNegative);
  country.rate = static_cast<int32_t>(rate.value);
  country.centres = ReadNotNegative(file, OfCountry("die Anzahl Zentren", c));
  // A country with centres but no rate would make its cost per SP 0 and every SP value of
  // cash a division by it.
  if (country.centres > 0 && country.rate == 0) {
    FieldError(file, rate.token, rateWhat,
               "bei " + std::to_string(country.centres) + " Zentren mindestens 1");
  }
  SkipLine(file);
}

void ReadPlayer(TextFileIn& file, int p) {
  Player& player = PlayerAt(p);
  player.pseudonym = ReadTextField(file);
  player.cash = ReadNotNegative(file, OfPlayer("das Bargeld", p));
  for (int c = 1; c <= game.numCountries; ++c) {
    const std::string what =
        OfPlayer("den Vorrat", p) + std::string(" in der Währung von Land "_cp) + std::to_string(c);
    player.holdings[static_cast<std::size_t>(c)] =
        static_cast<int32_t>(ReadNumber(file, what, false).value);
  }
  player.noMovesReceived = false;
  player.purchasesReduced = false;
  SkipLine(file);
}

}  // namespace

void ReadGameFile(const std::string& baseName) {
  TextFileIn file;
  OpenForReading(file, baseName + ".DAT");
  WriteLine();
  WriteLine();
  WriteLine();
  game.gameName = ReadTextField(file);
  Write(" Partiename: ");
  Write(game.gameName);
  game.variantName = ReadTextField(file);
  Write(" (");
  Write(game.variantName);
  Write(", ");
  game.gameMasterName = ReadTextField(file);
  Write(" GM: ");
  Write(game.gameMasterName);
  WriteLine(")");

  SkipLine(file);
  {
    const NumberField season = ReadNumber(file, "die aktuelle Jahreszeit", true);
    if (season.value < 1 || season.value > kMaxSeasons) {
      FieldError(file, season.token, "die aktuelle Jahreszeit",
                 "erlaubt: 1 bis " + std::to_string(kMaxSeasons));
    }
    game.currentSeason = static_cast<int16_t>(season.value);
  }
  WriteLine();
  game.seasonsPerYear = ReadCount(file, "die maximale Jahreszeit", kMaxSeasons);
  for (int s = 1; s <= game.seasonsPerYear; ++s) SeasonNameAt(s) = ReadTextField(file);
  SkipLine(file);
  game.currentYear = ReadInt16(file, "das aktuelle Spieljahr");
  Write(" Aktueller Zug: ");
  Write(SeasonNameAt(game.currentSeason));
  Write(" ");
  WriteLine(IntText(game.currentYear));
  WriteLine();

  game.lastYear = ReadInt16(file, "das letzte Spieljahr");
  SkipLine(file);
  game.centreChangeSeason = ReadInt16(file, "die Jahreszeit mit SC-Wechsel");
  {
    const NumberField total = ReadNumber(file, "die Gesamtzahl an SCs", true);
    if (total.value < 0) FieldError(file, total.token, "die Gesamtzahl an SCs", kNotNegative);
    game.totalCentres = static_cast<int16_t>(total.value);
  }
  game.victoryCentres = ReadInt16(file, "die SC-Siegbedingung");
  SkipLine(file);
  {
    constexpr std::string_view what = "die Anzahl ge- bzw. verkaufter WE pro Kursschwankung";
    const NumberField units = ReadNumber(file, what, true);
    // The market divides every net demand by it.
    if (units.value == 0) FieldError(file, units.token, what, "0 nicht erlaubt");
    game.unitsPerTick = static_cast<int16_t>(units.value);
  }
  SkipLine(file);
  game.numCountries = ReadCount(file, "die Anzahl der Länder"_cp, kMaxCountries);
  SkipLine(file);
  for (int c = 1; c <= game.numCountries; ++c) ReadCountry(file, c);
  game.numPlayers = ReadCount(file, "die Anzahl der Spieler", kMaxPlayers);
  SkipLine(file);
  for (int p = 1; p <= game.numPlayers; ++p) ReadPlayer(file, p);

  Write(" Die Daten von ");
  Write(IntText(game.numPlayers));
  WriteLine(" Spielern wurden gelesen.");
  GotoXY(43, 24);
  Write("...weiter mit Return");
  WaitForEnter();
  CloseFile(file);
}
