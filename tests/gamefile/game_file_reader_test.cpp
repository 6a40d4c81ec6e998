/*
 * Feeds whole game files to the reader and compares the game state, the console and the way the
 * run ends. Many files come from the 37 lines of the example: a test changes, cuts or adds lines,
 * joins them, and passes the bytes to ReadAsGameFile. The RunEnd it gives has exit code -1 when
 * the file was read, and kExitError with a message when it was refused. Messages count lines from
 * 1 and the vectors count from 0, so lines[33] is "Zeile 34". The game state is global, so a test
 * with several reads looks at what the latest one left.
 */
#include <string>
#include <vector>

#include "game_file_test_support.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

using GameFileReader = FileTest;

TEST_F(GameFileReader, TheExampleFillsTheState) {
  PutFile("SPIEL.DAT", DataFile("example.dat"));
  // The Return answers the prompt that ends the header; without it the read would end the run
  // because the input is used up.
  StartTestConsole("\r");
  // Per-run fields that the reader must set or leave alone.
  PlayerAt(1).noMovesReceived = true;
  // Each preset differs from the value a fresh player would be expected to have, so that a field
  // the reader clears can be told from one it never touches.
  PlayerAt(1).purchasesReduced = true;
  PlayerAt(1).orders[1] = 5;
  game.nextDeadline = "1. Mai";
  ReadGameFile("SPIEL");

  EXPECT_EQ(game.gameName, "Testpartie Nord");
  EXPECT_EQ(game.variantName, "Diplomacy mit Börse"_cp);
  EXPECT_EQ(game.gameMasterName, "Hans Müller"_cp);
  EXPECT_EQ(game.currentSeason, 1);
  EXPECT_EQ(game.seasonsPerYear, 2);
  EXPECT_EQ(SeasonNameAt(1), "Frühjahr"_cp);
  EXPECT_EQ(SeasonNameAt(2), "Herbst");
  EXPECT_EQ(game.currentYear, 3);
  EXPECT_EQ(game.lastYear, 10);
  EXPECT_EQ(game.centreChangeSeason, 2);
  EXPECT_EQ(game.totalCentres, 0);
  EXPECT_EQ(game.victoryCentres, 0);
  EXPECT_EQ(game.unitsPerTick, 10);
  ASSERT_EQ(game.numCountries, 2);
  EXPECT_EQ(CountryAt(1).name, "Österreich"_cp);
  EXPECT_EQ(CountryAt(1).currency, "Gulden");
  EXPECT_EQ(CountryAt(1).rate, 150);
  EXPECT_EQ(CountryAt(1).centres, 3);
  EXPECT_EQ(CountryAt(2).name, "Türkei"_cp);
  EXPECT_EQ(CountryAt(2).currency, "Piaster");
  // A rate of 0 is accepted here because country 2 has no centres; country 1, with 3 centres,
  // would be refused with it.
  EXPECT_EQ(CountryAt(2).rate, 0);
  EXPECT_EQ(CountryAt(2).centres, 0);
  ASSERT_EQ(game.numPlayers, 1);
  const Player& player = PlayerAt(1);
  EXPECT_EQ(player.pseudonym, "Graf Zahl");
  // Cash stays in the file's unit of 0.01 Kj, so 750 stands for 7.50 Kj.
  EXPECT_EQ(player.cash, 750);
  EXPECT_EQ(player.holdings[1], 40);
  EXPECT_EQ(player.holdings[2], 0);
  // The reader resets these two flags, while the orders and the deadline keep what was set before
  // the read.
  EXPECT_FALSE(player.noMovesReceived);
  EXPECT_FALSE(player.purchasesReduced);
  EXPECT_EQ(player.orders[1], 5);
  EXPECT_EQ(game.nextDeadline, "1. Mai");
}

TEST_F(GameFileReader, TheHeaderOnTheConsole) {
  // The prompt passes over "x" and Escape and goes on at the Return, so the read ends normally.
  ASSERT_EQ(ReadAsGameFile(DataFile("example.dat"), "x\x1b\r").exitCode, -1);
  EXPECT_EQ(TrimmedLine(1), "");
  EXPECT_EQ(TrimmedLine(2), "");
  EXPECT_EQ(TrimmedLine(3), "");
  EXPECT_EQ(TrimmedLine(4),
            " Partiename: Testpartie Nord (Diplomacy mit Börse,  GM: Hans Müller)"_cp);
  EXPECT_EQ(TrimmedLine(5), "");
  EXPECT_EQ(TrimmedLine(6), " Aktueller Zug: Frühjahr 3"_cp);
  EXPECT_EQ(TrimmedLine(7), "");
  EXPECT_EQ(TrimmedLine(8), " Die Daten von 1 Spielern wurden gelesen.");
  for (int y = 9; y <= 23; ++y) EXPECT_EQ(TrimmedLine(y), "") << y;
  // 42 blanks and the 20 characters of the prompt fill columns 1 to 62, which leaves the cursor in
  // column 63. An echoed key would have moved it on.
  EXPECT_EQ(TrimmedLine(24), std::string(42, ' ') + "...weiter mit Return");
  EXPECT_EQ(WhereX(), 63);  // the keys were not echoed
  EXPECT_EQ(WhereY(), 24);
}

// A file that stops the reading shows the header as far as its fields were read, and the
// cursor stands where that part of it ends.
TEST_F(GameFileReader, AStopShowsTheHeaderAsFarAsItWasRead) {
  const std::string name(" Partiename: Testpartie Nord (Diplomacy mit Börse,  GM: Hans Müller)"_cp);
  const std::string turn(" Aktueller Zug: Frühjahr 3"_cp);
  struct Case {
    std::size_t brokenLine;           // 0-based
    std::vector<std::string> screen;  // lines 1 to 8
    int cursorY;
  };
  // The second case shows no more text than the first, but its cursor is one row lower: once the
  // season has been read, the blank row under the game's name is done as well.
  const Case cases[] = {
      {4, {"", "", "", name, "", "", "", ""}, 5},     // the current season
      {9, {"", "", "", name, "", "", "", ""}, 6},     // the current year
      {22, {"", "", "", name, "", turn, "", ""}, 8},  // a rate: all but the count of players
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brokenLine);
    std::vector<std::string> lines = ExampleLines();
    // "1x" is refused wherever a number is expected, so one text serves for all the broken lines.
    lines[c.brokenLine] = "      1x (kaputt)";
    const RunEnd end = ReadAsGameFile(JoinLines(lines));
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_NE(end.message.find(", Zeile " + std::to_string(c.brokenLine + 1) + ":"),
              std::string::npos)
        << end.message;
    // Row 24 must be empty too, since a run that stops while reading never gets to the prompt.
    for (int y = 1; y <= 24; ++y) {
      EXPECT_EQ(TrimmedLine(y), y <= 8 ? c.screen[static_cast<std::size_t>(y - 1)] : "") << y;
    }
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), c.cursorY);
  }
}

TEST_F(GameFileReader, TheHeaderWaitsForEnter) {
  // None of these three keys is Enter, so the prompt uses them up and the run ends for want of
  // input.
  EXPECT_EQ(ReadAsGameFile(DataFile("example.dat"), "jn ").exitCode, kExitInputEnded);
}

TEST_F(GameFileReader, ASeasonBeyondTheNamedOnesShowsAnEmptyName) {
  std::vector<std::string> lines = ExampleLines();
  // The current season may be 1 to 5 whatever the number of seasons per year. The example names
  // two, so season 5 is valid but has no name.
  lines[4] = "       5 (aktuelle Jahreszeit)";
  ASSERT_EQ(ReadAsGameFile(JoinLines(lines)).exitCode, -1);
  EXPECT_EQ(game.currentSeason, 5);
  // The empty name leaves two blanks before the year. The 19 characters include the blank after
  // the 3, so a longer year would not match.
  EXPECT_EQ(ScreenLine(6).substr(0, 19), " Aktueller Zug:  3 ");
}

TEST_F(GameFileReader, AHandWrittenFileIsReadThroughItsOddities) {
  // A "$" marks a hexadecimal number, with digits in either case: "$1e" is 16 + 14 = 30 and "$2EE"
  // is 512 + 224 + 14 = 750. Empty and blank lines before a number are skipped.
  ASSERT_EQ(ReadAsGameFile(DataFile("handwritten.dat")).exitCode, -1);
  EXPECT_EQ(game.gameName, "Testpartie Süd"_cp);            // LF alone
  EXPECT_EQ(game.variantName, "Variante mit Eigenheiten");  // CR alone
  EXPECT_EQ(game.gameMasterName, "Spielleiterin Ute");
  EXPECT_EQ(game.currentSeason, 1);   // after an empty line, without comment
  EXPECT_EQ(game.seasonsPerYear, 2);  // "$2"
  // Blanks at the end of a name belong to it and are kept.
  EXPECT_EQ(SeasonNameAt(1), "Frühling  "_cp);
  EXPECT_EQ(game.currentYear, 3);      // "+3" and a tab
  EXPECT_EQ(game.lastYear, 10);        // "$0A" after a line of blanks and tabs
  EXPECT_EQ(game.totalCentres, 0);     // "-0"
  EXPECT_EQ(game.victoryCentres, 30);  // "$1e"
  EXPECT_EQ(game.unitsPerTick, 12);
  EXPECT_EQ(CountryAt(1).rate, 150);
  EXPECT_EQ(CountryAt(2).name, "Türkei"_cp);
  EXPECT_EQ(PlayerAt(1).cash, 750);  // "$2EE"
  EXPECT_EQ(PlayerAt(1).holdings[1], 40);
  EXPECT_EQ(PlayerAt(1).holdings[2], 0);  // then a closing line of any text, without line end
}

// Changes to the example, each giving one error stop.
struct ErrorCase {
  const char* name;
  // A plain function pointer, which the lambdas without captures convert to. The lines are built
  // when the case runs, each time from a fresh copy of the example.
  std::vector<std::string> (*change)();
  std::string_view message;
};

// The example with one line replaced. n counts from 1 like the line numbers in the messages and
// must name an existing line, 1 to 37, as the index is not checked.
std::vector<std::string> WithLine(int n, const std::string& text) {
  std::vector<std::string> lines = ExampleLines();
  lines[static_cast<std::size_t>(n - 1)] = text;
  return lines;
}

TEST_F(GameFileReader, MalformedFilesAndValuesBeyondTheLimitsStopTheRun) {
  const ErrorCase cases[] = {
      {"no blank before the comment", [] { return WithLine(19, "       5( Anzahl der Länder)"); },
       " Fehler in SPIEL.DAT, Zeile 19: ungültige Zahl \"5(\" für die Anzahl der Länder."_cp},
      {"not a number", [] { return WithLine(36, "     1.5 (Piaster)"); },
       " Fehler in SPIEL.DAT, Zeile 36: ungültige Zahl \"1.5\" für den Vorrat von Spieler 1 in "
       "der Währung von Land 2."_cp},
      {"beyond 32 bits", [] { return WithLine(34, "4294967296 ( * 0.01 Kj Bargeld )"); },
       " Fehler in SPIEL.DAT, Zeile 34: ungültige Zahl \"4294967296\" für das Bargeld von "
       "Spieler 1 (erlaubt: -2147483648 bis 2147483647)."_cp},
      {"hex beyond 32 bits", [] { return WithLine(35, "$80000000 (Gulden)"); },
       " Fehler in SPIEL.DAT, Zeile 35: ungültige Zahl \"$80000000\" für den Vorrat von "
       "Spieler 1 in der Währung von Land 1 (erlaubt: -2147483648 bis 2147483647)."_cp},
      {"int16 beyond 16 bits", [] { return WithLine(10, "   32768 (aktuelles Spieljahr)"); },
       " Fehler in SPIEL.DAT, Zeile 10: ungültige Zahl \"32768\" für das aktuelle Spieljahr "
       "(erlaubt: -32768 bis 32767)."_cp},
      {"int16 below 16 bits", [] { return WithLine(11, "  -32769 (letztes   Spieljahr)"); },
       " Fehler in SPIEL.DAT, Zeile 11: ungültige Zahl \"-32769\" für das letzte Spieljahr "
       "(erlaubt: -32768 bis 32767)."_cp},
      {"21 countries", [] { return WithLine(19, "      21 (Anzahl der Länder)"); },
       " Fehler in SPIEL.DAT, Zeile 19: ungültige Zahl \"21\" für die Anzahl der Länder "
       "(höchstens 20)."_cp},
      {"21 players", [] { return WithLine(31, "     $15 (Anzahl der Spieler)"); },
       " Fehler in SPIEL.DAT, Zeile 31: ungültige Zahl \"$15\" für die Anzahl der Spieler "
       "(höchstens 20)."_cp},
      {"6 seasons", [] { return WithLine(6, "       6 (maximale Jahreszeit)"); },
       " Fehler in SPIEL.DAT, Zeile 6: ungültige Zahl \"6\" für die maximale Jahreszeit "
       "(höchstens 5)."_cp},
      {"current season 0", [] { return WithLine(5, "       0 (aktuelle Jahreszeit)"); },
       " Fehler in SPIEL.DAT, Zeile 5: ungültige Zahl \"0\" für die aktuelle Jahreszeit "
       "(erlaubt: 1 bis 5)."_cp},
      {"current season 6", [] { return WithLine(5, "       6 (aktuelle Jahreszeit)"); },
       " Fehler in SPIEL.DAT, Zeile 5: ungültige Zahl \"6\" für die aktuelle Jahreszeit "
       "(erlaubt: 1 bis 5)."_cp},
      {"current season -1", [] { return WithLine(5, "      -1 (aktuelle Jahreszeit)"); },
       " Fehler in SPIEL.DAT, Zeile 5: ungültige Zahl \"-1\" für die aktuelle Jahreszeit "
       "(erlaubt: 1 bis 5)."_cp},
      {"a missing number line",
       [] {
         std::vector<std::string> lines = ExampleLines();
         lines.erase(lines.begin() + 12);  // the season with centre changes
         return lines;
       },
       " Fehler in SPIEL.DAT, Zeile 15: ungültige Zahl "
       "\"*-------------------------------...\" für die SC-Siegbedingung."_cp},
      {"an empty line before a separator",
       [] {
         std::vector<std::string> lines = ExampleLines();
         lines.insert(lines.begin() + 3, "");
         return lines;
       },
       " Fehler in SPIEL.DAT, Zeile 5: ungültige Zahl \"*-------------------------------...\" "
       "für die aktuelle Jahreszeit."_cp},
      {"the file ends before the current season",
       [] {
         std::vector<std::string> lines = ExampleLines();
         lines.resize(4);
         return lines;
       },
       " Fehler in SPIEL.DAT, Zeile 5: Dateiende statt einer Zahl für die aktuelle "
       "Jahreszeit."_cp},
      // The valuation and the market divide by these or rely on their sign.
      {"no units per tick",
       [] { return WithLine(17, "       0 (Anzahl ge- bzw. verkaufter WE pro Kursschwankung)"); },
       " Fehler in SPIEL.DAT, Zeile 17: ungültige Zahl \"0\" für die Anzahl ge- bzw. verkaufter "
       "WE pro Kursschwankung (0 nicht erlaubt)."_cp},
      {"negative total of centres", [] { return WithLine(14, "      -1 (Gesamtzahl an SCs)"); },
       " Fehler in SPIEL.DAT, Zeile 14: ungültige Zahl \"-1\" für die Gesamtzahl an SCs "
       "(negativ nicht erlaubt)."_cp},
      {"centres without a rate", [] { return WithLine(23, "       0 (aktueller Kurs)"); },
       " Fehler in SPIEL.DAT, Zeile 23: ungültige Zahl \"0\" für den Kurs von Land 1 (bei 3 "
       "Zentren mindestens 1)."_cp},
      {"negative rate", [] { return WithLine(28, "      -5 (aktueller Kurs)"); },
       " Fehler in SPIEL.DAT, Zeile 28: ungültige Zahl \"-5\" für den Kurs von Land 2 (negativ "
       "nicht erlaubt)."_cp},
      {"negative centres", [] { return WithLine(29, "      -1 (Anzahl Zentren)"); },
       " Fehler in SPIEL.DAT, Zeile 29: ungültige Zahl \"-1\" für die Anzahl Zentren von Land 2 "
       "(negativ nicht erlaubt)."_cp},
      {"negative cash", [] { return WithLine(34, "      -1 ( * 0.01 Kj Bargeld )"); },
       " Fehler in SPIEL.DAT, Zeile 34: ungültige Zahl \"-1\" für das Bargeld von Spieler 1 "
       "(negativ nicht erlaubt)."_cp},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = JoinLines(c.change());
    const RunEnd end = ReadAsGameFile(bytes);
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_EQ(end.message, c.message);
    // A refused file stays on disk byte for byte, so the user can correct it.
    EXPECT_EQ(FileBytes("SPIEL.DAT"), bytes);
  }
}

// The accepted side of the limits above. In "-$80000000" the sign counts before the range is
// checked: the same digits without it are one above the largest value and are refused.
TEST_F(GameFileReader, TheLimitsThemselvesAreAccepted) {
  std::vector<std::string> lines = ExampleLines();
  lines[4] = "       5 (aktuelle Jahreszeit)";
  lines[9] = "  -32768 (aktuelles Spieljahr)";
  lines[10] = "   32767 (letztes   Spieljahr)";
  lines[33] = "2147483647 ( * 0.01 Kj Bargeld )";
  lines[34] = "-2147483648 (Gulden)";
  lines[35] = "-$80000000 (Piaster)";
  ASSERT_EQ(ReadAsGameFile(JoinLines(lines)).exitCode, -1);
  EXPECT_EQ(game.currentYear, -32768);
  EXPECT_EQ(game.lastYear, 32767);
  EXPECT_EQ(PlayerAt(1).cash, 2147483647);
  // Written as a difference because 2147483648 does not fit a 32-bit int, so the minus sign would
  // apply to a value of a wider type.
  EXPECT_EQ(PlayerAt(1).holdings[1], -2147483647 - 1);
  EXPECT_EQ(PlayerAt(1).holdings[2], -2147483647 - 1);
}

// A file is read whole or not at all: one that has lost fields (cut short, or ended early by a
// Ctrl-Z) or holds more than its counts announce would otherwise be saved with the loss.
struct WholeFileCase {
  const char* name;
  // Bytes instead of lines, because the cases also cut inside a line or leave out its line end.
  std::string bytes;
  std::string_view message;  // empty: the file is read
};

std::string Example() {
  return JoinLines(ExampleLines());
}

// The first n lines of the example, each with its line end. Its size is also the offset at which
// line n + 1 starts in Example(). n is at most 37; a larger one would add empty lines.
std::string FirstLines(std::size_t n) {
  std::vector<std::string> lines = ExampleLines();
  lines.resize(n);
  return JoinLines(lines);
}

// Takes off the CR LF, two bytes, so the given text must end in one.
std::string WithoutLastLineEnd(std::string bytes) {
  bytes.resize(bytes.size() - 2);
  return bytes;
}

TEST_F(GameFileReader, AFileIsReadWholeOrNotAtAll) {
  const std::string playerBlock =
      "Kapit\x84n Nemo\r\n     100 ( * 0.01 Kj Bargeld )\r\n       0 (Gulden)\r\n"
      "       0 (Piaster)\r\n"
      "*--------------------------------------------------------------------------*\r\n";
  const WholeFileCase cases[] = {
      {"an empty file", "",
       " Fehler in SPIEL.DAT, Zeile 1: Dateiende statt eines Textes für den Partienamen."_cp},
      {"cut after the cash, without its line end", WithoutLastLineEnd(FirstLines(34)),
       " Fehler in SPIEL.DAT, Zeile 35: Dateiende statt einer Zahl für den Vorrat von Spieler 1 "
       "in der Währung von Land 1."_cp},
      {"cut after the cash, with blanks on a last line without its line end",
       FirstLines(34) + "   ",
       " Fehler in SPIEL.DAT, Zeile 35: Dateiende statt einer Zahl für den Vorrat von Spieler 1 "
       "in der Währung von Land 1."_cp},
      {"cut after a country block", FirstLines(25),
       " Fehler in SPIEL.DAT, Zeile 26: Dateiende statt eines Textes für den Namen von Land 2."_cp},
      {"a Ctrl-Z in a name",
       FirstLines(25) + "T\x81r\x1akei\r\n" + Example().substr(FirstLines(26).size()),
       " Fehler in SPIEL.DAT, Zeile 27: Dateiende statt eines Textes für die Währung von "
       "Land 2."_cp},
      {"cut before the closing line", FirstLines(36),
       " Fehler in SPIEL.DAT, Zeile 37: Die abschließende Trennlinie fehlt; die Datei ist "
       "vielleicht abgeschnitten."_cp},
      {"cut inside the last number", WithoutLastLineEnd(FirstLines(35)) + "\r\n       0",
       " Fehler in SPIEL.DAT, Zeile 37: Die abschließende Trennlinie fehlt; die Datei ist "
       "vielleicht abgeschnitten."_cp},
      {"a Ctrl-Z instead of the closing line", FirstLines(36) + "\x1a",
       " Fehler in SPIEL.DAT, Zeile 37: Die abschließende Trennlinie fehlt; die Datei ist "
       "vielleicht abgeschnitten."_cp},
      {"a player block too many", Example() + playerBlock,
       " Fehler in SPIEL.DAT, Zeile 38: Nach dem Ende der Spieldaten folgt noch etwas; die Datei "
       "enthält mehr Länder oder Spieler, als ihre Anzahlen angeben."_cp},
      {"text after blank lines", Example() + "\r\n  \t\r\nx\r\n",
       " Fehler in SPIEL.DAT, Zeile 40: Nach dem Ende der Spieldaten folgt noch etwas; die Datei "
       "enthält mehr Länder oder Spieler, als ihre Anzahlen angeben."_cp},
      {"a name of 256 characters",
       FirstLines(32) + std::string(256, 'p') + "\r\n" + Example().substr(FirstLines(33).size()),
       " Fehler in SPIEL.DAT, Zeile 33: Text länger als 255 Zeichen für das Pseudonym von "
       "Spieler 1."_cp},
      {"a season name of 300 characters",
       FirstLines(6) + std::string(300, 'x') + "\r\n" + Example().substr(FirstLines(7).size()),
       " Fehler in SPIEL.DAT, Zeile 7: Text länger als 255 Zeichen für den Namen der "
       "Jahreszeit 1."_cp},
      {"the closing line without line end", WithoutLastLineEnd(Example()), {}},
      {"an empty closing line", FirstLines(36) + "\r\n", {}},
      {"blank lines, blanks and tabs after it", Example() + "\r\n   \r\n\t \t\n\r\n", {}},
      {"anything after a Ctrl-Z", Example() + "\x1a" + playerBlock, {}},
      {"a name of 255 characters",
       FirstLines(32) + std::string(255, 'p') + "\r\n" + Example().substr(FirstLines(33).size()),
       {}},
  };
  for (const WholeFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunEnd end = ReadAsGameFile(c.bytes);
    // An empty message marks a file that must be read. Then the count of players and the last
    // field of the file are checked, to show that the reading went through to the end.
    if (c.message.empty()) {
      EXPECT_EQ(end.exitCode, -1) << end.message;
      EXPECT_EQ(game.numPlayers, 1);
      EXPECT_EQ(PlayerAt(1).holdings[2], 0);
    } else {
      EXPECT_EQ(end.exitCode, kExitError);
      EXPECT_EQ(end.message, c.message);
    }
    // Holds for both outcomes: reading never changes the file, even when ignored text follows its
    // end.
    EXPECT_EQ(FileBytes("SPIEL.DAT"), c.bytes);
  }
}

// With no players the player count is the last field, and the separator after it closes the
// file.
TEST_F(GameFileReader, WithoutPlayersTheSeparatorAfterTheCountClosesTheFile) {
  std::vector<std::string> lines = ExampleLines();
  // Keeps everything up to the separator after the count of players and drops the only player
  // block, to match the count of 0 set next.
  lines.resize(32);
  lines[30] = "       0 (Anzahl der Spieler)";
  ASSERT_EQ(ReadAsGameFile(JoinLines(lines)).exitCode, -1);
  EXPECT_EQ(game.numPlayers, 0);
  lines.resize(31);
  const RunEnd end = ReadAsGameFile(JoinLines(lines));
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler in SPIEL.DAT, Zeile 32: Die abschließende Trennlinie fehlt; die Datei ist "
            "vielleicht abgeschnitten."_cp);
}

TEST_F(GameFileReader, CountsOfZeroOrBelowLeaveTheTablesEmpty) {
  // No season names, no country blocks: the player block is pseudonym, cash and separator.
  const std::string sep =
      "*--------------------------------------------------------------------------*";
  const std::vector<std::string> lines = {
      "Klein",
      "Variante",
      "GM",
      sep,
      "       1 (aktuelle Jahreszeit)",
      "      -1 (maximale Jahreszeit)",
      sep,
      "       3 (aktuelles Spieljahr)",
      "      10 (letztes   Spieljahr)",
      sep,
      "       2 (Jahreszeit mit SC-Wechsel)",
      "       0 (Gesamtzahl an SCs - 0 = \"don't care\")",
      "       0 (SC-Siegbedingung  - 0 = \"don't care\", negativ = Wert minus Spieljahr)",
      sep,
      "      10 (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)",
      sep,
      std::string("      -2 (Anzahl der Länder)"_cp),
      sep,
      "       1 (Anzahl der Spieler)",
      sep,
      "Graf Zahl",
      "     750 ( * 0.01 Kj Bargeld )",
      sep};
  const std::string bytes = JoinLines(lines);
  ASSERT_EQ(ReadAsGameFile(bytes).exitCode, -1);
  // Negative counts are kept as read and not raised to 0, which lets the writer put the same
  // numbers back.
  EXPECT_EQ(game.seasonsPerYear, -1);
  EXPECT_EQ(game.numCountries, -2);
  EXPECT_EQ(game.numPlayers, 1);
  EXPECT_EQ(PlayerAt(1).pseudonym, "Graf Zahl");
  EXPECT_EQ(PlayerAt(1).cash, 750);
  // Season 1 has no name here, so two blanks stand before the year.
  EXPECT_EQ(TrimmedLine(6), " Aktueller Zug:  3");

  StartTestConsole();
  ReadAsGameFile(bytes);
  // Overwrites the file that was just read with the writer's version of the state, so equal bytes
  // mean that reading and writing lost nothing.
  WriteAndCommitGameFile("SPIEL");
  EXPECT_EQ(FileBytes("SPIEL.DAT"), bytes);
}

}  // namespace
