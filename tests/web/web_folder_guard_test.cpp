// DREIERSP.WEB and its files checked like the turn's own: a file in the folder's place, a link
// that leads to no folder, a folder or a pipe in a file's place, a link to another file of the
// turn stop the run before anything is written; a link to a folder is followed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/run_torvel.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/dreier";
constexpr std::string_view kNotSaved =
    " Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.\n";

struct Case {
  const char* what;
  std::function<void(const fs::path& dir)> make;
  std::string message;  // without the consequence
};

void Link(const std::string& target, const fs::path& at) {
  ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at;
}

std::vector<Case> Cases() {
  const auto web = [](const fs::path& dir) {
    fs::create_directory(dir / "DREIERSP.WEB");
    return dir / "DREIERSP.WEB";
  };
  return {
      {"a file in the folder's place",
       [](const fs::path& dir) { WriteWholeFile(dir / "DREIERSP.WEB", "x"); },
       " Fehler: Der Ordner DREIERSP.WEB kann nicht benutzt werden (eine Datei trägt diesen "
       "Namen)."},
      {"a link to a file",
       [](const fs::path& dir) {
         WriteWholeFile(dir / "web.txt", "x");
         Link("web.txt", dir / "DREIERSP.WEB");
       },
       " Fehler: Der Ordner DREIERSP.WEB kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis)."},
      {"a link that leads nowhere", [](const fs::path& dir) { Link("fort", dir / "DREIERSP.WEB"); },
       " Fehler: Der Ordner DREIERSP.WEB kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis)."},
      {"a folder in index.html's place",
       [web](const fs::path& dir) { fs::create_directory(web(dir) / "index.html"); },
       " Fehler: Die Datei DREIERSP.WEB/index.html kann nicht ersetzt werden (ein Verzeichnis "
       "trägt diesen Namen)."},
      {"a link to a device",
       [web](const fs::path& dir) { Link("/dev/null", web(dir) / "boerse.css"); },
       " Fehler: Die Datei DREIERSP.WEB/boerse.css kann nicht ersetzt werden (der Verweis führt "
       "zu keiner gewöhnlichen Datei)."},
      {"a pipe", [web](const fs::path& dir) { mkfifo((web(dir) / "buy.gif").c_str(), 0644); },
       " Fehler: Die Datei DREIERSP.WEB/buy.gif kann nicht ersetzt werden (ist keine gewöhnliche "
       "Datei)."},
      {"a link to the game file",
       [web](const fs::path& dir) { Link("../DREIERSP.DAT", web(dir) / "verlauf.txt"); },
       " Fehler: Die Dateien DREIERSP.DAT und DREIERSP.WEB/verlauf.txt sind dieselbe Datei."},
      {"a link to the journal",
       [web](const fs::path& dir) { Link("../DREIERSP.PRO", web(dir) / "index.html"); },
       " Fehler: Die Dateien DREIERSP.PRO und DREIERSP.WEB/index.html sind dieselbe Datei."},
      {"a file in the pages' folder's place",
       [web](const fs::path& dir) { WriteWholeFile(web(dir) / "zuege", "x"); },
       " Fehler: Der Ordner DREIERSP.WEB/zuege kann nicht benutzt werden (eine Datei trägt "
       "diesen Namen)."},
  };
}

TEST(WebFolderGuard, StopsTheTurnBeforeAnythingIsWritten) {
  const std::string keys = ReadWholeFile(kGame / "run1/keys.txt");
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeScratchDir("web-guard");
    fs::copy_file(kGame / "DREIERSP.DAT", dir / "DREIERSP.DAT");
    c.make(dir);
    const std::string before = ListDir(dir);
    const TorvelResult r = RunTorvel(dir, keys);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.message + std::string(kNotSaved));
    EXPECT_EQ(ListDir(dir), before);  // no journal, no lock, no report
    EXPECT_EQ(ReadWholeFile(dir / "DREIERSP.DAT"), ReadWholeFile(kGame / "DREIERSP.DAT"));
    // --web stops the same way.
    const TorvelResult web = RunTorvel(dir, "", {"--web", "DREIERSP"});
    EXPECT_EQ(web.exitCode, 1);
    EXPECT_EQ(web.err, c.message + " DREIERSP.WEB bleibt unverändert.\n");
    EXPECT_EQ(web.out, "");
    fs::remove_all(dir);
  }
}

// The turn's page, whose name the run knows only once the game file is read, is checked by the
// commit: the turn is not saved, and every file but the journal stays as it was.
TEST(WebFolderGuard, AFolderInThePagesPlaceStopsTheCommit) {
  const fs::path dir = MakeScratchDir("web-guard-page");
  fs::copy_file(kGame / "DREIERSP.DAT", dir / "DREIERSP.DAT");
  fs::create_directories(dir / "DREIERSP.WEB/zuege/1901-1.htm");
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(kGame / "run1/keys.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("DREIERSP.WEB/zuege/1901-1.htm kann nicht ersetzt werden"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ListDir(dir), "DREIERSP.DAT\nDREIERSP.LCK\nDREIERSP.PRO\nDREIERSP.WEB\n");
  EXPECT_EQ(ListDir(dir / "DREIERSP.WEB"), "zuege\n");
  fs::remove_all(dir);
}

// A folder elsewhere that the game's folder links to (the web server's, say) is filled there.
TEST(WebFolderGuard, ALinkToAFolderIsFollowed) {
  const fs::path dir = MakeScratchDir("web-guard-link");
  const fs::path server = MakeScratchDir("web-guard-server");
  fs::copy_file(kGame / "DREIERSP.DAT", dir / "DREIERSP.DAT");
  Link(server.string(), dir / "DREIERSP.WEB");
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(kGame / "run1/keys.txt"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "DREIERSP.WEB"));
  EXPECT_EQ(ReadWholeFile(server / "zuege/1901-1.htm"), ReadWholeFile(dir / "DREIERSP.HTM"));
  EXPECT_TRUE(fs::is_regular_file(server / "index.html"));
  fs::remove_all(dir);
  fs::remove_all(server);
}

}  // namespace
