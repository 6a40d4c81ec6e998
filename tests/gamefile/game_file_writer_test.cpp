/*
 * Checks what WriteAndCommitGameFile leaves behind: the bytes of SPIEL.DAT, the line on the screen
 * and the entries of the directory. The writer takes its values from the global game state, which
 * a test fills either through ReadAsGameFile or by hand. Reading also resets the commit and starts
 * a new console, so it has to come before the write that it prepares. The last two tests call the
 * writer through RunUntilEnd, because there it ends the run with an error and must leave the game
 * file as it stood.
 */
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "game_file_test_support.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

using GameFileWriter = FileTest;

TEST_F(GameFileWriter, TheExampleIsWrittenBackByteForByte) {
  const std::string example = DataFile("example.dat");
  ASSERT_EQ(SplitLines(example).size(), 37u);
  ASSERT_EQ(ReadAsGameFile(example).exitCode, -1);
  // The writer alone, without the check of a run that the game file is still the one it read.
  ResetTurnCommit();
  // The old content shares nothing with the example, so the byte comparison can only pass if the
  // writer replaced all of it.
  PutFile("SPIEL.DAT", "wird ersetzt");
  ClearScreen();
  WriteAndCommitGameFile("SPIEL");
  EXPECT_EQ(FileBytes("SPIEL.DAT"), example);
  EXPECT_EQ(TrimmedLine(1), " Die Daten von 1 Spielern wurden gespeichert.");
  // The message ends its line, so the next output starts on row 2.
  EXPECT_EQ(WhereY(), 2);
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.DAT"});
}

// The second round feeds the writer its own output: whatever it normalises must already be in
// final form after one rewrite, or the file would change again with each turn.
TEST_F(GameFileWriter, AHandWrittenFileIsNormalisedOnItsFirstRewrite) {
  ASSERT_EQ(ReadAsGameFile(DataFile("handwritten.dat")).exitCode, -1);
  WriteAndCommitGameFile("SPIEL");
  const std::string normalised = FileBytes("SPIEL.DAT");
  EXPECT_EQ(normalised, DataFile("handwritten_expected.dat"));
  ASSERT_EQ(ReadAsGameFile(normalised).exitCode, -1);
  WriteAndCommitGameFile("SPIEL");
  EXPECT_EQ(FileBytes("SPIEL.DAT"), normalised);
}

// 255 characters is the longest text the reader keeps, so nothing may be lost in either direction.
// The first line is made of 150 and 105 characters of two letters, which makes a cut or repeated
// part show in the comparison.
TEST_F(GameFileWriter, ATextOf255CharactersIsWrittenBackWhole) {
  std::vector<std::string> lines = ExampleLines();
  lines[0] = std::string(150, 'a') + std::string(105, 'b');
  lines[32] = std::string(255, 'p');
  ASSERT_EQ(ReadAsGameFile(JoinLines(lines)).exitCode, -1);
  WriteAndCommitGameFile("SPIEL");
  EXPECT_EQ(FileBytes("SPIEL.DAT"), JoinLines(lines));
}

// A number is padded on the left to eight columns, so -7 gets six blanks, while a longer one such
// as 1234567890 is written with all its digits and pushes its label to the right.
TEST_F(GameFileWriter, NumbersAreRightAlignedOrWholeAndOnlyTheTablesInUseAreWritten) {
  StartTestConsole();
  game.gameName = "Partie";
  game.variantName = "";
  game.gameMasterName = "GM";
  game.currentSeason = 2;
  // Only one season name is due, although the current season is 2; the count decides, and the
  // second name must not reach the file.
  game.seasonsPerYear = 1;
  SeasonNameAt(1) = "Sommer";
  SeasonNameAt(2) = "nicht geschrieben";
  game.currentYear = -7;
  game.lastYear = 32767;
  game.centreChangeSeason = 1;
  game.totalCentres = 34;
  game.victoryCentres = -18;
  game.unitsPerTick = -32768;
  game.numCountries = 1;
  // The order here differs from the file: 5 is the number of centres and 1234567890 the rate,
  // which is written first.
  CountryAt(1) = Country{"Land", "Taler", 5, 0, 1234567890, 0, {}, 0};
  CountryAt(2).name = "nicht geschrieben";
  game.numPlayers = 2;
  PlayerAt(1).pseudonym = "Erster";
  PlayerAt(1).cash = 2147483647;
  // Holdings are indexed by country number from 1, so slot 0 is not written. The 99 belongs to
  // country 2, which lies beyond numCountries and must not appear.
  PlayerAt(1).holdings = {0, -25, 99};
  // An empty name still takes up its own line; without it the following lines would be read as the
  // wrong fields.
  PlayerAt(2).pseudonym = "";
  PlayerAt(2).cash = 0;
  PlayerAt(2).holdings = {0, 12345678};
  PlayerAt(3).pseudonym = "nicht geschrieben";
  WriteAndCommitGameFile("SPIEL");
  const std::string sep =
      "*--------------------------------------------------------------------------*";
  const std::vector<std::string> expected = {
      "Partie",
      "",
      "GM",
      sep,
      "       2 (aktuelle Jahreszeit)",
      "       1 (maximale Jahreszeit)",
      "Sommer",
      sep,
      "      -7 (aktuelles Spieljahr)",
      "   32767 (letztes   Spieljahr)",
      sep,
      "       1 (Jahreszeit mit SC-Wechsel)",
      "      34 (Gesamtzahl an SCs - 0 = \"don't care\")",
      "     -18 (SC-Siegbedingung  - 0 = \"don't care\", negativ = Wert minus Spieljahr)",
      sep,
      "  -32768 (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)",
      sep,
      std::string("       1 (Anzahl der Länder)"_cp),
      sep,
      "Land",
      "Taler",
      "1234567890 (aktueller Kurs)",
      "       5 (Anzahl Zentren)",
      sep,
      "       2 (Anzahl der Spieler)",
      sep,
      "Erster",
      "2147483647 ( * 0.01 Kj Bargeld )",
      "     -25 (Taler)",
      sep,
      "",
      "       0 ( * 0.01 Kj Bargeld )",
      "12345678 (Taler)",
      sep,
  };
  EXPECT_EQ(FileBytes("SPIEL.DAT"), JoinLines(expected));
  EXPECT_EQ(TrimmedLine(1), " Die Daten von 2 Spielern wurden gespeichert.");
}

TEST_F(GameFileWriter, AFailedWriteKeepsTheGameFileAndSaysNothingWasSaved) {
  const std::string example = DataFile("example.dat");
  ASSERT_EQ(ReadAsGameFile(example).exitCode, -1);
  // Makes the state differ from the file on disk, so that an unchanged file proves that the write
  // did not get through.
  game.currentSeason = 2;
  ClearScreen();
  // The rename that puts the commit record in place is made to fail. Until that rename succeeds
  // the old turn counts, so the run can still stop without any change.
  shim::Arm("rename", ".SPIEL.torvel-commit", ENOSPC);
  const RunEnd end = RunUntilEnd([] { WriteAndCommitGameFile("SPIEL"); });
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler: Die Datei .SPIEL.torvel-commit kann nicht angelegt werden (kein Platz mehr "
            "auf dem Datenträger). Der Zug wurde nicht gespeichert; alle Dateien sind "
            "unverändert."_cp);
  EXPECT_EQ(FileBytes("SPIEL.DAT"), example);
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.DAT"});
  EXPECT_EQ(TrimmedLine(1), "");
}

// An editor, a sync tool or a hand that changed the game file while the run was open: its
// change must not be overwritten without a word, whether it wrote into the file or replaced it.
TEST_F(GameFileWriter, AGameFileChangedDuringTheRunIsNotOverwritten) {
  const std::string example = DataFile("example.dat");
  for (const bool byRename : {false, true}) {
    SCOPED_TRACE(byRename ? "replaced by a rename" : "written in place");
    // Reading again puts the example back over the edited file of the previous pass and starts a
    // new commit.
    ASSERT_EQ(ReadAsGameFile(example).exitCode, -1);
    // A second file of the same turn, to show that the changed game file stops the whole commit
    // and not just its own replacement.
    TextFileOut report;
    CreateForWriting(report, "SPIEL.AUS");
    WriteTextLine(report, "neuer Bericht");
    CloseFile(report);
    const std::string edited = example + "\r\n";
    if (byRename) {
      PutFile("neu", edited);
      ASSERT_EQ(rename("neu", "SPIEL.DAT"), 0);
    } else {
      PutFile("SPIEL.DAT", edited);
    }
    ClearScreen();
    const RunEnd end = RunUntilEnd([] { WriteAndCommitGameFile("SPIEL"); });
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_EQ(end.message,
              " Fehler: SPIEL.DAT wurde während der Auswertung geändert. Der Zug wurde nicht "
              "gespeichert; alle Dateien sind unverändert."_cp);
    EXPECT_EQ(FileBytes("SPIEL.DAT"), edited);
    EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.DAT"});  // no report either
    EXPECT_EQ(TrimmedLine(1), "");
  }
}

}  // namespace
