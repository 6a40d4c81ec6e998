/*
 * Runs the backup step of a turn in a test directory and compares the bytes of SPIEL.OLD, the
 * screen lines and the names left in the directory. BackUp starts a fresh console, clears the
 * state of the turn's commit, reads the game file, hands it to BackupGameFile and then commits.
 * BackupGameFile only prepares the copy; CommitTurn puts it in place, which is why the last test
 * leaves the commit out and finds the old backup. An exit code of -1 means that the steps ran
 * through without ending the run.
 */
#include "gamefile/backup.h"

#include <cerrno>
#include <string>

#include "file_test_support.h"
#include "support/console_fixture.h"

namespace {

using Backup = FileTest;

// The backup of a run, put in place as the commit of the turn does.
RunEnd BackUp(std::string_view keys = {}) {
  StartTestConsole(keys);
  // The commit state outlives a single run, and the table test calls this helper repeatedly, so
  // what an earlier run staged has to go first.
  ResetTurnCommit();
  return RunUntilEnd([] {
    BackupGameFile(ReadTurnGameFile("SPIEL"));
    CommitTurn();
  });
}

TEST_F(Backup, AGameFileOfTheWriterIsCopiedUnchangedAndReported) {
  const std::string example = DataFile("example.dat");
  PutFile("SPIEL.DAT", example);
  PutFile("SPIEL.OLD", "vom letzten Lauf\r\n");
  ASSERT_EQ(BackUp().exitCode, -1);
  EXPECT_EQ(FileBytes("SPIEL.OLD"), example);
  EXPECT_EQ(FileBytes("SPIEL.DAT"), example);
  EXPECT_EQ(TrimmedLine(1), "");
  EXPECT_EQ(TrimmedLine(2), " Die Partiedaten werden beim Speichern nach SPIEL.OLD gesichert.");
  EXPECT_EQ(TrimmedLine(3), "");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 4);
  EXPECT_EQ(DirectoryEntries(), (std::set<std::string>{"SPIEL.DAT", "SPIEL.OLD"}));
}

// The name appears in the trace of a failure; dat is the game file as found, and old the backup
// expected from it.
struct CopyCase {
  const char* name;
  std::string dat;
  std::string old;
};

TEST_F(Backup, TheCopyIsLineByLine) {
  // The copy is rebuilt from lines, not bytes. A line of 300 x keeps 255 and the rest is dropped,
  // not wrapped. Ctrl-Z ends the text: "b", Ctrl-Z, "c" still gives a line "b", while Ctrl-Z at
  // the start of a later line adds none. An empty text still gives one line end. The literals are
  // split after \x1a because a following letter a to f would be read as part of the escape.
  const CopyCase cases[] = {
      {"CR LF lines", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"empty lines", "\r\n\r\n", "\r\n\r\n"},
      {"no line end at the end", "a\r\nb", "a\r\nb\r\n"},
      {"empty file", "", "\r\n"},
      {"Ctrl-Z at the start",
       "\x1a"
       "a\r\n",
       "\r\n"},
      {"Ctrl-Z in a line",
       "a\r\nb\x1a"
       "c\r\nd\r\n",
       "a\r\nb\r\n"},
      {"Ctrl-Z at the start of a line",
       "a\r\n\x1a"
       "b\r\n",
       "a\r\n"},
      {"LF alone", "a\nb\n\nc", "a\r\nb\r\n\r\nc\r\n"},
      {"CR alone", "a\rb\r", "a\r\nb\r\n"},
      {"a 300-character line", std::string(300, 'x') + "\r\nz\r\n",
       std::string(255, 'x') + "\r\nz\r\n"},
      {"a 255-character line", std::string(255, 'x') + "\r\n", std::string(255, 'x') + "\r\n"},
      {"CR alone inside a line that ends in CR LF", "a\rb\r\n", "a\r\nb\r\n"},
      {"LF alone after lines with CR LF", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
      {"code page 437 and control bytes", "\x84\x94\x81\t\x01\r\n", "\x84\x94\x81\t\x01\r\n"},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile("SPIEL.DAT", c.dat);
    ASSERT_EQ(BackUp().exitCode, -1);
    EXPECT_EQ(FileBytes("SPIEL.OLD"), c.old);
    EXPECT_EQ(FileBytes("SPIEL.DAT"), c.dat);
  }
}

TEST_F(Backup, AGameFileGoneSinceTheSelectionKeepsThePreviousBackup) {
  PutFile("SPIEL.OLD", "vom letzten Lauf\r\n");
  // The Enter answers the wait after the message of the missing file.
  const RunEnd end = BackUp("\r");
  EXPECT_EQ(end.exitCode, kExitFinished);
  EXPECT_EQ(TrimmedLine(2), " FILE SPIEL.DAT NOT FOUND!");
  EXPECT_EQ(TrimmedLine(3), " PROGRAM TERMINATED");
  EXPECT_EQ(FileBytes("SPIEL.OLD"), "vom letzten Lauf\r\n");
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.OLD"});
}

TEST_F(Backup, ABackupThatCannotBeWrittenStopsTheRunAndKeepsBothFiles) {
  PutFile("SPIEL.DAT", "neu\r\n");
  PutFile("SPIEL.OLD", "alt\r\n");
  // The sync of the new backup fails before any file is renamed, so the old backup and the game
  // file must both survive.
  shim::Arm("sync", "SPIEL.OLD", EIO);
  const RunEnd end = BackUp();
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_NE(end.message.find("SPIEL.OLD"), std::string::npos);
  EXPECT_EQ(FileBytes("SPIEL.DAT"), "neu\r\n");
  EXPECT_EQ(FileBytes("SPIEL.OLD"), "alt\r\n");
  EXPECT_NE(end.message.find("Der Zug wurde nicht gespeichert"), std::string::npos);
  EXPECT_EQ(DirectoryEntries(), (std::set<std::string>{"SPIEL.DAT", "SPIEL.OLD"}));
}

// NAME.OLD is the backup of the previous turn until this run saves its own: a run that ends
// before that keeps it.
TEST_F(Backup, TheCopyReplacesTheOldBackupOnlyWhenTheTurnIsSaved) {
  PutFile("SPIEL.DAT", "neu\r\n");
  PutFile("SPIEL.OLD", "alt\r\n");
  StartTestConsole();
  ResetTurnCommit();
  ASSERT_EQ(RunUntilEnd([] { BackupGameFile(ReadTurnGameFile("SPIEL")); }).exitCode, -1);
  EXPECT_EQ(TrimmedLine(2), " Die Partiedaten werden beim Speichern nach SPIEL.OLD gesichert.");
  EXPECT_EQ(FileBytes("SPIEL.OLD"), "alt\r\n");
  EXPECT_EQ(DirectoryEntries(), (std::set<std::string>{"SPIEL.DAT", "SPIEL.OLD"}));
}

}  // namespace
