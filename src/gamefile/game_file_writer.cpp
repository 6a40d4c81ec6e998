/*
 * Turns the global game state into the lines of the game's .DAT file and reports the save on the
 * screen. WriteGameFile fills a TextFileOut in a fixed order, from the game's names through
 * seasons, years, centres and countries to the players, and ends with CloseFile. The layout is
 * positional: a count comes before the entries it announces, and a separator line closes each
 * block.
 */
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_text.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

constexpr std::string_view kSeparator =
    "*--------------------------------------------------------------------------*";

// The comment follows the number on the same line with nothing put between, so each caller's text
// starts with its own blank.
void WriteNumberLine(TextFileOut& file, int64_t value, std::string_view comment) {
  WriteText(file, IntText(value, 8));
  WriteTextLine(file, comment);
}

}  // namespace

void WriteGameFile(const std::string& baseName) {
  TextFileOut file;
  CreateForWriting(file, baseName + ".DAT");
  file.place = CommitPlace::kGameFile;
  // Room for about the whole file (a line of at most 40 bytes for each holding, 200 for each
  // country), so that its text is not copied again and again while it grows.
  const auto countries = static_cast<std::size_t>(game.numCountries);
  const auto players = static_cast<std::size_t>(game.numPlayers);
  // With 7 countries and 5 players this reserves 2048 + 1400 + 5 * 380 = 5348 bytes.
  file.content.reserve(2048 + 200 * countries + players * (100 + 40 * countries));
  WriteTextLine(file, game.gameName);
  WriteTextLine(file, game.variantName);
  WriteTextLine(file, game.gameMasterName);
  WriteTextLine(file, kSeparator);
  WriteNumberLine(file, game.currentSeason, " (aktuelle Jahreszeit)");
  WriteNumberLine(file, game.seasonsPerYear, " (maximale Jahreszeit)");
  // Exactly as many names as the number just written, counted from 1.
  for (int s = 1; s <= game.seasonsPerYear; ++s) WriteTextLine(file, SeasonNameAt(s));
  WriteTextLine(file, kSeparator);
  WriteNumberLine(file, game.currentYear, " (aktuelles Spieljahr)");
  WriteNumberLine(file, game.lastYear, " (letztes   Spieljahr)");
  WriteTextLine(file, kSeparator);
  WriteNumberLine(file, game.centreChangeSeason, " (Jahreszeit mit SC-Wechsel)");
  WriteNumberLine(file, game.totalCentres, " (Gesamtzahl an SCs - 0 = \"don't care\")");
  WriteNumberLine(file, game.victoryCentres,
                  " (SC-Siegbedingung  - 0 = \"don't care\", negativ = Wert minus Spieljahr)");
  WriteTextLine(file, kSeparator);
  WriteNumberLine(file, game.unitsPerTick,
                  " (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)");
  WriteTextLine(file, kSeparator);
  WriteNumberLine(file, game.numCountries, " (Anzahl der Länder)"_cp);
  WriteTextLine(file, kSeparator);
  // The order of the countries here is also the order of each player's holdings below.
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    WriteTextLine(file, country.name);
    WriteTextLine(file, country.currency);
    WriteNumberLine(file, country.rate, " (aktueller Kurs)");
    WriteNumberLine(file, country.centres, " (Anzahl Zentren)");
    WriteTextLine(file, kSeparator);
  }
  WriteNumberLine(file, game.numPlayers, " (Anzahl der Spieler)");
  WriteTextLine(file, kSeparator);
  for (int p = 1; p <= game.numPlayers; ++p) {
    const Player& player = PlayerAt(p);
    WriteTextLine(file, player.pseudonym);
    // Cash is kept in hundredths: 1234 stands for 12.34 Kj.
    WriteNumberLine(file, player.cash, " ( * 0.01 Kj Bargeld )");
    // A holding of zero gets its line too, so the nth line always belongs to the nth country; slot
    // 0 of holdings is not written.
    for (int c = 1; c <= game.numCountries; ++c) {
      WriteNumberLine(file, player.holdings[static_cast<std::size_t>(c)],
                      " (" + CountryAt(c).currency + ")");
    }
    WriteTextLine(file, kSeparator);
  }
  CloseFile(file);
}

// Takes the count from the game state and checks nothing about the file, so it belongs after a
// successful write.
void ShowGameFileSaved() {
  Write(" Die Daten von ");
  Write(IntText(game.numPlayers));
  Write(" Spielern wurden gespeichert.");
  ClearToEndOfLine();  // the last dialogue's text may still stand on this line
  WriteLine();
}
