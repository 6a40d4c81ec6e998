// Key scripts and the journal: a script means the same whatever journal lies beside it, a replay
// is asked for on the command line, and a journal that a script cannot use stops such a run
// before anything is written, with its reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/example_turn.h"
#include "support/run_torvel.h"

namespace {

namespace fs = std::filesystem;
using namespace example;

constexpr const char* kDeclined = "BSP.ARCHIV/1905-2.abgelehnt";

// A script cut short leaves its journal; the whole script run after it saves the turn it types,
// as if nothing lay beside it, and the journal goes to the archive as declined. Every cut point
// before the turn is saved.
TEST(JournalScript, AKeyScriptMeansTheSameWhateverJournalLiesBeside) {
  const std::string keys = Keys();
  const fs::path dir = MakeScratchDir("rerun");
  for (std::size_t cut = 0; cut + 1 < keys.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " keys");
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    fs::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
    const TorvelResult first = RunTorvel(dir, keys.substr(0, cut));
    ASSERT_EQ(first.exitCode, 2) << first.err;
    const bool journal = fs::exists(dir / "BSP.PRO");
    const std::string left = journal ? ReadWholeFile(dir / "BSP.PRO") : std::string();
    const TorvelResult again = RunTorvel(dir, keys);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    auto tree = Tree(dir);
    if (journal) {
      EXPECT_EQ(tree[std::string(kDeclined) + "/BSP.PRO"], left);
      tree.erase(std::string(kDeclined) + "/BSP.PRO");
      tree.erase(kDeclined);
    }
    EXPECT_EQ(tree, Uninterrupted());
    if (testing::Test::HasFailure()) break;
  }
  fs::remove_all(dir);
}

struct NoReplay {
  const char* name;
  void (*make)(const fs::path& dir);
  const char* says;  // after " Fehler: torvel --protokoll: BSP.PRO "
};

// With --protokoll and no journal to take, the run stops at the offer, before anything is
// written, and says why.
TEST(JournalScript, AReplayWithoutAJournalToTakeStopsBeforeAnythingIsWritten) {
  const NoReplay cases[] = {
      {"no journal", [](const fs::path&) {}, "ist nicht vorhanden"},
      {"not a journal",
       [](const fs::path& d) { WriteWholeFile(d / "BSP.PRO", "Meine Notizen\r\n"); },
       "ist kein torvel-Protokoll"},
      {"a journal of another game file",
       [](const fs::path& d) {
         ASSERT_EQ(RunTorvel(d, Keys().substr(0, 27)).exitCode, 2);
         WriteWholeFile(d / "BSP.DAT", Replaced(ReadWholeFile(d / "BSP.DAT"), "Hugo", "Hugo Neu"));
       },
       "wurde mit einer anderen Spieldatei aufgezeichnet, nicht mit BSP.DAT"},
      {"the journal of the turn saved last",
       [](const fs::path& d) { ASSERT_EQ(RunTorvel(d, Keys()).exitCode, 0); },
       "gehört zum schon gespeicherten Zug 1905-2, nicht zu BSP.DAT"},
  };
  for (const NoReplay& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshExample("noreplay");
    c.make(dir);
    fs::remove(dir / "BSP.LCK");
    const auto before = Tree(dir);
    const TorvelResult r = RunTorvel(dir, Keys(), {"--protokoll"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, std::string(" Fehler: torvel --protokoll: BSP.PRO ") + c.says +
                         ". Es wurde nichts gespeichert; alle Dateien sind unverändert.\n");
    auto after = Tree(dir);
    EXPECT_EQ(after.erase("BSP.LCK"), 1u);  // the lock taken, as in every run of the game
    EXPECT_EQ(after, before);
    fs::remove_all(dir);
  }
}

// A number too large for any field in a journal line is a bad line like any other: a replay
// names it, and a script that does not ask for one saves its own turn.
TEST(JournalScript, ANumberTooLargeForItsFieldIsABadLineNamed) {
  const fs::path dir = FreshExample("toolarge");
  ASSERT_EQ(RunTorvel(dir, Keys().substr(0, 27)).exitCode, 2);
  const std::string journal =
      ReadWholeFile(dir / "BSP.PRO") + "Spieler 9999999999 (X): Alles okay: j\r\n";
  WriteWholeFile(dir / "BSP.PRO", journal);
  const auto before = Tree(dir);
  const TorvelResult replay = RunTorvel(dir, "BSP\r" + Keys().substr(27), {"--protokoll"});
  EXPECT_EQ(replay.exitCode, 1) << replay.err;
  EXPECT_EQ(replay.err.find(" Fehler in BSP.PRO, Zeile 13: Hier steht \"Spieler 9999999999 (X): "
                            "Alles okay: j\", erwartet wird die Antwort auf \"Spieler 2 (Bruno): "
                            "Zug liegt vor\". Es wurde nichts gespeichert"),
            0u)
      << replay.err;
  EXPECT_EQ(Tree(dir), before);

  const TorvelResult script = RunTorvel(dir, Keys());
  ASSERT_EQ(script.exitCode, 0) << script.err;
  auto tree = Tree(dir);
  EXPECT_EQ(tree[std::string(kDeclined) + "/BSP.PRO"], journal);
  tree.erase(std::string(kDeclined) + "/BSP.PRO");
  tree.erase(kDeclined);
  EXPECT_EQ(tree, Uninterrupted());
  fs::remove_all(dir);
}

}  // namespace
