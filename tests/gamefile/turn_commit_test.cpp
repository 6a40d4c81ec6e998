// The commit's files and folders beyond the game's own: files of the game's folders written only
// when they change, with their missing folders; a file made once; a folder replaced as a whole,
// its previous content filed with the turn; files moved into the turn's folder. A stop at any
// rename leaves the record, and its completion gives the whole new turn; a stop before it leaves
// the whole old one; and what cannot be put in place stops the run before anything is written.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "gamefile/file_names.h"
#include "gamefile/game_file_read.h"
#include "gamefile/leftovers.h"
#include "gamefile/pending_commit.h"
#include "state/cp437.h"
#include "support/console_fixture.h"

namespace {

using TurnCommitTest = FileTest;

// Every entry below dir by its path: a file's content, "<folder>", "-> target" for a link, and
// "<other>" for anything else.
using Tree = std::map<std::string, std::string>;

void AddTree(const std::string& dir, const std::string& prefix, Tree& tree) {
  for (const std::string& name : DirectoryEntries(dir)) {
    const std::string path = dir + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[256] = {};
      const ssize_t n = readlink(path.c_str(), target, sizeof(target) - 1);
      tree[prefix + name] = "-> " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    } else if (S_ISDIR(st.st_mode)) {
      tree[prefix + name] = "<folder>";
      AddTree(path, prefix + name + "/", tree);
    } else if (!S_ISREG(st.st_mode)) {
      tree[prefix + name] = "<other>";
    } else {
      tree[prefix + name] = FileBytes(path);
    }
  }
}

Tree TakeTree() {
  Tree tree;
  AddTree(".", "", tree);
  return tree;
}

void MakeFolder(const std::string& name) {
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0) << name;
}

// A file continued in place: its first line stays, its long second line gives way to a short one.
constexpr const char* kNotesAsRead = "Zeile 1\r\nZeile 2, die lange alte\r\n";

// The game before the turn: its game file and report, its forms, two mails, a web folder without
// its pages' folder.
void PrepareOldTurn() {
  PutFile("SPIEL.DAT", "alt\r\n");
  PutFile("SPIEL.AUS", "alter Bericht\r\n");
  MakeFolder("SPIEL.POST");
  PutFile("SPIEL.POST/01-Ahab.txt", "altes Formular\r\n");
  PutFile("SPIEL.POST/Auswertung.txt", "alte Auswertung\r\n");
  MakeFolder("SPIEL.EIN");
  PutFile("SPIEL.EIN/brief1.eml", "Brief 1\r\n");
  PutFile("SPIEL.EIN/brief2.eml", "Brief 2, seit dem Lesen verlängert\r\n");
  MakeFolder("SPIEL.WEB");
  PutFile("SPIEL.WEB/index.html", "<p>gleich</p>\r\n");
  PutFile("SPIEL.WEB/verlauf.txt", "Zug 1\r\n");
  PutFile("SPIEL.WEB/notizen.txt", kNotesAsRead);
}

// Everything a turn stages at once.
void StageTurn() {
  ReadTurnGameFile("SPIEL");
  StageReplacement("SPIEL.AUS", "neuer Bericht\r\n");
  StageChangedFile("SPIEL.WEB/index.html", "<p>gleich</p>\r\n");
  StageChangedFile("SPIEL.WEB/verlauf.txt", "Zug 1\r\nZug 2\r\n");
  StageChangedFile("SPIEL.WEB/zuege/1905-2.htm", "<p>Zug 2</p>\r\n");
  StageContinuedFile("SPIEL.WEB/notizen.txt", kNotesAsRead, 9, "Zeile 2\r\n");
  StageFileOnce("SPIEL.KEY", "geheim\r\n", 0600);
  StageFolderReplacement(
      "SPIEL.POST", {{"01-Ahab.txt", "neues Formular\r\n"}, {"Auswertung.txt", "neu\r\n"}}, "POST");
  StageMove("SPIEL.EIN/brief1.eml", "EIN/brief1.eml", "Brief 1\r\n");
  StageMove("SPIEL.EIN/brief2.eml", "EIN/brief2.eml", "Brief 2\r\n");  // it was read shorter
  StageReplacement("SPIEL.DAT", "neu\r\n", CommitPlace::kGameFile);
  StageTurnFolder("SPIEL.ARCHIV/1905-2", {{"SPIEL.PRO", "Protokoll\r\n"}});
}

Tree NewTurn() {
  return {
      {"SPIEL.ARCHIV", "<folder>"},
      {"SPIEL.ARCHIV/1905-2", "<folder>"},
      {"SPIEL.ARCHIV/1905-2/EIN", "<folder>"},
      {"SPIEL.ARCHIV/1905-2/EIN/brief1.eml", "Brief 1\r\n"},
      {"SPIEL.ARCHIV/1905-2/POST", "<folder>"},
      {"SPIEL.ARCHIV/1905-2/POST/01-Ahab.txt", "altes Formular\r\n"},
      {"SPIEL.ARCHIV/1905-2/POST/Auswertung.txt", "alte Auswertung\r\n"},
      {"SPIEL.ARCHIV/1905-2/SPIEL.PRO", "Protokoll\r\n"},
      {"SPIEL.AUS", "neuer Bericht\r\n"},
      {"SPIEL.DAT", "neu\r\n"},
      {"SPIEL.EIN", "<folder>"},
      {"SPIEL.EIN/brief2.eml", "Brief 2, seit dem Lesen verlängert\r\n"},
      {"SPIEL.KEY", "geheim\r\n"},
      {"SPIEL.POST", "<folder>"},
      {"SPIEL.POST/01-Ahab.txt", "neues Formular\r\n"},
      {"SPIEL.POST/Auswertung.txt", "neu\r\n"},
      {"SPIEL.WEB", "<folder>"},
      {"SPIEL.WEB/index.html", "<p>gleich</p>\r\n"},
      {"SPIEL.WEB/notizen.txt", "Zeile 1\r\nZeile 2\r\n"},
      {"SPIEL.WEB/verlauf.txt", "Zug 1\r\nZug 2\r\n"},
      {"SPIEL.WEB/zuege", "<folder>"},
      {"SPIEL.WEB/zuege/1905-2.htm", "<p>Zug 2</p>\r\n"},
  };
}

ino_t InodeOf(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(TurnCommitTest, PutsEveryKindInPlaceAndWritesOnlyWhatChanged) {
  PrepareOldTurn();
  const ino_t unchangedPage = InodeOf("SPIEL.WEB/index.html");
  const mode_t saved = umask(0);  // the key's mode is its own, whatever the umask
  ResetTurnCommit();
  StageTurn();
  const RunEnd end = RunUntilEnd([] { CommitTurn(); });
  umask(saved);
  EXPECT_EQ(end.exitCode, -1) << end.message;
  EXPECT_EQ(TakeTree(), NewTurn());
  EXPECT_EQ(InodeOf("SPIEL.WEB/index.html"), unchangedPage);  // not written again
  EXPECT_EQ(FileMode("SPIEL.KEY"), 0600u);
  EXPECT_EQ(FileMode("SPIEL.POST/01-Ahab.txt"), 0666u);
}

TEST_F(TurnCommitTest, AFileMadeOnceStaysAndIsNoFileOfTheTurn) {
  PutFile("SPIEL.KEY", "vom ersten Zug\r\n");
  ASSERT_EQ(chmod("SPIEL.KEY", 0640), 0);
  StageFileOnce("SPIEL.KEY", "neu\r\n", 0600);
  StageReplacement("SPIEL.AUS", "Bericht\r\n");
  const std::vector<StagedFile> staged = StagedFiles();
  ASSERT_EQ(staged.size(), 2u);
  EXPECT_EQ(staged[0].kind, StagedKind::kFileOnce);
  EXPECT_EQ(staged[1].kind, StagedKind::kReplacement);
  CommitTurn();
  EXPECT_EQ(FileBytes("SPIEL.KEY"), "vom ersten Zug\r\n");
  EXPECT_EQ(FileMode("SPIEL.KEY"), 0640u);
  EXPECT_EQ(FileBytes("SPIEL.AUS"), "Bericht\r\n");
}

// The renames the commit does, by the names they put in place, in their order.
std::vector<std::string> renamed;
void NoteRename(const char* op, const char* path) {
  if (std::string(op) == "rename" && path != nullptr) renamed.push_back(BaseNameOf(path));
}

// A stop at any rename (the run killed, or the rename failing): from the record on the turn is
// saved, and the completion by the next run gives the whole new turn; a stop at the record's own
// rename leaves the whole old turn. Nothing else is left either way.
TEST_F(TurnCommitTest, AStopAtAnyRenameIsCompletedToTheWholeNewTurn) {
  PrepareOldTurn();
  const Tree old = TakeTree();
  renamed.clear();
  shim::OnCall(&NoteRename);
  StageTurn();
  CommitTurn();
  shim::Disarm();
  ASSERT_EQ(TakeTree(), NewTurn());
  const std::vector<std::string> renames = renamed;
  ASSERT_EQ(renames.size(), 10u) << "the record and nine entries";
  EXPECT_EQ(renames.front(), ".SPIEL.torvel-commit");
  for (const std::string& failing : renames) {
    SCOPED_TRACE(failing);
    for (const std::string& n : DirectoryEntries()) {
      std::filesystem::remove_all(n);
    }
    PrepareOldTurn();
    ResetTurnCommit();
    StartTestConsole();
    StageTurn();
    shim::Arm("rename", failing.c_str(), EIO);
    const RunEnd end = RunUntilEnd([] { CommitTurn(); });
    ASSERT_TRUE(shim::Fired());
    shim::Disarm();
    if (failing == renames.front()) {
      EXPECT_EQ(end.exitCode, kExitError) << end.message;
      EXPECT_EQ(TakeTree(), old);
      continue;
    }
    EXPECT_EQ(end.exitCode, kExitSavedNotSynced) << end.message;
    EXPECT_EQ(DirectoryEntries().count(".SPIEL.torvel-commit"), 1u);
    ResetTurnCommit();
    EXPECT_EQ(RunUntilEnd([] { CompletePendingCommit("SPIEL"); }).exitCode, -1);
    EXPECT_EQ(TrimmedLine(1), " Die abgebrochene Speicherung von Zug 1905-2 wurde vollendet.");
    RemoveLeftoverTemporaryFiles("SPIEL");
    EXPECT_EQ(TakeTree(), NewTurn());
  }
}

// A continued file whose write fails after the record, with part of its bytes written or none:
// the turn is saved, the record stays, and the next run writes the file again.
TEST_F(TurnCommitTest, AContinuedFileThatCannotBeWrittenIsCompletedByTheNextRun) {
  for (const long written : {0L, 4L}) {
    SCOPED_TRACE(written);
    for (const std::string& n : DirectoryEntries()) std::filesystem::remove_all(n);
    PrepareOldTurn();
    ResetTurnCommit();
    StartTestConsole();
    StageTurn();
    shim::Arm("write", "notizen.txt", EIO, written, 1);  // the room is taken; the write fails
    const RunEnd end = RunUntilEnd([] { CommitTurn(); });
    ASSERT_TRUE(shim::Fired());
    shim::Disarm();
    EXPECT_EQ(end.exitCode, kExitSavedNotSynced) << end.message;
    EXPECT_NE(end.message.find(" Warnung: Die Datei SPIEL.WEB/notizen.txt kann nicht erg"),
              std::string::npos)
        << end.message;
    EXPECT_NE(FileBytes("SPIEL.WEB/notizen.txt"), "Zeile 1\r\nZeile 2\r\n");
    ResetTurnCommit();
    EXPECT_EQ(RunUntilEnd([] { CompletePendingCommit("SPIEL"); }).exitCode, -1);
    RemoveLeftoverTemporaryFiles("SPIEL");
    EXPECT_EQ(TakeTree(), NewTurn());
  }
}

// A power failure at any moment of the commit: the folder as it would come back (a file made and
// never synced is empty), and the next run's completion and clean-up, give the whole old turn
// before the record is in place and the whole new one from then on.
TEST_F(TurnCommitTest, APowerFailureAtAnyMomentLeavesTheWholeOldTurnOrTheWholeNewOne) {
  PrepareOldTurn();
  const Tree old = TakeTree();
  char crash[] = "/tmp/torvel-crash-XXXXXX";
  ASSERT_NE(mkdtemp(crash), nullptr);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
  StageTurn();
  shim::TakeCopiesInto(crash);
  CommitTurn();
  shim::Disarm();
  ASSERT_EQ(TakeTree(), NewTurn());
  std::vector<std::string> copies;
  for (const std::string& n : DirectoryEntries(crash)) {
    if (n.find('.') == std::string::npos) copies.push_back(n);
  }
  ASSERT_GT(copies.size(), 20u);
  bool saved = false;
  for (const std::string& copy : copies) {  // in the order they were taken
    const std::string op = FileBytes(std::string(crash) + "/" + copy + ".op");
    SCOPED_TRACE(copy + " after " + op);
    ASSERT_EQ(chdir((std::string(crash) + "/" + copy).c_str()), 0);
    ResetTurnCommit();
    StartTestConsole();
    EXPECT_EQ(RunUntilEnd([] { CompletePendingCommit("SPIEL"); }).exitCode, -1);
    RemoveLeftoverTemporaryFiles("SPIEL");
    saved = saved || op.find("rename .SPIEL.torvel-commit") != std::string::npos;
    Tree now = TakeTree();
    if (!saved && now.count("SPIEL.ARCHIV") == 1 && DirectoryEntries("SPIEL.ARCHIV").empty()) {
      now.erase("SPIEL.ARCHIV");  // made for the turn's folder, empty
    }
    EXPECT_EQ(now, saved ? NewTurn() : old);
    ASSERT_EQ(chdir(here), 0);
  }
  EXPECT_TRUE(saved) << "no copy after the record";
  std::filesystem::remove_all(crash);
}

// A failure while the files are written or synced leaves the whole old turn and no temporary file.
TEST_F(TurnCommitTest, AStopBeforeTheRecordLeavesTheWholeOldTurn) {
  struct Fault {
    const char* op;
    const char* file;
    const char* named;
  };
  for (const Fault f : {Fault{"create", "1905-2.htm", "SPIEL.WEB/zuege/1905-2.htm"},
                        Fault{"write", "verlauf.txt", "SPIEL.WEB/verlauf.txt"},
                        Fault{"write", "notizen.txt", "SPIEL.WEB/notizen.txt"},  // its room
                        Fault{"sync", "Auswertung.txt", "SPIEL.POST/Auswertung.txt"},
                        Fault{"sync", "SPIEL.KEY", "SPIEL.KEY"}}) {
    SCOPED_TRACE(std::string(f.op) + " " + f.file);
    for (const std::string& n : DirectoryEntries()) std::filesystem::remove_all(n);
    PrepareOldTurn();
    const Tree old = TakeTree();
    ResetTurnCommit();
    StageTurn();
    shim::Arm(f.op, f.file, ENOSPC);
    const RunEnd end = RunUntilEnd([] { CommitTurn(); });
    EXPECT_TRUE(shim::Fired());
    shim::Disarm();
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_NE(end.message.find(std::string(" Fehler: Die Datei ") + f.named), std::string::npos)
        << end.message;
    EXPECT_NE(end.message.find("Der Zug wurde nicht gespeichert"), std::string::npos);
    // The archive's folder may have been made for the turn's folder; it is empty.
    Tree now = TakeTree();
    if (now.count("SPIEL.ARCHIV") == 1 && DirectoryEntries("SPIEL.ARCHIV").empty()) {
      now.erase("SPIEL.ARCHIV");
    }
    EXPECT_EQ(now, old);
  }
}

// What cannot be put in place stops the run before anything is written, naming it.
TEST_F(TurnCommitTest, WhatCannotBePutInPlaceStopsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    void (*spoil)();
    const char* message;
  };
  const Case cases[] = {
      {"a file in the place of the replaced folder",
       [] {
         std::filesystem::remove_all("SPIEL.POST");
         PutFile("SPIEL.POST", "eine Datei\r\n");
       },
       " Fehler: Der Ordner SPIEL.POST kann nicht angelegt werden (eine Datei trägt diesen "
       "Namen)."},
      {"a link to a file in the place of the replaced folder",
       [] {
         std::filesystem::remove_all("SPIEL.POST");
         ASSERT_EQ(symlink("SPIEL.AUS", "SPIEL.POST"), 0);
       },
       " Fehler: Der Ordner SPIEL.POST kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis)."},
      {"a file in the place of a folder a file needs",
       [] { PutFile("SPIEL.WEB/zuege", "eine Datei\r\n"); },
       " Fehler: Der Ordner SPIEL.WEB/zuege kann nicht angelegt werden (eine Datei trägt diesen "
       "Namen)."},
      {"a link that leads nowhere in the place of a folder a file needs",
       [] { ASSERT_EQ(symlink("fehlt", "SPIEL.WEB/zuege"), 0); },
       " Fehler: Der Ordner SPIEL.WEB/zuege kann nicht benutzt werden (der Verweis führt zu "
       "keinem Verzeichnis)."},
      {"a folder in the place of a file of a folder",
       [] {
         unlink("SPIEL.WEB/verlauf.txt");
         MakeFolder("SPIEL.WEB/verlauf.txt");
       },
       " Fehler: Die Datei SPIEL.WEB/verlauf.txt kann nicht ersetzt werden (ein Verzeichnis "
       "trägt diesen Namen)."},
      {"a file of a folder linked to another file of the turn",
       [] {
         unlink("SPIEL.WEB/verlauf.txt");
         ASSERT_EQ(symlink("../SPIEL.AUS", "SPIEL.WEB/verlauf.txt"), 0);
       },
       " Fehler: Die Dateien SPIEL.AUS und SPIEL.WEB/verlauf.txt sind dieselbe Datei."},
      {"a continued file changed since it was read",
       [] { PutFile("SPIEL.WEB/notizen.txt", "Zeile 1\r\n"); },
       " Fehler: SPIEL.WEB/notizen.txt wurde während der Auswertung geändert."},
      {"the file made once linked to a pipe",
       [] {
         ASSERT_EQ(mkfifo("rohr", 0644), 0);
         ASSERT_EQ(symlink("rohr", "SPIEL.KEY"), 0);
       },
       " Fehler: Die Datei SPIEL.KEY kann nicht ersetzt werden (der Verweis führt zu keiner "
       "gewöhnlichen Datei)."},
      {"a moved file that is a link",
       [] {
         unlink("SPIEL.EIN/brief1.eml");
         ASSERT_EQ(symlink("../SPIEL.AUS", "SPIEL.EIN/brief1.eml"), 0);
       },
       " Fehler: Die Datei SPIEL.EIN/brief1.eml kann nicht abgelegt werden (ist keine "
       "gewöhnliche Datei)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& n : DirectoryEntries()) std::filesystem::remove_all(n);
    PrepareOldTurn();
    c.spoil();
    const Tree before = TakeTree();
    ResetTurnCommit();
    StageTurn();
    const RunEnd end = RunUntilEnd([] { CommitTurn(); });
    EXPECT_EQ(end.exitCode, kExitError);
    std::string expected;
    cp437::FromUtf8(c.message, expected);
    EXPECT_EQ(end.message, expected + std::string(" Der Zug wurde nicht gespeichert; alle "
                                                  "Dateien sind unverändert."_cp));
    EXPECT_EQ(TakeTree(), before);
  }
}

}  // namespace
