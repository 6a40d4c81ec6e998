// The game file as a GM keeps it: found without regard to case and in UTF-8, kept behind a
// symbolic link in a synced folder, unreadable, or cut short. Whole runs of the built program
// with a key script.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_torvel.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/example";

std::string Keys() {
  return ReadWholeFile(kData / "keys.txt");
}

// The example's keys with another game name typed.
std::string KeysTyping(const std::string& name) {
  return name + Keys().substr(3);
}

struct UnreadableCase {
  const char* name;
  void (*make)(const fs::path& dir);
  const char* cause;
};

TEST(GameFileSafety, AGameFileThatCannotBeReadIsNamedWithItsCause) {
  const UnreadableCase cases[] = {
      {"a folder", [](const fs::path& d) { fs::create_directory(d / "BSP.DAT"); },
       "ist ein Verzeichnis"},
      {"a FIFO", [](const fs::path& d) { mkfifo((d / "BSP.DAT").c_str(), 0644); },
       "ist eine benannte Pipe (FIFO)"},
      {"a link that leads nowhere",
       [](const fs::path& d) { fs::create_symlink("fehlt/BSP.DAT", d / "BSP.DAT"); },
       "ein Verweis, der ins Leere zeigt"},
      {"a device", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "BSP.DAT"); },
       "ist ein Gerät"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = MakeScratchDir("unreadable");
    c.make(dir);
    const std::string before = ListDir(dir);
    const TorvelResult r = RunTorvel(dir, Keys());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(std::string(" Fehler: Die Datei BSP.DAT kann nicht gelesen werden (") +
                         c.cause + ")."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ListDir(dir), before);  // no lock file, no backup, nothing
    fs::remove_all(dir);
  }
}

TEST(GameFileSafety, WithoutReadPermissionTheGameFileIsNotMissing) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const auto dir = MakeScratchDir("noread");
  fs::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
  chmod((dir / "BSP.DAT").c_str(), 0);
  const TorvelResult r = RunTorvel(dir, Keys());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(" Fehler: Die Datei BSP.DAT kann nicht gelesen werden (keine "
                       "Berechtigung)."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ListDir(dir), "BSP.DAT\n");
  fs::remove_all(dir);
}

// The turn's files, as the example gives them, under the base name `base`.
void ExpectExampleTurn(const fs::path& dir, const std::string& base, const std::string& dat) {
  EXPECT_EQ(ReadWholeFile(dir / dat), ReadWholeFile(kData / "expected.DAT"));
  EXPECT_EQ(ReadWholeFile(dir / (base + ".OLD")), ReadWholeFile(kData / "BSP.DAT"));
  EXPECT_EQ(ReadWholeFile(dir / (base + ".AUS")), ReadWholeFile(kData / "expected.AUS"));
  EXPECT_EQ(ReadWholeFile(dir / (base + ".TAB")), ReadWholeFile(kData / "expected.TAB"));
  EXPECT_EQ(ReadWholeFile(dir / (base + ".HTM")), ReadWholeFile(kData / "expected.HTM"));
}

TEST(GameFileSafety, AGameFileIsFoundWithoutRegardToCaseAndKeepsItsSpelling) {
  {
    const auto dir = MakeScratchDir("case");
    fs::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
    const TorvelResult r = RunTorvel(dir, KeysTyping("bsp"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ListDir(dir),
              "BSP.ARCHIV\nBSP.AUS\nBSP.DAT\nBSP.HTM\nBSP.LCK\nBSP.OLD\nBSP.PRO\nBSP.TAB\n");
    ExpectExampleTurn(dir, "BSP", "BSP.DAT");
    fs::remove_all(dir);
  }
  {
    // The game file is read and replaced under its own spelling; the others take its base name.
    const auto dir = MakeScratchDir("case");
    fs::copy_file(kData / "BSP.DAT", dir / "Bsp.dat");
    const TorvelResult r = RunTorvel(dir, KeysTyping("BSP"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ListDir(dir),
              "Bsp.ARCHIV\nBsp.AUS\nBsp.HTM\nBsp.LCK\nBsp.OLD\nBsp.PRO\nBsp.TAB\nBsp.dat\n");
    ExpectExampleTurn(dir, "Bsp", "Bsp.dat");
    fs::remove_all(dir);
  }
  {
    // Two spellings are not guessed between: the game is not found.
    const auto dir = MakeScratchDir("case");
    fs::copy_file(kData / "BSP.DAT", dir / "Bsp.DAT");
    fs::copy_file(kData / "BSP.DAT", dir / "bsp.DAT");
    const TorvelResult r = RunTorvel(dir, "BSP\r\r");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" Datei \"BSP.DAT\" nicht gefunden!"), std::string::npos);
    EXPECT_EQ(ListDir(dir), "Bsp.DAT\nbsp.DAT\n");
    fs::remove_all(dir);
  }
}

TEST(GameFileSafety, ANameWithUmlautsIsLookedForInUtf8) {
  for (const char* typed :
       {"M\xc3\x9cN", "m\xc3\xbcn"}) {  // "MÜN" and "mün" as a terminal sends them
    SCOPED_TRACE(typed);
    const auto dir = MakeScratchDir("umlaut");
    fs::copy_file(kData / "BSP.DAT", dir / "M\xc3\x9cN.DAT");
    const TorvelResult r = RunTorvel(dir, KeysTyping(typed));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ListDir(dir),
              "M\xc3\x9cN.ARCHIV\nM\xc3\x9cN.AUS\nM\xc3\x9cN.DAT\nM\xc3\x9cN.HTM\nM\xc3\x9cN.LCK\n"
              "M\xc3\x9cN.OLD\nM\xc3\x9cN.PRO\nM\xc3\x9cN.TAB\n");
    ExpectExampleTurn(dir, "M\xc3\x9cN", "M\xc3\x9cN.DAT");
    fs::remove_all(dir);
  }
}

// A game kept in a synced folder and linked into the working folder: the new turn goes into the
// file the link points to, the link stays a link, and the lock lies beside that file, so a run
// in the synced folder itself is kept out as well.
TEST(GameFileSafety, ALinkedGameFileIsReplacedWhereTheLinkLeads) {
  const auto dir = MakeScratchDir("linked");
  fs::create_directory(dir / "arbeit");
  fs::create_directory(dir / "sync");
  fs::create_directory(dir / "web");
  fs::copy_file(kData / "BSP.DAT", dir / "sync/spiel.dat");
  chmod((dir / "sync/spiel.dat").c_str(), 0640);
  fs::create_symlink("../sync/spiel.dat", dir / "arbeit/BSP.DAT");
  fs::create_symlink(dir / "web/bsp.htm", dir / "arbeit/BSP.HTM");  // not there yet
  const TorvelResult r = RunTorvel(dir / "arbeit", Keys());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "arbeit/BSP.DAT"));
  EXPECT_EQ(fs::read_symlink(dir / "arbeit/BSP.DAT"), "../sync/spiel.dat");
  EXPECT_TRUE(fs::is_symlink(dir / "arbeit/BSP.HTM"));
  EXPECT_EQ(ReadWholeFile(dir / "sync/spiel.dat"), ReadWholeFile(kData / "expected.DAT"));
  EXPECT_EQ(ReadWholeFile(dir / "web/bsp.htm"), ReadWholeFile(kData / "expected.HTM"));
  EXPECT_EQ(ReadWholeFile(dir / "arbeit/BSP.OLD"), ReadWholeFile(kData / "BSP.DAT"));
  struct stat st {};
  ASSERT_EQ(stat((dir / "sync/spiel.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ListDir(dir / "sync"), "spiel.LCK\nspiel.dat\n");
  EXPECT_EQ(ListDir(dir / "web"), "bsp.htm\n");
  EXPECT_EQ(ListDir(dir / "arbeit"),
            "BSP.ARCHIV\nBSP.AUS\nBSP.DAT\nBSP.HTM\nBSP.OLD\nBSP.PRO\nBSP.TAB\n");
  fs::remove_all(dir);
}

TEST(GameFileSafety, ACutGameFileStopsTheRunAndKeepsEveryFile) {
  const auto dir = MakeScratchDir("cut");
  std::string game = ReadWholeFile(kData / "BSP.DAT");
  game.resize(game.size() / 2);
  WriteWholeFile(dir / "BSP.DAT", game);
  WriteWholeFile(dir / "BSP.OLD", "der vorige Zug\r\n");
  const TorvelResult r = RunTorvel(dir, Keys());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(" Fehler in BSP.DAT, Zeile "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Dateiende statt"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "BSP.DAT"), game);
  EXPECT_EQ(ReadWholeFile(dir / "BSP.OLD"), "der vorige Zug\r\n");
  EXPECT_EQ(ListDir(dir), "BSP.DAT\nBSP.LCK\nBSP.OLD\n");
  fs::remove_all(dir);
}

}  // namespace
