/*
 * Tests reading, writing and deleting of files in a test directory by comparing bytes,
 * permissions, the names left behind and how the run ended. Writing goes through CreateForWriting,
 * WriteText or WriteTextLine, and CloseAndCommit; the target on disk changes only in the last
 * step, which makes a temporary file, writes and syncs it, puts a commit record in place, renames
 * and syncs the directory. The shim makes one of these steps fail or reports each call to a hook.
 * RunUntilEnd catches the end of a run as an exit code and a message, and a test that arms a fault
 * also checks in several places that it fired.
 */
#include "gamefile/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "file_test_support.h"
#include "state/cp437.h"
#include "state/emergency.h"
#include "support/console_fixture.h"

namespace {

using FileOpsTest = FileTest;

// A name counts only if it can be opened for reading as a regular file, so a directory, a pipe and
// the empty name all give false without an error.
TEST_F(FileOpsTest, FileExistsOnlyForReadableRegularFiles) {
  PutFile("SPIEL.DAT", "x");
  ASSERT_EQ(mkdir("ORDNER.DAT", 0755), 0);
  ASSERT_EQ(mkfifo("ROHR.DAT", 0644), 0);  // opening a FIFO must not block
  EXPECT_TRUE(FileExists("SPIEL.DAT"));
  EXPECT_FALSE(FileExists("FEHLT.DAT"));
  EXPECT_FALSE(FileExists("ORDNER.DAT"));
  EXPECT_FALSE(FileExists("ROHR.DAT"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileOpsTest, FileExistsIsFalseForAnUnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  PutFile("SPIEL.DAT", "x");
  // Mode 0200 lets the owner write but not read. The file is there, yet it counts as missing.
  ASSERT_EQ(chmod("SPIEL.DAT", 0200), 0);
  EXPECT_FALSE(FileExists("SPIEL.DAT"));
}

TEST_F(FileOpsTest, DeleteIfExistsRemovesOnlyAnExistingFile) {
  PutFile("SPIEL.AUS", "alt");
  ASSERT_EQ(mkdir("ORDNER.AUS", 0755), 0);
  DeleteIfExists("SPIEL.AUS");
  DeleteIfExists("FEHLT.AUS");
  DeleteIfExists("ORDNER.AUS");  // not a file: left alone
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"ORDNER.AUS"});
}

TEST_F(FileOpsTest, OpenForReadingTakesTheWholeFile) {
  std::string bytes = "Zeile 1\r\nZeile 2\r\n";
  bytes += std::string(200000, 'x');  // more than one read
  PutFile("SPIEL.DAT", bytes);
  TextFileIn in;
  // The old content must be replaced, not added to, when a TextFileIn is used again.
  in.content = "vorher";
  OpenForReading(in, "SPIEL.DAT");
  EXPECT_EQ(in.name, "SPIEL.DAT");
  EXPECT_EQ(in.content, bytes);
}

TEST_F(FileOpsTest, OpenForReadingAMissingFileEndsTheRunInOrder) {
  StartTestConsole("abc\r");
  TextFileIn in;
  const RunEnd end = RunUntilEnd([&] { OpenForReading(in, "SPIEL.DAT"); });
  EXPECT_EQ(end.exitCode, kExitFinished);
  EXPECT_EQ(TrimmedLine(1), "");
  EXPECT_EQ(TrimmedLine(2), " FILE SPIEL.DAT NOT FOUND!");
  EXPECT_EQ(TrimmedLine(3), " PROGRAM TERMINATED");
  EXPECT_EQ(TrimmedLine(4), "abc");  // the game master's line, echoed
  EXPECT_EQ(WhereY(), 5);
}

// Only a file that is not there is missing: something else in its place is an error stop that
// says what it is, never the orderly end of a missing game.
TEST_F(FileOpsTest, OpenForReadingSomethingElseThanAFileStopsTheRunNamingIt) {
  ASSERT_EQ(mkdir("ORDNER.DAT", 0755), 0);
  ASSERT_EQ(mkfifo("ROHR.DAT", 0644), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"ORDNER.DAT", "ist ein Verzeichnis"},
      {"ROHR.DAT", "ist eine benannte Pipe (FIFO)"},
  };
  for (const auto& [name, cause] : cases) {
    StartTestConsole("\r");
    TextFileIn in;
    const RunEnd end = RunUntilEnd([&] { OpenForReading(in, name); });
    EXPECT_EQ(end.exitCode, kExitError) << name;
    EXPECT_EQ(end.message, std::string(" Fehler: Die Datei ") + name +
                               " kann nicht gelesen werden (" + cause + ").");
    EXPECT_EQ(TrimmedLine(2), "");  // no word of a missing file
  }
}

TEST_F(FileOpsTest, OpenForReadingAMissingFileWaitsForTheEnter) {
  // With no key left the wait cannot be met, so the exit code is that of ended input, not of a
  // finished run.
  StartTestConsole("");
  TextFileIn in;
  EXPECT_EQ(RunUntilEnd([&] { OpenForReading(in, "SPIEL.DAT"); }).exitCode, kExitInputEnded);
}

TEST_F(FileOpsTest, AFileThatCannotBeReadStopsTheRun) {
  PutFile("SPIEL.DAT", "x");
  shim::Arm("read", "SPIEL.DAT", EIO);
  TextFileIn in;
  const RunEnd end = RunUntilEnd([&] { OpenForReading(in, "SPIEL.DAT"); });
  // Shows that the error came from the armed read and not from some earlier step.
  EXPECT_TRUE(shim::Fired());
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler: Die Datei SPIEL.DAT kann nicht gelesen werden (Ein-/Ausgabefehler des "
            "Datenträgers)."_cp);
}

TEST_F(FileOpsTest, AnOutputFileReplacesTheOldOneOnlyWhenClosed) {
  PutFile("SPIEL.AUS", "alter Bericht\r\n");
  TextFileOut out;
  CreateForWriting(out, "SPIEL.AUS");
  WriteText(out, "Kurs:");
  // The length is given because a C string would end at the zero byte. Output takes every byte as
  // it is, Ctrl-Z included, unlike the line-by-line backup copy.
  WriteText(out, std::string("\x84\0\x1a", 3));
  WriteTextLine(out, " 1.50");
  WriteTextLine(out);
  // The lines written so far must not have reached the target; an end of the run at this point
  // would leave the old report.
  EXPECT_EQ(FileBytes("SPIEL.AUS"), "alter Bericht\r\n");
  CloseAndCommit(out);
  // 17 bytes: "Kurs:" has 5, the raw bytes 3, " 1.50" 5, and the two line ends 2 each. The length
  // is again needed for the zero byte.
  EXPECT_EQ(FileBytes("SPIEL.AUS"), std::string("Kurs:\x84\0\x1a 1.50\r\n\r\n", 17));
  EXPECT_FALSE(out.open);
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.AUS"});
}

TEST_F(FileOpsTest, AnEmptyOutputFileIsCreated) {
  TextFileOut out;
  CreateForWriting(out, "SPIEL.TAB");
  // Closing without any write still creates the file, with no bytes and no line end of its own.
  CloseAndCommit(out);
  EXPECT_EQ(FileBytes("SPIEL.TAB"), "");
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.TAB"});
}

TEST_F(FileOpsTest, WritingToAClosedFileIsAnInternalError) {
  TextFileOut out;
  CreateForWriting(out, "SPIEL.TAB");
  CloseAndCommit(out);
  // The closed TextFileOut keeps its name, so the error can say which file was meant.
  const RunEnd end = RunUntilEnd([&] { WriteText(out, "x"); });
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_NE(end.message.find("SPIEL.TAB"), std::string::npos);
}

TEST_F(FileOpsTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  PutFile("SPIEL.DAT", "alt");
  ASSERT_EQ(chmod("SPIEL.DAT", 0640), 0);
  // The umask of a run is read once: each is set before a run begins.
  const mode_t saved = umask(077);
  // Starts a new run under the umask 077. NEU.DAT then gets 0600, while SPIEL.DAT keeps its 0640
  // although this umask would take away the group's right to read.
  ResetTurnCommit();
  TextFileOut out;
  CreateForWriting(out, "SPIEL.DAT");
  WriteText(out, "neu");
  CloseAndCommit(out);
  CreateForWriting(out, "NEU.DAT");
  CloseAndCommit(out);
  umask(022);
  // Without this reset the umask read earlier would still count and NEU2.DAT would get 0600. With
  // 022, the mode 0666 becomes 0644.
  ResetTurnCommit();
  CreateForWriting(out, "NEU2.DAT");
  CloseAndCommit(out);
  // The umask belongs to the whole process, so it is put back before the checks and later tests do
  // not inherit it.
  umask(saved);
  EXPECT_EQ(FileBytes("SPIEL.DAT"), "neu");
  EXPECT_EQ(FileMode("SPIEL.DAT"), 0640u);
  EXPECT_EQ(FileMode("NEU.DAT"), 0600u);
  EXPECT_EQ(FileMode("NEU2.DAT"), 0644u);
}

TEST_F(FileOpsTest, AFileInAnotherDirectoryGetsItsTemporaryFileThere) {
  ASSERT_EQ(mkdir("unter", 0755), 0);
  TextFileOut out;
  // A rename works only within one file system, so the temporary file has to be made in the
  // target's own folder. Both listings show that nothing is left in either place.
  CreateForWriting(out, "unter/SPIEL.HTM");
  WriteText(out, "<html/>");
  CloseAndCommit(out);
  EXPECT_EQ(FileBytes("unter/SPIEL.HTM"), "<html/>");
  EXPECT_EQ(DirectoryEntries("unter"), std::set<std::string>{"SPIEL.HTM"});
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"unter"});
}

// Short writes and interrupted writes are carried on until every byte is written.
TEST_F(FileOpsTest, ShortAndInterruptedWritesAreCarriedOn) {
  shim::ChopWrites("SPIEL.AUS");
  const std::string bytes(" Eine Zeile, die in vielen Stücken geschrieben wird.\r\n"_cp);
  TextFileOut out;
  CreateForWriting(out, "SPIEL.AUS");
  WriteText(out, bytes);
  CloseAndCommit(out);
  EXPECT_EQ(FileBytes("SPIEL.AUS"), bytes);
  // The text is short, so more than 30 pieces mean that the write was resumed many times. The
  // comparison above shows that no byte was lost or doubled on the way.
  EXPECT_GT(shim::ChoppedWrites(), 30);
}

// step names the call to fail, err the error it reports, and expectedMessage the full text of the
// error stop.
struct FaultCase {
  const char* step;
  int err;
  std::string_view expectedMessage;
};

TEST_F(FileOpsTest, AFailingStepLeavesTheOldFileAndNoTemporaryFile) {
  // A failed write and a failed sync share one message, since both mean that the content did not
  // get to the disk. A failed create and the failed rename of the record have their own, and the
  // latter names the record instead of SPIEL.DAT.
  const FaultCase cases[] = {
      {"create", ENOSPC,
       " Fehler: Die Datei SPIEL.DAT kann nicht angelegt werden (kein Platz mehr auf dem "
       "Datenträger). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"create", EACCES,
       " Fehler: Die Datei SPIEL.DAT kann nicht angelegt werden (keine Berechtigung). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"create", EIO,
       " Fehler: Die Datei SPIEL.DAT kann nicht angelegt werden (Ein-/Ausgabefehler des "
       "Datenträgers). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"write", ENOSPC,
       " Fehler: Die Datei SPIEL.DAT kann nicht geschrieben werden (kein Platz mehr auf dem "
       "Datenträger). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"write", EACCES,
       " Fehler: Die Datei SPIEL.DAT kann nicht geschrieben werden (keine Berechtigung). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"write", EIO,
       " Fehler: Die Datei SPIEL.DAT kann nicht geschrieben werden (Ein-/Ausgabefehler des "
       "Datenträgers). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"sync", ENOSPC,
       " Fehler: Die Datei SPIEL.DAT kann nicht geschrieben werden (kein Platz mehr auf dem "
       "Datenträger). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"sync", EACCES,
       " Fehler: Die Datei SPIEL.DAT kann nicht geschrieben werden (keine Berechtigung). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"sync", EIO,
       " Fehler: Die Datei SPIEL.DAT kann nicht geschrieben werden (Ein-/Ausgabefehler des "
       "Datenträgers). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      // The first rename is the commit record's: without it nothing is put in place.
      {"rename", ENOSPC,
       " Fehler: Die Datei .SPIEL.torvel-commit kann nicht angelegt werden (kein Platz mehr auf "
       "dem Datenträger). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"rename", EACCES,
       " Fehler: Die Datei .SPIEL.torvel-commit kann nicht angelegt werden (keine Berechtigung). "
       "Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
      {"rename", EIO,
       " Fehler: Die Datei .SPIEL.torvel-commit kann nicht angelegt werden (Ein-/Ausgabefehler "
       "des Datenträgers). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp},
  };
  const std::string old = "       1 (aktuelle Jahreszeit)\r\n";
  for (const FaultCase& c : cases) {
    // Each fault runs twice, because a failure must restore two different states: the old file
    // with its old bytes, or no file at all.
    for (const bool hadOldFile : {true, false}) {
      SCOPED_TRACE(std::string(c.step) + " " + std::strerror(c.err) +
                   (hadOldFile ? ", replacing" : ", new file"));
      // Removes what the previous round left, so the round for a new file really starts without
      // one.
      unlink("SPIEL.DAT");
      if (hadOldFile) PutFile("SPIEL.DAT", old);
      // A std::string compares the text; == on two const char pointers would compare addresses.
      const std::string step = c.step;
      // A write fails after its first four bytes; the first rename is the commit record's.
      shim::Arm(c.step, step == "rename" ? ".SPIEL.torvel-commit" : "SPIEL.DAT", c.err,
                step == "write" ? 4 : 0);
      TextFileOut out;
      CreateForWriting(out, "SPIEL.DAT");
      WriteTextLine(out, "neuer Inhalt, der nie ankommen darf");
      // Only the close is wrapped, since even a fault of the create step appears here and not in
      // CreateForWriting.
      const RunEnd end = RunUntilEnd([&] { CloseAndCommit(out); });
      EXPECT_TRUE(shim::Fired());
      EXPECT_EQ(end.exitCode, kExitError);
      EXPECT_EQ(end.message, c.expectedMessage);
      if (hadOldFile) {
        EXPECT_EQ(FileBytes("SPIEL.DAT"), old);
        EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.DAT"});
      } else {
        // An empty directory means that the temporary file and the commit record are gone as well,
        // not just that SPIEL.DAT is missing.
        EXPECT_EQ(DirectoryEntries(), std::set<std::string>{});
      }
    }
  }
}

// The syncs of the current folder after the fault.
int directorySyncs = 0;
// Hook for the shim's calls. It compares the synced path with the current folder and counts only
// after the fault has fired, so the failed sync and any before it are not part of the count.
void CountDirectorySyncs(const char* op, const char* path) {
  char cwd[4096];
  if (std::string(op) == "fsync" && getcwd(cwd, sizeof(cwd)) != nullptr && path != nullptr &&
      std::string(path) == cwd && shim::Fired()) {
    ++directorySyncs;
  }
}

TEST_F(FileOpsTest, AFailedDirectorySyncIsReportedNotHidden) {
  PutFile("SPIEL.DAT", "alt");
  // The counter is shared by the whole program, so it starts from zero here.
  directorySyncs = 0;
  // The fault comes after the rename, when the new content is already in place and can no longer
  // be taken back. The message therefore says that the file was replaced and leaves out the words
  // about unchanged files.
  shim::Arm("dirsync", "SPIEL.DAT", EIO);
  shim::OnCall(&CountDirectorySyncs);
  TextFileOut out;
  CreateForWriting(out, "SPIEL.DAT");
  WriteText(out, "neu");
  const RunEnd end = RunUntilEnd([&] { CloseAndCommit(out); });
  EXPECT_TRUE(shim::Fired());
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler: Die Datei SPIEL.DAT wurde ersetzt, aber ihr Verzeichnis kann nicht "
            "gesichert werden (Ein-/Ausgabefehler des Datenträgers)."_cp);
  EXPECT_EQ(directorySyncs, 0);  // never tried again
  // The new content stays although the exit code is an error.
  EXPECT_EQ(FileBytes("SPIEL.DAT"), "neu");
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.DAT"});
}

TEST_F(FileOpsTest, ACommonCauseWithoutOwnTextKeepsTheSystemText) {
  // EMFILE has no German text in the messages, so the system's own text from strerror is put in
  // the brackets; the rest of the sentence is the same as for other causes.
  shim::Arm("create", "SPIEL.DAT", EMFILE);
  TextFileOut out;
  CreateForWriting(out, "SPIEL.DAT");
  const RunEnd end = RunUntilEnd([&] { CloseAndCommit(out); });
  EXPECT_EQ(
      end.message,
      std::string(" Fehler: Die Datei SPIEL.DAT kann nicht angelegt werden (") +
          std::strerror(EMFILE) +
          std::string("). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp));
}

TEST_F(FileOpsTest, ADirectoryOfTheSameNameIsNotReplaced) {
  // A directory cannot be replaced by a file. The run ends with the cause named, and neither the
  // directory nor the listing changes.
  ASSERT_EQ(mkdir("SPIEL.DAT", 0755), 0);
  TextFileOut out;
  CreateForWriting(out, "SPIEL.DAT");
  WriteText(out, "x");
  const RunEnd end = RunUntilEnd([&] { CloseAndCommit(out); });
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler: Die Datei SPIEL.DAT kann nicht ersetzt werden (ein Verzeichnis trägt diesen "
            "Namen). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp);
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.DAT"});
}

TEST_F(FileOpsTest, AMissingDirectoryIsNamed) {
  TextFileOut out;
  CreateForWriting(out, "fehlt/SPIEL.DAT");
  // The missing folder shows up only now, when the temporary file is to be created in it; opening
  // and writing the TextFileOut do not touch the disk.
  const RunEnd end = RunUntilEnd([&] { CloseAndCommit(out); });
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(
      end.message,
      " Fehler: Die Datei fehlt/SPIEL.DAT kann nicht angelegt werden (Datei oder "
      "Verzeichnis nicht vorhanden). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp);
}

TEST_F(FileOpsTest, AReadOnlyDirectoryStopsTheRunAndKeepsTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  ASSERT_EQ(mkdir("nurlesen", 0755), 0);
  PutFile("nurlesen/SPIEL.DAT", "alt");
  // Mode 0555 allows listing the folder but not creating names in it. The temporary file therefore
  // fails before the old file is touched.
  ASSERT_EQ(chmod("nurlesen", 0555), 0);
  TextFileOut out;
  CreateForWriting(out, "nurlesen/SPIEL.DAT");
  WriteText(out, "neu");
  const RunEnd end = RunUntilEnd([&] { CloseAndCommit(out); });
  // The right to write is given back before the checks, so that the test directory can be removed
  // even when one of them fails.
  chmod("nurlesen", 0755);
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler: Die Datei nurlesen/SPIEL.DAT kann nicht angelegt werden (keine "
            "Berechtigung). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."_cp);
  EXPECT_EQ(FileBytes("nurlesen/SPIEL.DAT"), "alt");
  EXPECT_EQ(DirectoryEntries("nurlesen"), std::set<std::string>{"SPIEL.DAT"});
}

// The temporary file is what an interrupted run must remove, and only while it exists.
std::string tempPath;
// The hook is a plain function without captures, so it shares its state with the test through
// these variables. This one switches the simulated interrupt on for the second half only.
bool interrupting = false;
bool removedWhileWriting = false;
// Keeps the first matching name it sees opened and, while interrupting is set, removes the
// temporary file in the middle of its write. The result is noted at once, because the failing
// commit would remove the file later anyway.
void NoteTemporaryFile(const char* op, const char* path) {
  const std::string name = path != nullptr ? path : "";
  // The file's own temporary file comes first, the commit record's after it.
  if (std::string(op) == "open" && tempPath.empty() &&
      name.find(".SPIEL.DAT.torvel-") != std::string::npos) {
    tempPath = name;
  }
  // Writes are reported with a longer path than opens, so the noted name is compared with the end
  // of the path. The slash keeps a longer name with the same ending from matching.
  if (std::string(op) == "write" && interrupting && !tempPath.empty() &&
      name.ends_with("/" + tempPath)) {
    RunEmergencyRemoval();  // what the signal handler does
    removedWhileWriting = access(tempPath.c_str(), F_OK) != 0;
  }
}

TEST_F(FileOpsTest, TheTemporaryFileIsRemovedByAnInterruptOnlyWhileItExists) {
  PutFile("SPIEL.DAT", "alt");
  interrupting = false;
  shim::OnCall(&NoteTemporaryFile);
  TextFileOut out;
  CreateForWriting(out, "SPIEL.DAT");
  WriteText(out, "neu");
  CloseAndCommit(out);
  EXPECT_EQ(tempPath.rfind(".SPIEL.DAT.torvel-", 0), 0u);
  // ".SPIEL.DAT.torvel-" has 18 characters and six changing ones follow, which makes 24.
  EXPECT_EQ(tempPath.size(), 24u);
  PutFile(tempPath, "fremd");  // a file of that name after the close is not ours any more
  // A finished commit must have taken the name off the list for emergencies. If it were still
  // there, this call would delete a file that belongs to someone else.
  RunEmergencyRemoval();
  EXPECT_EQ(FileBytes(tempPath), "fremd");
  unlink(tempPath.c_str());

  // The hook notes a name only while this is empty, and the second commit uses a new temporary
  // file.
  tempPath.clear();
  interrupting = true;
  // The write fails after the hook has removed the file, so the commit stops here and meets a
  // temporary file that is already gone.
  shim::Arm("write", "SPIEL.DAT", EIO);
  CreateForWriting(out, "SPIEL.DAT");
  WriteText(out, "neuer");
  EXPECT_EQ(RunUntilEnd([&] { CloseAndCommit(out); }).exitCode, kExitError);
  EXPECT_TRUE(removedWhileWriting);
  // The bytes are those of the first commit, so neither the interrupt nor the failed write touched
  // the target.
  EXPECT_EQ(FileBytes("SPIEL.DAT"), "neu");
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"SPIEL.DAT"});
}

}  // namespace
