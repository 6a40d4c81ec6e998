// The two commands on a game file, run by the built program: a new game asked for in the
// program's screens and written as the game file; a check that names every problem and changes
// nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_torvel.h"
#include "support/stream_screen.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data";

// The game's name (in UTF-8, as a terminal sends it), the GM, the years with a mistyped one
// asked again, two players with their cash, the empty pseudonym that ends the list, "j", Enter.
const std::string kNewGameKeys =
    "K\xC3\xBCstenpartie\rUte\r1901\r19l0\r1910\rAhab\r1000\rBruno\r1200,50\r\rj\r";

TEST(NewGame, AskedInTheProgramsScreensAndWrittenAsAGameFile) {
  const auto dir = MakeScratchDir("neu");
  const TorvelResult r = RunTorvel(dir, kNewGameKeys, {"--neu", "KUESTE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Beside the game file, in the same commit: the players' first forms with the game's secret,
  // readable by the GM alone, and the web folder.
  EXPECT_EQ(ListDir(dir), "KUESTE.DAT\nKUESTE.KEY\nKUESTE.POST\nKUESTE.WEB\n");
  EXPECT_EQ(ReadWholeFile(dir / "KUESTE.DAT"), ReadWholeFile(kData / "neu/KUESTE.DAT"));
  EXPECT_EQ(ListDir(dir / "KUESTE.POST"), "01-Ahab.txt\n02-Bruno.txt\n");
  EXPECT_NE(ReadWholeFile(dir / "KUESTE.POST/02-Bruno.txt").find("Spieler 2: Bruno\r\n"),
            std::string::npos);
  EXPECT_EQ(fs::status(dir / "KUESTE.KEY").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_regular_file(dir / "KUESTE.WEB/index.html"));
  EXPECT_TRUE(StreamShowedText(r.out, " 2 Zugformulare für Frühjahr 1901 stehen in KUESTE.POST/."));
  EXPECT_TRUE(StreamShowedText(r.out, " Die Webseiten der Partie stehen in KUESTE.WEB/."));
  EXPECT_TRUE(StreamShowedText(r.out, " Bitte das Jahr als ganze Zahl eingeben, etwa 1901"));
  EXPECT_TRUE(StreamShowedText(r.out, "  2 Bruno                   1200.50 Kj"));
  EXPECT_TRUE(StreamShowedText(r.out, " Partie KUESTE.DAT so anlegen ? (j/n) : "));
  EXPECT_TRUE(StreamShowedText(r.out, " Die Daten von 2 Spielern wurden gespeichert."));

  // The first turn reads it like any other game file: both players send nothing.
  const TorvelResult turn = RunTorvel(dir, "KUESTE\r1.3.1901\r\rnjnj\r");
  EXPECT_EQ(turn.exitCode, 0) << turn.err;
  EXPECT_NE(ReadWholeFile(dir / "KUESTE.DAT").find("Herbst"), std::string::npos);
  // ... and keeps the companions up to date: the next forms, the turn's page.
  EXPECT_NE(ReadWholeFile(dir / "KUESTE.POST/01-Ahab.txt").find("Herbst 1901"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(dir / "KUESTE.WEB/zuege/1901-1.htm"));
  fs::remove_all(dir);
}

TEST(NewGame, NAnswerAsksEverythingAgain) {
  const auto dir = MakeScratchDir("neu-n");
  const std::string first = "Erst\rOtto\r1950\r1960\rCora\r5\r\rn";
  const TorvelResult r = RunTorvel(dir, first + kNewGameKeys, {"--neu", "KUESTE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "KUESTE.DAT"), ReadWholeFile(kData / "neu/KUESTE.DAT"));
  fs::remove_all(dir);
}

TEST(NewGame, AnExistingFileOfThatNameIsRefusedBeforeAnyQuestion) {
  for (const char* existing : {"KUESTE.DAT", "kueste.dat", "Kueste.Dat"}) {
    SCOPED_TRACE(existing);
    const auto dir = MakeScratchDir("neu-da");
    WriteWholeFile(dir / existing, "eine Partie");
    const TorvelResult r = RunTorvel(dir, kNewGameKeys, {"--neu", "KUESTE"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string(" Fehler: Die Datei ") + existing +
                         " gibt es schon; torvel --neu legt nur neue Partien an.\n");
    EXPECT_EQ(r.out, "");  // no screen: not a question was asked
    EXPECT_EQ(ListDir(dir), std::string(existing) + "\n");
    EXPECT_EQ(ReadWholeFile(dir / existing), "eine Partie");
    fs::remove_all(dir);
  }
}

TEST(NewGame, InAKeyScriptAKeyThatIsNoAnswerStopsTheRun) {
  const auto dir = MakeScratchDir("neu-x");
  const TorvelResult r = RunTorvel(dir, "Partie\rUte\r1901\r1910\r\ry\r", {"--neu", "KUESTE"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(
      r.err,
      " Fehler: Auf die Frage \"Partie KUESTE.DAT so anlegen ?\" kam \"y\" statt j oder n.\n");
  EXPECT_EQ(ListDir(dir), "");
  fs::remove_all(dir);
}

TEST(NewGame, ANameThatNoRunWouldFindIsAUsageError) {
  const auto dir = MakeScratchDir("neu-name");
  for (const char* name : {"", "NEUNZEHNX", "a/b", "KUESTE.DAT"}) {
    SCOPED_TRACE(name);
    const TorvelResult r = RunTorvel(dir, kNewGameKeys, {"--neu", name});
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_NE(r.err.find("1 bis 8 Zeichen"), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunTorvel(dir, "", {"--neu"}).exitCode, 64);
  EXPECT_EQ(RunTorvel(dir, "", {"--neu", "A", "B"}).exitCode, 64);
  EXPECT_EQ(ListDir(dir), "");
  fs::remove_all(dir);
}

TEST(CheckGameFile, AGoodFileIsSummedUpAndLeftAlone) {
  const auto dir = MakeScratchDir("pruefen");
  fs::copy_file(fs::path(TORVEL_SOURCE_DIR) / "sample/BEISPIEL.DAT", dir / "BEISPIEL.DAT");
  const TorvelResult r = RunTorvel(dir, "", {"--pruefen", "beispiel"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            " Partiename: B\xC3\xB6rsenpartie Beispiel (Diplomacy mit B\xC3\xB6rse,  GM: Hans "
            "Spielleiter)\n"
            " Aktueller Zug: Fr\xC3\xBChjahr 1901, letztes Spieljahr 1910\n"
            " 7 L\xC3\xA4nder, davon 7 mit Zentren; 5 Spieler\n"
            " BEISPIEL.DAT ist in Ordnung.\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ListDir(dir), "BEISPIEL.DAT\n");  // no lock, no backup, no journal
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.DAT"),
            ReadWholeFile(fs::path(TORVEL_SOURCE_DIR) / "sample/BEISPIEL.DAT"));
  fs::remove_all(dir);
}

TEST(CheckGameFile, EveryProblemOnItsOwnLineThenTheSummary) {
  const auto dir = MakeScratchDir("pruefen-bad");
  std::string bytes = ReadWholeFile(kData / "neu/KUESTE.DAT");
  bytes.replace(bytes.find("     150 (aktueller Kurs)"), 8, "     1x5");
  bytes.replace(bytes.find("  120050 ("), 8, "  -12005");
  WriteWholeFile(dir / "KUESTE.DAT", bytes);
  const TorvelResult r = RunTorvel(dir, "", {"--pruefen", "KUESTE"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            " Fehler in KUESTE.DAT, Zeile 23: ung\xC3\xBCltige Zahl \"1x5\" f\xC3\xBCr den Kurs "
            "von Land 1.\n"
            " Fehler in KUESTE.DAT, Zeile 69: ung\xC3\xBCltige Zahl \"-12005\" f\xC3\xBCr das "
            "Bargeld von Spieler 2 (negativ nicht erlaubt).\n"
            " Partiename: K\xC3\xBCstenpartie (Diplomacy mit B\xC3\xB6rse,  GM: Ute)\n"
            " Aktueller Zug: Fr\xC3\xBChjahr 1901, letztes Spieljahr 1910\n"
            " 7 L\xC3\xA4nder, davon 7 mit Zentren; 2 Spieler\n"
            " In KUESTE.DAT wurden 2 Fehler gefunden.\n");
  EXPECT_EQ(ListDir(dir), "KUESTE.DAT\n");
  EXPECT_EQ(ReadWholeFile(dir / "KUESTE.DAT"), bytes);

  // A turn whose saving was cut off: the next run completes it, the check waits for that.
  WriteWholeFile(dir / ".KUESTE.torvel-commit", "torvel-Speicherung 1\r\n");
  const TorvelResult pending = RunTorvel(dir, "", {"--pruefen", "KUESTE"});
  EXPECT_EQ(pending.exitCode, 1);
  EXPECT_EQ(pending.out,
            " Fehler: Die Speicherung des letzten Zuges ist nicht abgeschlossen "
            "(.KUESTE.torvel-commit). Ein Lauf von torvel ohne Option vollendet sie.\n");
  fs::remove(dir / ".KUESTE.torvel-commit");

  const TorvelResult missing = RunTorvel(dir, "", {"--pruefen", "KUSTE"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, " Vorhandene Partien: KUESTE\n Datei \"KUSTE.DAT\" nicht gefunden!\n");
  EXPECT_EQ(ListDir(dir), "KUESTE.DAT\n");
  fs::remove_all(dir);
}

}  // namespace
