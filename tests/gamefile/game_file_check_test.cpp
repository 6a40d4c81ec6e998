// The check of a game file: every problem it can find, with nothing on the console and nothing
// changed.

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game_file_test_support.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

using GameFileCheck = FileTest;

// Takes string views so that plain literals and _cp literals can stand in one list, and builds
// strings from them because CheckGameFile returns strings.
std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

// Counterpart of ReadAsGameFile for the check: it gives the list of problems where a read gives a
// RunEnd. An earlier SPIEL.DAT is overwritten, so one test can check several files in a row.
// CheckGameFile takes the base name without ".DAT".
std::vector<std::string> CheckAsGameFile(const std::vector<std::string>& lines) {
  PutFile("SPIEL.DAT", JoinLines(lines));
  StartTestConsole();
  return CheckGameFile("SPIEL");
}

TEST_F(GameFileCheck, AGoodFileHasNoProblemAndIsLeftAlone) {
  // The comma expression writes the file before the directory is listed, so SPIEL.DAT is in the
  // set and any further file the check left behind would show as a difference.
  const std::set<std::string> before =
      (PutFile("SPIEL.DAT", DataFile("example.dat")), DirectoryEntries());
  StartTestConsole();
  EXPECT_EQ(CheckGameFile("SPIEL"), std::vector<std::string>{});
  // The check fills the game state as it goes, down to the player's holdings; only the console and
  // the directory stay untouched.
  EXPECT_EQ(game.gameName, "Testpartie Nord");
  EXPECT_EQ(PlayerAt(1).holdings[1], 40);
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(TrimmedLine(y), "") << y;
  EXPECT_EQ(DirectoryEntries(), before);
  EXPECT_EQ(FileBytes("SPIEL.DAT"), DataFile("example.dat"));
}

TEST_F(GameFileCheck, EveryProblemIsNamedAndTheReadingGoesOn) {
  std::vector<std::string> lines = ExampleLines();
  lines[4] = "       9 (aktuelle Jahreszeit)";
  lines[16] = "       0 (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)";
  // Country 1 has 3 centres and so needs a rate of at least 1, yet an unreadable rate gives just
  // its own problem and no second one about the missing rate.
  lines[22] = "     1,5 (aktueller Kurs)";
  lines[33] = "      -1 ( * 0.01 Kj Bargeld )";
  lines[35] = "     1.5 (Piaster)";
  const std::vector<std::string> expected = Texts({
      " Fehler in SPIEL.DAT, Zeile 5: ungültige Zahl \"9\" für die aktuelle Jahreszeit "
      "(erlaubt: 1 bis 5)."_cp,
      " Fehler in SPIEL.DAT, Zeile 17: ungültige Zahl \"0\" für die Anzahl ge- bzw. verkaufter "
      "WE pro Kursschwankung (0 nicht erlaubt)."_cp,
      " Fehler in SPIEL.DAT, Zeile 23: ungültige Zahl \"1,5\" für den Kurs von Land 1."_cp,
      " Fehler in SPIEL.DAT, Zeile 34: ungültige Zahl \"-1\" für das Bargeld von Spieler 1 "
      "(negativ nicht erlaubt)."_cp,
      " Fehler in SPIEL.DAT, Zeile 36: ungültige Zahl \"1.5\" für den Vorrat von Spieler 1 in "
      "der Währung von Land 2."_cp,
  });
  EXPECT_EQ(CheckAsGameFile(lines), expected);
  // The fields around the bad ones are still read, so the player's name is there although the cash
  // and a holding below it are not numbers the game accepts.
  EXPECT_EQ(game.numPlayers, 1);
  EXPECT_EQ(PlayerAt(1).pseudonym, "Graf Zahl");
}

TEST_F(GameFileCheck, AProblemThatPutsTheRestInDoubtEndsTheReading) {
  std::vector<std::string> lines = ExampleLines();
  lines[9] = "       x (aktuelles Spieljahr)";
  lines[18] = std::string("      21 (Anzahl der Länder)"_cp);
  EXPECT_EQ(CheckAsGameFile(lines),
            Texts({
                " Fehler in SPIEL.DAT, Zeile 10: ungültige Zahl \"x\" für das aktuelle "
                "Spieljahr."_cp,
                " Fehler in SPIEL.DAT, Zeile 19: ungültige Zahl \"21\" für die Anzahl der Länder "
                "(höchstens 20)."_cp,
            }));

  lines = ExampleLines();
  lines[9] = "       x (aktuelles Spieljahr)";
  lines.resize(30);
  EXPECT_EQ(CheckAsGameFile(lines),
            Texts({
                " Fehler in SPIEL.DAT, Zeile 10: ungültige Zahl \"x\" für das aktuelle "
                "Spieljahr."_cp,
                " Fehler in SPIEL.DAT, Zeile 31: Dateiende statt einer Zahl für die Anzahl der "
                "Spieler."_cp,
            }));
}

TEST_F(GameFileCheck, EveryCharacterWithoutACodePage437FormIsNamed) {
  std::vector<std::string> lines = SplitLines(DataFile("example_utf8.dat"));
  lines[0] = "Testpartie \xE2\x82\xAC";
  lines[32] = "Graf \xE2\x80\x9CZahl\xE2\x80\x9D";
  lines[33] = "     -75 ( * 0.01 Kj Bargeld )";
  EXPECT_EQ(CheckAsGameFile(lines),
            Texts({
                " Fehler in SPIEL.DAT, Zeile 1: Das Zeichen U+20AC in Spalte 12 gibt es in "
                "Codepage 437 nicht; bitte ersetzen.",
                " Fehler in SPIEL.DAT, Zeile 33: Das Zeichen U+201C in Spalte 6 gibt es in "
                "Codepage 437 nicht; bitte ersetzen.",
                " Fehler in SPIEL.DAT, Zeile 33: Das Zeichen U+201D in Spalte 11 gibt es in "
                "Codepage 437 nicht; bitte ersetzen.",
                " Fehler in SPIEL.DAT, Zeile 34: ungültige Zahl \"-75\" für das Bargeld von "
                "Spieler 1 (negativ nicht erlaubt)."_cp,
            }));
  EXPECT_EQ(game.gameMasterName, "Hans Müller"_cp);
}

TEST_F(GameFileCheck, ARunStillStopsAtTheFirstProblem) {
  std::vector<std::string> lines = ExampleLines();
  lines[16] = "       0 (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)";
  lines[33] = "      -1 ( * 0.01 Kj Bargeld )";
  const RunEnd end = ReadAsGameFile(JoinLines(lines));
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler in SPIEL.DAT, Zeile 17: ungültige Zahl \"0\" für die Anzahl ge- bzw. "
            "verkaufter WE pro Kursschwankung (0 nicht erlaubt)."_cp);
}

}  // namespace
