// Whole runs of the built program with a key script on standard input.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_torvel.h"
#include "support/stream_screen.h"

namespace {

TEST(GameSelection, MissingGameEndsInOrderAndCreatesNothing) {
  const auto dir = MakeScratchDir("missing");
  // A name longer than 8 characters is cut; keys before Enter are ignored at the wait.
  const TorvelResult r = RunTorvel(dir, "SPIELNAME1\rxyz\r");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find(" Datei \"SPIELNAM.DAT\" nicht gefunden!"), std::string::npos);
  EXPECT_NE(r.out.find(" Das Programm wird abgebrochen. (weiter mit <Return>)"), std::string::npos);
  EXPECT_EQ(r.out.find("xyz"), std::string::npos);  // nothing echoed at the wait
  EXPECT_EQ(ListDir(dir), "");
  std::filesystem::remove_all(dir);
}

TEST(GameSelection, AMistypedNameListsTheGamesAboveTheMessage) {
  const auto dir = MakeScratchDir("list");
  for (const char* name : {"KUESTE.DAT", "BEISPIEL.DAT", "alt.dat", "Zug.Dat", "notiz.txt",
                           "BEISPIEL.OLD", "DAT", ".DAT"}) {
    WriteWholeFile(dir / name, "x");
  }
  std::filesystem::create_directory(dir / "ORDNER.DAT");  // a folder is no game
  const TorvelResult r = RunTorvel(dir, "BEISPILE\r\r");
  EXPECT_EQ(r.exitCode, 0);
  TerminalReplay term(80, true);
  ASSERT_EQ(term.Play(r.out.substr(0, r.out.rfind("\x1b[?1049l"))), "");
  EXPECT_EQ(ReplayLineText(term, 22),
            " Vorhandene Partien: BEISPIEL, KUESTE, Zug, alt" + std::string(33, ' '));
  const std::string notFound = " Datei \"BEISPILE.DAT\" nicht gefunden!";
  EXPECT_EQ(ReplayLineText(term, 23).substr(0, notFound.size()), notFound);
  std::filesystem::remove_all(dir);
}

TEST(GameSelection, EndOfInputStopsWithCode2AndRestoresTheScreen) {
  const auto dir = MakeScratchDir("eof");
  for (const char* keys : {"", "SPIEL", "SPIEL\r"}) {
    const TorvelResult r = RunTorvel(dir, keys);
    EXPECT_EQ(r.exitCode, 2) << keys;
    EXPECT_NE(r.err.find("Eingabe"), std::string::npos) << keys;
    // the alternate screen is left again at the end
    EXPECT_NE(r.out.rfind("\x1b[?1049l"), std::string::npos) << keys;
    EXPECT_GT(r.out.rfind("\x1b[?1049l"), r.out.rfind("\x1b[?1049h")) << keys;
  }
  EXPECT_EQ(ListDir(dir), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
