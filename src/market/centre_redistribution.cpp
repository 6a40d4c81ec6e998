/*
 * Runs the console dialogue that gives each country its new number of supply centres. Entries are
 * collected in newCentres, and a refused confirmation starts the whole round again. The old
 * numbers in centres stay untouched until then, so each repeated round shows them unchanged.
 */
#include "market/centre_redistribution.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "journal/journal.h"
#include "state/game_state.h"

namespace {

constexpr int kNameWidth = 20;

void WriteHeader() {
  ClearScreen();
  WriteLine();
  WriteLine(" " + SeasonNameAt(game.currentSeason) + " " + IntText(game.currentYear));
  WriteLine();
  WriteLine(" Neue Verteilung der Versorgungszentren");
  WriteLine(" ======================================");
  WriteLine();
}

void WriteTotal() {
  // Each entry is at most 32767, so twenty of them fit 32 bits; a 16-bit total would wrap.
  int32_t total = 0;
  for (int c = 1; c <= game.numCountries; ++c) total += CountryAt(c).newCentres;
  WriteLine(" Gesamt-Zahl der Zentren: " + IntText(total, 9));
  // These cases only print a message and change no entry. With 34 centres in the game and 30 given
  // out, 4 are shown as neutral.
  if (total > game.totalCentres) {
    WriteLine(" So viele Zentren gibt es gar nicht!");
  } else if (total == game.totalCentres) {
    WriteLine(" Alle Zentren sind vergeben!");
  } else {
    WriteLine(" Es sind noch " + IntText(game.totalCentres - total) + " Zentren neutral!");
  }
}

}  // namespace

void ShowCentreLine(int c) {
  Country& country = CountryAt(c);
  // Pads the name to 20 columns, so that the numbers line up: a name of 7 letters gets 13 blanks.
  Write(" " + country.name + Fill(kNameWidth - static_cast<int>(country.name.size())));
  if (country.centres == 0) {
    WriteLine(" ist bereits ex!");
    // The final copy covers every country, so a value left in newCentres would bring this one
    // back.
    country.newCentres = 0;
    return;
  }
  Write(" von " + IntText(country.centres, 8) + " auf ");
  country.newCentres = AskCentres(c);
  WriteLine(" SC");
}

void RedistributeCentres() {
  if (game.currentSeason != game.centreChangeSeason) return;
  for (;;) {
    WriteHeader();
    for (int c = 1; c <= game.numCountries; ++c) ShowCentreLine(c);
    // A totalCentres of 0 leaves nothing to compare with, so the total is not shown.
    if (game.totalCentres != 0) WriteTotal();
    WriteLine();
    Write(" Alle Angaben in Ordnung ?");
    if (AskCentresConfirmed()) break;
  }
  for (int c = 1; c <= game.numCountries; ++c) {
    Country& country = CountryAt(c);
    country.centres = country.newCentres;
  }
}
