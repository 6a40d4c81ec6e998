// The commit record of a turn: its text, and what a run does that finds one a killed run left.

#include "gamefile/commit_record.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "file_test_support.h"
#include "gamefile/content_check.h"
#include "gamefile/game_file_read.h"
#include "gamefile/leftovers.h"
#include "gamefile/pending_commit.h"
#include "state/cp437.h"
#include "support/console_fixture.h"

namespace {

using CommitRecordTest = FileTest;

// For texts known only at run time, such as a table's problem field, which the _cp literal suffix
// cannot convert. Messages are compared in code page 437.
std::string Cp437(const char* utf8) {
  std::string text;
  cp437::FromUtf8(utf8, text);
  return text;
}

TEST(ContentCheck, IsXxh64) {
  // Input of length zero has a check too; the same value stands in Example for the file of size 0.
  EXPECT_EQ(ContentCheck(""), "ef46db3751d8e999");
  EXPECT_EQ(ContentCheck("abc"), "44bc2cf5ad770999");
  // Long enough for the four lanes and every kind of tail.
  EXPECT_EQ(ContentCheck("Nobody inspects the spammish repetition"), "fbcea83c8a378bf1");
}

// Holds one entry of each form the tests need: a new file, a moved file, a moved folder, a new
// folder with its contents and a continued file. Names are in code page 437 and paths in UTF-8, so
// Ü is \x9a in one and \xc3\x9c in the other, and the record must carry both unchanged.
CommitRecord Example() {
  CommitRecord r;
  r.turn = "1905-2";
  r.replacesGameFile = true;
  r.gameTarget = "/spiele/ab\tc\\d/BSP.DAT";
  r.gameFile = {{}, 1984, "0123456789abcdef"};
  r.entries.push_back({"BSP.AUS",
                       "/spiele/.BSP.AUS.torvel-Ab12Cd",
                       "/spiele/BSP.AUS",
                       false,
                       false,
                       {"BSP.AUS", 7, "fedcba9876543210"},
                       {}});
  // For a moved entry, temp is the place where the file has been standing, not a temporary copy.
  // Its target lies in the archive folder that is itself still under its temporary name.
  r.entries.push_back({"BSP.EIN/brief.eml",
                       "/spiele/BSP.EIN/brief.eml",
                       "/spiele/M\xc3\x9cN.ARCHIV/.1905-2.torvel-x/EIN/brief.eml",
                       false,
                       true,
                       {"BSP.EIN/brief.eml", 12, "00112233445566ff"},
                       {}});
  r.entries.push_back({"BSP.POST",
                       "/spiele/BSP.POST",
                       "/spiele/M\xc3\x9cN.ARCHIV/.1905-2.torvel-x/POST",
                       true,
                       true,
                       {},
                       {}});
  // The target ends in CR LF so that a line end inside a field is escaped too; unescaped, it would
  // break the record's line. The 0x66 in the second name is the letter f, written as an escape
  // because \x84f would be read as one number.
  r.entries.push_back(
      {"M\x9aN.ARCHIV/1905-2",
       "/spiele/M\xc3\x9cN.ARCHIV/.1905-2.torvel-x",
       "/spiele/M\xc3\x9cN.ARCHIV/1905-2\r\n",
       true,
       false,
       {},
       {{"M\x9aN.OLD", 0, "ef46db3751d8e999"}, {"EIN/br\x84\x66.eml", 3, "ffffffffffffffff"}}});
  // A continued file has no temporary file: the entry keeps its target, a size and check, and the
  // tail itself. The tail has a real backslash before x94, which must come back as a backslash and
  // not as the byte 0x94.
  r.entries.push_back({"BSP.WEB/verlauf.txt",
                       {},
                       "/spiele/BSP.WEB/verlauf.txt",
                       false,
                       false,
                       {"BSP.WEB/verlauf.txt", 230756, "0f1e2d3c4b5a6978"},
                       {},
                       true,
                       "1905\t2\tHerbst \\x94\r\n"});
  return r;
}

// Compares field by field so that a failure names the field. The name inside gameFile is left out,
// as Example leaves it empty.
void ExpectSame(const CommitRecord& a, const CommitRecord& b) {
  EXPECT_EQ(a.turn, b.turn);
  EXPECT_EQ(a.replacesGameFile, b.replacesGameFile);
  EXPECT_EQ(a.gameTarget, b.gameTarget);
  EXPECT_EQ(a.gameFile.size, b.gameFile.size);
  EXPECT_EQ(a.gameFile.check, b.gameFile.check);
  // The sizes are asserted because the loop indexes both lists by the first one's length. A failed
  // assertion leaves only this helper, not the test that called it.
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    const RecordedEntry& x = a.entries[i];
    const RecordedEntry& y = b.entries[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.temp, y.temp);
    EXPECT_EQ(x.target, y.target);
    EXPECT_EQ(x.folder, y.folder);
    EXPECT_EQ(x.moved, y.moved);
    EXPECT_EQ(x.bytes.size, y.bytes.size);
    EXPECT_EQ(x.bytes.check, y.bytes.check);
    EXPECT_EQ(x.continued, y.continued);
    EXPECT_EQ(x.tail, y.tail);
    ASSERT_EQ(x.contents.size(), y.contents.size());
    for (std::size_t j = 0; j < x.contents.size(); ++j) {
      EXPECT_EQ(x.contents[j].name, y.contents[j].name);
      EXPECT_EQ(x.contents[j].size, y.contents[j].size);
      EXPECT_EQ(x.contents[j].check, y.contents[j].check);
    }
  }
}

TEST(CommitRecordText, ReadsBackWhatWasWrittenAndNothingCutOrChanged) {
  // All paths in Example are absolute and outside ".", so neither folder argument alters them and
  // the parsed record can be compared with Example directly.
  const std::string text = CommitRecordText(Example(), ".", "/anderswo");
  EXPECT_EQ(text.rfind("torvel-Speicherung 1\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\nZug\t1905-2\r\n"), std::string::npos);
  EXPECT_NE(text.find("/spiele/ab\\tc\\\\d/BSP.DAT\t1984\t0123456789abcdef\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("1905-2\\r\\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nFortgesetzt\tBSP.WEB/verlauf.txt\t/spiele/BSP.WEB/verlauf.txt\t230756\t"
                      "0f1e2d3c4b5a6978\t1905\\t2\\tHerbst \\\\x94\\r\\n\r\n"),
            std::string::npos)
      << text;
  const auto back = ParseCommitRecord(text, ".");
  ASSERT_TRUE(back.has_value());
  ExpectSame(*back, Example());
  // A record cut anywhere, or with any byte changed, is never taken for a whole one.
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(ParseCommitRecord(text.substr(0, cut), ".").has_value()) << cut;
    std::string changed = text;
    // Flipping the lowest bit always gives a different byte, for instance 1 becomes 0, so no round
    // of the loop tests an unchanged text.
    changed[cut] = static_cast<char>(changed[cut] ^ 0x01);
    EXPECT_FALSE(ParseCommitRecord(changed, ".").has_value()) << cut;
  }
}

// Paths in the record's folder are kept relative to it, so that a copy of the whole folder holds
// a record of its own files; paths elsewhere are kept absolute.
TEST(CommitRecordText, KeepsPathsInItsFolderRelativeAndOthersAbsolute) {
  // The paths are written as seen from /spiele/arbeit, while the record will lie beside the game
  // file in ../sync. The three entries cover a file in the run's own folder, one in the record's
  // folder and one in a third folder.
  CommitRecord r;
  r.replacesGameFile = true;
  r.gameTarget = "../sync/spiel.dat";
  r.gameFile = {{}, 5, "0123456789abcdef"};
  r.entries.push_back({"BSP.AUS",
                       ".BSP.AUS.torvel-Ab12Cd",
                       "BSP.AUS",
                       false,
                       false,
                       {"BSP.AUS", 1, "0123456789abcdef"},
                       {}});
  r.entries.push_back({"BSP.DAT",
                       "../sync/.spiel.dat.torvel-Xy34Zw",
                       "../sync/spiel.dat",
                       false,
                       false,
                       {"BSP.DAT", 1, "0123456789abcdef"},
                       {}});
  r.entries.push_back({"BSP.HTM",
                       "../web/.bsp.htm.torvel-Qr56St",
                       "../web/bsp.htm",
                       false,
                       false,
                       {"BSP.HTM", 1, "0123456789abcdef"},
                       {}});
  // "../sync/spiel.dat" loses its folder and becomes "spiel.dat", while "BSP.AUS" gets the run's
  // folder in front. "../web/bsp.htm" becomes "/spiele/arbeit/../web/bsp.htm": the parts are
  // joined and the ".." is kept.
  const std::string text = CommitRecordText(r, "../sync", "/spiele/arbeit");
  EXPECT_NE(text.find("\r\nSpieldatei\tspiel.dat\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\tBSP.AUS\t/spiele/arbeit/.BSP.AUS.torvel-Ab12Cd\t/spiele/arbeit/BSP.AUS\t"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\tBSP.DAT\t.spiel.dat.torvel-Xy34Zw\tspiel.dat\t"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\t/spiele/arbeit/../web/bsp.htm\t"), std::string::npos) << text;
  // Read in the folder of the record, as a run started there sees it.
  const auto there = ParseCommitRecord(text, ".");
  ASSERT_TRUE(there.has_value());
  // With "." as the folder the relative paths stay as they stand in the record, and the absolute
  // ones still point to the folder the run worked in.
  EXPECT_EQ(there->gameTarget, "spiel.dat");
  EXPECT_EQ(there->entries[0].target, "/spiele/arbeit/BSP.AUS");
  EXPECT_EQ(there->entries[1].temp, ".spiel.dat.torvel-Xy34Zw");
  // Read from the folder it was written in.
  const auto here = ParseCommitRecord(text, "../sync");
  ASSERT_TRUE(here.has_value());
  // The folder given to the parser is put in front of the relative paths again, which restores the
  // form they had before writing. Absolute paths are left alone.
  EXPECT_EQ(here->gameTarget, "../sync/spiel.dat");
  EXPECT_EQ(here->entries[1].target, "../sync/spiel.dat");
  EXPECT_EQ(here->entries[2].target, "/spiele/arbeit/../web/bsp.htm");
}

// A rename that fails once the record is in place: the turn is saved, and the next run puts the
// rest in place.
void StageTurn() {
  // Stages three things that take their places in this order: the report, the game file, the
  // archive folder. Which rename fails therefore decides what is still old: at SPIEL.AUS all three
  // are, at 1905-2 only the folder is missing.
  PutFile("SPIEL.DAT", "alt\r\n");
  PutFile("SPIEL.AUS", "alter Bericht\r\n");
  ReadTurnGameFile("SPIEL");
  StageReplacement("SPIEL.AUS", "neuer Bericht\r\n");
  StageReplacement("SPIEL.DAT", "neu\r\n", CommitPlace::kGameFile);
  StageTurnFolder("SPIEL.ARCHIV/1905-2", {{"SPIEL.PRO", "Protokoll\r\n"}});
}

TEST_F(CommitRecordTest, AFailedRenameLeavesTheRecordAndTheNextRunCompletesIt) {
  StartTestConsole();
  StageTurn();
  // The record's own rename comes earlier and under another name, so this fault strikes when the
  // turn already counts as saved. That is why the exit code is not kExitError and the message is a
  // warning.
  shim::Arm("rename", "SPIEL.AUS", EIO);
  const RunEnd end = RunUntilEnd([] { CommitTurn(); });
  EXPECT_EQ(end.exitCode, kExitSavedNotSynced);
  EXPECT_EQ(end.message,
            " Warnung: Die Datei SPIEL.AUS kann nicht ersetzt werden (Ein-/Ausgabefehler des "
            "Datenträgers). Der Zug ist gespeichert; noch nicht an Ort und Stelle: SPIEL.AUS, "
            "SPIEL.DAT und SPIEL.ARCHIV/1905-2. Das holt der nächste Lauf von torvel nach."_cp);
  EXPECT_EQ(FileBytes("SPIEL.DAT"), "alt\r\n");
  EXPECT_EQ(FileBytes("SPIEL.AUS"), "alter Bericht\r\n");
  EXPECT_EQ(DirectoryEntries().count(".SPIEL.torvel-commit"), 1u);
  shim::Disarm();
  // Forgets the staged files as a new process would, so the completion can rely only on the record
  // and the files on disk.
  ResetTurnCommit();
  // A read-only look at the game is refused meanwhile.
  EXPECT_EQ(RunUntilEnd([] { StopWhileCommitPending("SPIEL"); }).message,
            " Fehler: Die Speicherung des letzten Zuges ist nicht abgeschlossen "
            "(.SPIEL.torvel-commit). Ein Lauf von torvel ohne Option vollendet sie.");
  StartTestConsole();
  // The completion reads the record, finishes all three renames and removes the record; the
  // directory listing below shows no temporary file and no record.
  EXPECT_EQ(RunUntilEnd([] { CompletePendingCommit("SPIEL"); }).exitCode, -1);
  EXPECT_EQ(TrimmedLine(1), " Die abgebrochene Speicherung von Zug 1905-2 wurde vollendet.");
  EXPECT_EQ(FileBytes("SPIEL.DAT"), "neu\r\n");
  EXPECT_EQ(FileBytes("SPIEL.AUS"), "neuer Bericht\r\n");
  EXPECT_EQ(FileBytes("SPIEL.ARCHIV/1905-2/SPIEL.PRO"), "Protokoll\r\n");
  EXPECT_EQ(DirectoryEntries(), (std::set<std::string>{"SPIEL.ARCHIV", "SPIEL.AUS", "SPIEL.DAT"}));
  // With the record gone, the same read-only check lets the run go on.
  EXPECT_EQ(RunUntilEnd([] { StopWhileCommitPending("SPIEL"); }).exitCode, -1);
}

// What a record lists must be whole, and the game file must be the one it replaces (or the new
// one): otherwise nothing is touched and the files are named.
TEST_F(CommitRecordTest, ARecordThatCannotBeCompletedStopsTheRunAndTouchesNothing) {
  // spoil is a plain function pointer, which the lambdas can fill because they capture nothing. It
  // damages the files between the failed commit and the attempt to complete it.
  struct Case {
    const char* what;
    void (*spoil)();
    const char* problem;
    const char* failing = "SPIEL.AUS";  // the first rename that fails
  };
  // Both changed game files are written by hand with the same bytes, but at different stages. With
  // the fault at SPIEL.AUS the old SPIEL.DAT is still there; with the fault at 1905-2 the new one
  // has already replaced it. Neither stage may accept foreign content.
  const Case cases[] = {
      {"a file cut short",
       [] {
         // The end of a temporary name differs from run to run, so the file is found by its
         // prefix. It is shortened to "neuer Ber", which no longer fits the recorded size.
         for (const std::string& n : DirectoryEntries()) {
           if (n.rfind(".SPIEL.AUS.torvel-", 0) == 0) PutFile(n, "neuer Ber");
         }
       },
       "SPIEL.AUS fehlt oder wurde verändert"},
      {"the old game file changed", [] { PutFile("SPIEL.DAT", "von Hand\r\n"); },
       "SPIEL.DAT ist weder die alte noch die neue Spieldatei"},
      {"the new game file changed", [] { PutFile("SPIEL.DAT", "von Hand\r\n"); },
       "SPIEL.DAT ist weder die alte noch die neue Spieldatei", "1905-2"},
      {"a file of the folder missing",
       [] {
         // The rename that failed came before the folder's, so the folder still has its temporary
         // name inside SPIEL.ARCHIV and has to be looked up.
         for (const std::string& n : DirectoryEntries("SPIEL.ARCHIV")) {
           unlink(("SPIEL.ARCHIV/" + n + "/SPIEL.PRO").c_str());
         }
       },
       "SPIEL.ARCHIV/1905-2 fehlt oder wurde verändert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartTestConsole();
    ResetTurnCommit();
    StageTurn();
    shim::Arm("rename", c.failing, EIO);
    ASSERT_EQ(RunUntilEnd([] { CommitTurn(); }).exitCode, kExitSavedNotSynced);
    shim::Disarm();
    ResetTurnCommit();
    c.spoil();
    // The snapshot is taken after the damage, so the comparison below shows only what the
    // completion itself changed, which must be nothing.
    const std::set<std::string> before = DirectoryEntries();
    const std::string dat = FileBytes("SPIEL.DAT");
    const RunEnd end = RunUntilEnd([] { CompletePendingCommit("SPIEL"); });
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_EQ(end.message, std::string(" Fehler: Die Speicherung von Zug 1905-2 wurde abgebrochen "
                                       "und lässt sich nicht vollenden: "_cp) +
                               Cp437(c.problem) +
                               std::string(". Alle Dateien bleiben, wie sie sind; die Liste "
                                           "steht in .SPIEL.torvel-commit."_cp));
    EXPECT_EQ(DirectoryEntries(), before);
    EXPECT_EQ(FileBytes("SPIEL.DAT"), dat);
    // Clears the directory for the next case. The record is removed by hand because the cleanup of
    // temporary files leaves it, as the next test shows.
    unlink(".SPIEL.torvel-commit");
    RemoveLeftoverTemporaryFiles("SPIEL");
  }
}

// The record has the form of a temporary file's name of a game named SPIEL, but it outlives the
// run: the cleanup of a killed run's temporary files never takes it.
TEST_F(CommitRecordTest, TheCleanupOfTemporaryFilesLeavesTheRecord) {
  PutFile("SPIEL", "ohne Endung\r\n");
  // Through the link the game file is SPIEL without an extension, so its temporary files are named
  // .SPIEL.torvel- and six characters. "commit" has six letters as well, so the record fits that
  // pattern and has to be spared explicitly, while Ab12Cd is removed.
  ASSERT_EQ(symlink("SPIEL", "SPIEL.DAT"), 0);
  PutFile(".SPIEL.torvel-commit", "x");
  PutFile(".SPIEL.torvel-Ab12Cd", "x");
  RemoveLeftoverTemporaryFiles("SPIEL");
  EXPECT_EQ(DirectoryEntries(),
            (std::set<std::string>{".SPIEL.torvel-commit", "SPIEL", "SPIEL.DAT"}));
}

TEST_F(CommitRecordTest, ADamagedRecordIsNamed) {
  PutFile("SPIEL.DAT", "alt\r\n");
  // The header is right but the rest is not a whole record, so the run must stop instead of taking
  // the file as the list of a finished save.
  PutFile(".SPIEL.torvel-commit", "torvel-Speicherung 1\r\nDatei\tSPIEL.DAT\r\n");
  const RunEnd end = RunUntilEnd([] { CompletePendingCommit("SPIEL"); });
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler: Die Datei .SPIEL.torvel-commit ist beschädigt; ob der letzte Zug ganz "
            "gespeichert wurde, lässt sich nicht erkennen. Es wurde nichts verändert."_cp);
  EXPECT_EQ(FileBytes("SPIEL.DAT"), "alt\r\n");
}

}  // namespace
