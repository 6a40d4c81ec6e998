/*
 * Plays the dialogue in which the game master enters the new number of centres for each country.
 * StartDialogue sets the global game and queues the keys, RedistributeCentres consumes them, and
 * the tests then compare screen rows, colours and country fields. Entries take effect only with
 * the final j, while n starts the questions again. When the keys run out, the dialogue leaves by
 * throwing RunEnd. Countries start at row 7, so the rows of the total, the message and the prompt
 * depend on how many there are.
 */
#include "market/centre_redistribution.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "market/market_test_support.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

// The question with the blank that ends " (j/n) : ", as the whole screen line.
std::string PromptLine() {
  // Padded to the full width for ScreenLine, since TrimmedLine would lose the blank at the end.
  std::string line(" Alle Angaben in Ordnung ? (j/n) : ");
  line.resize(kScreenColumns, ' ');
  return line;
}

// Autumn 1907 is the centre season of the game.
void StartDialogue(std::string_view keys, int16_t totalCentres,
                   const std::vector<int32_t>& centres) {
  // There are four names, so centres may hold at most four entries; a test with more countries
  // passes an empty list and fills them itself.
  const char* const names[] = {"Frankreich", "Italien", "Russland", "England"};
  StartTestConsole(keys);
  game.seasonsPerYear = 2;
  game.currentSeason = 2;
  game.centreChangeSeason = 2;
  SeasonNameAt(1) = "Frühjahr"_cp;
  SeasonNameAt(2) = "Herbst";
  game.currentYear = 1907;
  game.totalCentres = totalCentres;
  game.numCountries = static_cast<int16_t>(centres.size());
  for (std::size_t i = 0; i < centres.size(); ++i) {
    SetCountry(static_cast<int>(i) + 1, 100, centres[i], names[i]);
    // A marker no test types: it shows whether the dialogue wrote to newCentres at all.
    CountryAt(static_cast<int>(i) + 1).newCentres = 99;
  }
}

void ExpectHeader() {
  EXPECT_EQ(TrimmedLine(1), "");
  EXPECT_EQ(TrimmedLine(2), " Herbst 1907");
  EXPECT_EQ(TrimmedLine(3), "");
  EXPECT_EQ(TrimmedLine(4), " Neue Verteilung der Versorgungszentren");
  EXPECT_EQ(TrimmedLine(5), " ======================================");
  EXPECT_EQ(TrimmedLine(6), "");
}

TEST(CentreDialogue, LinesInTheirColumns) {
  // Two numbers for three countries: Italien has 0 centres and is not asked.
  StartDialogue(
      "6\r"
      "12\r"
      "j",
      0, {5, 0, 13});
  RedistributeCentres();
  ExpectHeader();
  EXPECT_EQ(TrimmedLine(7), " Frankreich" + Blanks(10) + " von " + Blanks(7) + "5" + " auf " +
                                Blanks(7) + "6" + " SC");
  EXPECT_EQ(TrimmedLine(8), " Italien" + Blanks(13) + " ist bereits ex!");
  EXPECT_EQ(TrimmedLine(9), " Russland" + Blanks(12) + " von " + Blanks(6) + "13" + " auf " +
                                Blanks(6) + "12" + " SC");
  // No total is enforced: no total line and none of its messages.
  EXPECT_EQ(TrimmedLine(10), "");
  EXPECT_EQ(ScreenLine(11), PromptLine());
  EXPECT_EQ(WhereY(), 12);

  for (int y : {7, 9}) {
    // Columns count from 1 here, but substr below counts from 0. The name takes columns 1 to 21, "
    // von " 22 to 26, the old number 27 to 34, " auf " 35 to 39, the input 40 to 47 and " SC" 48
    // to 50.
    EXPECT_TRUE(CellsHaveAttr(y, 1, 39, kNormalAttr)) << y;
    EXPECT_TRUE(CellsHaveAttr(y, 40, 47, kInputAttr)) << y;  // what the game master typed
    EXPECT_TRUE(CellsHaveAttr(y, 48, 80, kNormalAttr)) << y;
  }
  EXPECT_EQ(ScreenLine(7).substr(21, 5), " von ");
  EXPECT_EQ(ScreenLine(8).substr(21, 16), " ist bereits ex!");
  EXPECT_EQ(ScreenLine(9).substr(34, 5), " auf ");
  EXPECT_EQ(ScreenLine(9).substr(47, 3), " SC");

  EXPECT_EQ(CountryAt(1).centres, 6);
  EXPECT_EQ(CountryAt(2).centres, 0);
  // A country that is out gets 0 without being asked, in place of the 99 from StartDialogue.
  EXPECT_EQ(CountryAt(2).newCentres, 0);
  EXPECT_EQ(CountryAt(3).centres, 12);
  EXPECT_EQ(screen.bells, 0);
}

// Names are padded to 20 characters, and one of 20 or more gets a single blank instead. With 19
// characters the columns still hold; with 20 everything after the name moves one column to the
// right.
TEST(CentreDialogue, LongNamesKeepOneBlank) {
  struct Case {
    const char* name;
    int32_t centres;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"Grossherzogtum Baden", 3,  // 20 characters
       " Grossherzogtum Baden  von        3 auf        4 SC"},
      {"Koenigreich beider Sizilien", 0, " Koenigreich beider Sizilien  ist bereits ex!"},
      {"Koenigreich Sachsen", 3,  // 19 characters: the usual columns
       " Koenigreich Sachsen  von        3 auf        4 SC"},
      {"", 3, " " + Blanks(20) + " von        3 auf        4 SC"},
  };
  for (const Case& c : cases) {
    StartDialogue("4\rj", 0, {c.centres});
    CountryAt(1).name = c.name;
    RedistributeCentres();
    EXPECT_EQ(TrimmedLine(7), c.line) << c.name;
  }
}

// The map has 34 centres. 20 + 16 = 36 is too many, 20 + 14 = 34 uses them all, and 20 + 10 = 30
// leaves 4 neutral. The message only informs: j is accepted in all four cases.
TEST(CentreDialogue, TotalAgainstTheCentresOfTheMap) {
  struct Case {
    const char* keys;
    const char* total;
    const char* message;
  };
  const Case cases[] = {
      {"20\r16\rj", "       36", " So viele Zentren gibt es gar nicht!"},  // may still be confirmed
      {"20\r14\rj", "       34", " Alle Zentren sind vergeben!"},
      {"20\r10\rj", "       30", " Es sind noch 4 Zentren neutral!"},
      {"0\r0\rj", "        0", " Es sind noch 34 Zentren neutral!"},
  };
  for (const Case& c : cases) {
    // Set up anew for each case, because the confirmed numbers of the last one have replaced the
    // centres.
    StartDialogue(c.keys, 34, {17, 0, 17});
    RedistributeCentres();
    EXPECT_EQ(TrimmedLine(10), std::string(" Gesamt-Zahl der Zentren: ") + c.total) << c.keys;
    EXPECT_EQ(TrimmedLine(11), c.message) << c.keys;
    EXPECT_EQ(TrimmedLine(12), "") << c.keys;
    EXPECT_EQ(ScreenLine(13), PromptLine()) << c.keys;
    EXPECT_EQ(TrimmedLine(14), "") << c.keys;
  }
  // These are the results of the last case, where both countries were given 0.
  EXPECT_EQ(CountryAt(1).centres, 0);
  EXPECT_EQ(CountryAt(3).centres, 0);
}

TEST(CentreDialogue, NoStartsAgainFromAClearedScreen) {
  // The first pass types 7 and 20 and is refused; the second types only 9 and 8 again.
  StartDialogue(
      "7\r20\r"
      "n"
      "9\r8\r"
      "j",
      34, {5, 13});
  RedistributeCentres();
  ExpectHeader();
  EXPECT_EQ(TrimmedLine(7), " Frankreich" + Blanks(10) + " von " + Blanks(7) + "5" + " auf " +
                                Blanks(7) + "9" + " SC");  // the old number is shown again
  EXPECT_EQ(TrimmedLine(8), " Italien" + Blanks(13) + " von " + Blanks(6) + "13" + " auf " +
                                Blanks(7) + "8" + " SC");
  // 9 + 8 = 17: the total starts again from zero, without the 7 and 20 of the refused pass.
  EXPECT_EQ(TrimmedLine(9), " Gesamt-Zahl der Zentren: " + Blanks(7) + "17");
  EXPECT_EQ(TrimmedLine(10), " Es sind noch 17 Zentren neutral!");
  EXPECT_EQ(ScreenLine(12), PromptLine());
  for (int y = 13; y <= 25; ++y) EXPECT_EQ(TrimmedLine(y), "") << y;
  EXPECT_EQ(CountryAt(1).centres, 9);
  EXPECT_EQ(CountryAt(2).centres, 8);
}

// The keys end at the second country of the second pass. By then 7, 20 and 9 have been typed, yet
// the centres must still be 5 and 13.
TEST(CentreDialogue, CentresAreUntouchedUntilTheConfirmation) {
  StartDialogue(
      "7\r20\r"
      "n"
      "9\r",
      34, {5, 13});
  try {
    RedistributeCentres();
    FAIL() << "the dialogue ended without a confirmation";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
  EXPECT_EQ(CountryAt(1).centres, 5);
  EXPECT_EQ(CountryAt(2).centres, 13);
}

TEST(CentreDialogue, ACountryTypedAsZeroIsOutNextYear) {
  StartDialogue("0\r18\rj", 18, {4, 14});
  RedistributeCentres();
  EXPECT_EQ(CountryAt(1).centres, 0);
  EXPECT_EQ(CountryAt(2).centres, 18);

  // The second call works on the state the first one left, without StartDialogue. Frankreich now
  // has 0 centres, so one number is enough.
  AddTestKeys("18\rj");
  RedistributeCentres();
  EXPECT_EQ(TrimmedLine(7), " Frankreich" + Blanks(10) + " ist bereits ex!");
  EXPECT_EQ(TrimmedLine(9), " Gesamt-Zahl der Zentren: " + Blanks(7) + "18");
  EXPECT_EQ(TrimmedLine(10), " Alle Zentren sind vergeben!");
  EXPECT_EQ(CountryAt(1).centres, 0);
}

// Season 1 is not the centre season 2. The text written beforehand shows that the screen is not
// cleared, and the 99 that newCentres is not touched.
TEST(CentreDialogue, OtherSeasonsShowNothingAndChangeNothing) {
  StartDialogue("", 34, {5, 13});
  game.currentSeason = 1;
  Write("bleibt");
  RedistributeCentres();  // would end the input if it read a key
  EXPECT_EQ(TrimmedLine(1), "bleibt");
  EXPECT_EQ(CountryAt(1).centres, 5);
  EXPECT_EQ(CountryAt(1).newCentres, 99);
}

// Countries take rows 7 to 21, the total 22, the message 23, an empty row 24 and the prompt 25,
// the last row. No j is queued, as the line break after an answer would scroll the screen before
// it can be compared.
TEST(CentreDialogue, FifteenCountriesFillTheWindowWithThePromptOnTheLastLine) {
  std::string keys;
  for (int c = 1; c <= 15; ++c) keys += "1\r";
  StartDialogue(keys, 34, {});
  game.numCountries = 15;
  for (int c = 1; c <= 15; ++c) SetCountry(c, 100, 2, "Land " + std::to_string(c));
  try {
    RedistributeCentres();
    FAIL() << "the dialogue ended without an answer";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
  ExpectHeader();
  EXPECT_EQ(TrimmedLine(21).substr(0, 8), " Land 15");
  EXPECT_EQ(TrimmedLine(22), " Gesamt-Zahl der Zentren: " + Blanks(7) + "15");
  EXPECT_EQ(TrimmedLine(23), " Es sind noch 19 Zentren neutral!");
  EXPECT_EQ(ScreenLine(25), PromptLine());
}

// A wrapped total would also choose the wrong message: -25536 is below 30000 and would count as
// centres left over.
TEST(CentreDialogue, TotalOfLargeEntriesDoesNotWrap) {
  // Two entries of 20000 give 40000, which a 16-bit total would show as -25536.
  StartDialogue("20000\r20000\rj", 30000, {5, 13});
  RedistributeCentres();
  EXPECT_EQ(TrimmedLine(9), " Gesamt-Zahl der Zentren: " + Blanks(4) + "40000");
  EXPECT_EQ(TrimmedLine(10), " So viele Zentren gibt es gar nicht!");
}

}  // namespace
