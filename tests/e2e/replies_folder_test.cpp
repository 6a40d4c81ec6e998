// The replies folder BEISPIEL.EIN/ and the files in it: what a turn read is filed with it, what it
// could not read or name stays; something else in the place of the folder, or a folder whose
// files could not be filed, stops the run before anything is written.

#include "support/replies_game.h"

namespace {

using namespace replies_game;

// A link in the folder is neither read nor moved, and named on the list; a file whose name the
// commit cannot name (no code page 437 form) is read and stays; both wait for the game master.
TEST_F(RepliesRun, WhatCannotBeMovedStaysInTheFolder) {
  const fs::path dir = GameWithReplies("bleibt");
  const fs::path folder = dir / "BEISPIEL.EIN";
  const std::string joerg = ReadWholeFile(folder / "joerg.eml");
  fs::rename(folder / "joerg.eml", root_ / "joerg.eml");
  fs::create_symlink(root_ / "joerg.eml", folder / "verweis.eml");
  const std::string chinese = "\xe5\x9b\x9e\xe5\xa4\x8d.eml";
  WriteWholeFile(folder / chinese, joerg);
  const TorvelResult r = RunTorvel(dir, kFromReplies, {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);  // Jörg's form came from the file of the foreign name
  EXPECT_FALSE(
      StreamShowings(r.out, "    \"verweis.eml\": ist eine Verknüpfung (Link) und wird").empty());
  EXPECT_EQ(ListDir(folder), "verweis.eml\n" + chinese + "\n");
  EXPECT_TRUE(fs::is_symlink(folder / "verweis.eml"));
  EXPECT_EQ(ReadWholeFile(folder / chinese), joerg);
  EXPECT_EQ(ListDir(dir / kFiled), "baerbel.eml\nkhan.eml\nurlaub.eml\n");
}

// Of an export folder X.mbox/ the mbox in it was read, and it alone is filed, in a folder of that
// name; what else the mail program put there stays with the folder.
TEST_F(RepliesRun, OfAnExportFolderItsMboxIsFiled) {
  const fs::path dir = GameWithReplies("export");
  const fs::path folder = dir / "BEISPIEL.EIN";
  const std::string joerg = ReadWholeFile(folder / "joerg.eml");
  fs::remove(folder / "joerg.eml");
  fs::create_directory(folder / "Zug.mbox");
  const std::string mbox = "From joerg@example.org Mon Apr  1 10:05:00 2024\n" + joerg;
  WriteWholeFile(folder / "Zug.mbox/mbox", mbox);
  WriteWholeFile(folder / "Zug.mbox/Info.plist", "<plist/>\n");
  const TorvelResult r = RunTorvel(dir, kFromReplies, {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
  EXPECT_EQ(ReadWholeFile(dir / kFiled / "Zug.mbox/mbox"), mbox);
  EXPECT_EQ(ListDir(folder), "Zug.mbox\n");
  EXPECT_EQ(ListDir(folder / "Zug.mbox"), "Info.plist\n");
}

// An empty folder has nothing to list: the run is a typed run, screen for screen.
TEST_F(RepliesRun, AnEmptyFolderShowsNoListAndChangesNothing) {
  const TorvelResult typed = RunTorvel(Game("leer-getippt"), kTyped);
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  const fs::path dir = Game("leer");
  fs::create_directory(dir / "BEISPIEL.EIN");
  const TorvelResult r = RunTorvel(dir, kTyped, {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.PRO"), ReadWholeFile(typed_ / "BEISPIEL.PRO"));
  EXPECT_EQ(r.out, typed.out);
  EXPECT_TRUE(fs::is_empty(dir / "BEISPIEL.EIN"));
  EXPECT_FALSE(fs::exists(dir / "BEISPIEL.ARCHIV/1901-1/EIN"));
}

// Something else in the place of the folder stops a run that reads it before anything is
// written; a script that does not read it means what it says.
TEST_F(RepliesRun, SomethingElseInTheFoldersPlaceStopsARunThatReadsIt) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& dir);
    std::string message;
  };
  const Case cases[] = {
      {"a file", [](const fs::path& dir) { WriteWholeFile(dir / "BEISPIEL.EIN", "Antworten\n"); },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (an seiner Stelle steht eine "
       "Datei). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.\n"},
      {"a link to a file",
       [](const fs::path& dir) {
         WriteWholeFile(dir / "antworten.txt", "Antworten\n");
         fs::create_symlink("antworten.txt", dir / "BEISPIEL.EIN");
       },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.\n"},
      {"a link that leads nowhere",
       [](const fs::path& dir) { fs::create_symlink("fehlt", dir / "BEISPIEL.EIN"); },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.\n"},
      // Its files would be filed in the archive: the game's own files, or the archive itself.
      {"a link to the game's folder",
       [](const fs::path& dir) { fs::create_symlink(".", dir / "BEISPIEL.EIN"); },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zum Ordner "
       "der Partie oder ihrem Archiv). Der Zug wurde nicht gespeichert; alle Dateien sind "
       "unverändert.\n"},
      {"a link to the archive",
       [](const fs::path& dir) {
         fs::create_directory(dir / "BEISPIEL.ARCHIV");
         fs::create_symlink("BEISPIEL.ARCHIV", dir / "BEISPIEL.EIN");
       },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zum Ordner "
       "der Partie oder ihrem Archiv). Der Zug wurde nicht gespeichert; alle Dateien sind "
       "unverändert.\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = Game("platz-" + std::to_string(++n));
    c.make(dir);
    const std::string listing = ListDir(dir);
    const TorvelResult stopped = RunTorvel(dir, kFromReplies, {"--antworten"});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.err, c.message);
    EXPECT_EQ(ListDir(dir), listing);
    const TorvelResult typed = RunTorvel(dir, kTyped);
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    ExpectTypedTurn(dir);
  }
}

// The forms' folder, written with the turn, is guarded in every run.
TEST_F(RepliesRun, SomethingElseInTheFormsFoldersPlaceStopsEveryRun) {
  const fs::path dir = Game("post");
  WriteWholeFile(dir / "formulare.txt", "Formulare\n");
  fs::create_symlink("formulare.txt", dir / "BEISPIEL.POST");
  const std::string listing = ListDir(dir);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--antworten"}}) {
    const TorvelResult r = RunTorvel(dir, kTyped, args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              " Fehler: Der Ordner BEISPIEL.POST kann nicht benutzt werden (der Verweis führt zu "
              "keinem Verzeichnis). Der Zug wurde nicht gespeichert; alle Dateien sind "
              "unverändert.\n");
    EXPECT_EQ(ListDir(dir), listing);
  }
  fs::remove(dir / "BEISPIEL.POST");
  WriteWholeFile(dir / "BEISPIEL.POST", "Formulare\n");
  const TorvelResult file = RunTorvel(dir, kTyped);
  EXPECT_EQ(file.exitCode, 1);
  EXPECT_NE(file.err.find("BEISPIEL.POST kann nicht benutzt werden (an seiner Stelle steht eine "
                          "Datei)"),
            std::string::npos)
      << file.err;
}

// The replies are moved into the archive by a rename: a folder on another file system stops the
// run before the game master types a single order, not at its end.
TEST_F(RepliesRun, AFolderOnAnotherFileSystemStopsARunThatReadsIt) {
  // The replies read, and the forms folder that the turn replaces, are both filed in the archive.
  const struct {
    const char* folder;
    const char* moved;
  } cases[] = {{"BEISPIEL.EIN", "die gelesenen Antworten"},
               {"BEISPIEL.POST", "die Formulare des letzten Zuges"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path dir = GameWithReplies(std::string("anderswo-") + c.folder);
    std::string templ = "/dev/shm/torvel-replies-elsewhere-XXXXXX";
    if (!fs::is_directory("/dev/shm") || mkdtemp(templ.data()) == nullptr) {
      GTEST_SKIP() << "no /dev/shm";
    }
    const fs::path elsewhere = templ;
    struct stat here {};
    struct stat there {};
    ASSERT_EQ(stat(dir.c_str(), &here), 0);
    ASSERT_EQ(stat(elsewhere.c_str(), &there), 0);
    if (here.st_dev == there.st_dev) {
      fs::remove_all(elsewhere);
      GTEST_SKIP() << "/dev/shm and the temporary folder are one file system";
    }
    if (fs::exists(dir / c.folder)) {
      fs::copy(dir / c.folder, elsewhere / "moved", fs::copy_options::recursive);
      fs::remove_all(dir / c.folder);
    } else {
      fs::create_directory(elsewhere / "moved");
    }
    fs::create_symlink(elsewhere / "moved", dir / c.folder);
    const std::string listing = ListDir(dir);
    const TorvelResult r = RunTorvel(dir, kFromReplies, {"--antworten"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string(" Fehler: Der Ordner ") + c.folder +
                         " kann nicht benutzt werden (er liegt auf einem anderen Dateisystem als "
                         "BEISPIEL.ARCHIV, wohin " +
                         c.moved +
                         " mit dem Zug verschoben werden). Der Zug wurde nicht gespeichert; alle "
                         "Dateien sind unverändert.\n");
    EXPECT_EQ(ListDir(dir), listing);
    fs::remove_all(elsewhere);
  }
}

}  // namespace
