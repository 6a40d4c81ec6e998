// The web folder as the program keeps it: a game of four turns with DREIERSP.WEB/, the last one
// done again with other answers, each turn's files put in place with its commit and only the
// files that change written; `torvel --web` made in a copy without the folder gives the same
// bytes, and in the folder itself writes nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "reports/xhtml_check.h"
#include "support/run_torvel.h"
#include "web/archive_turns.h"
#include "web/history.h"
#include "web/web_assets.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/dreier";
// The last turn again: every player without orders, other centres.
const std::string kRedoKeys = "DREIERSP\rNeu\r\rnjnjnj8\r10\r0\rj\r";

using Tree = std::map<std::string, std::string>;  // path in the folder: bytes

Tree TreeOf(const fs::path& folder) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      tree[fs::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path());
    }
  }
  return tree;
}

// The inode of every file: a file written again by the commit is a new one.
std::map<std::string, ino_t> InodesOf(const fs::path& folder) {
  std::map<std::string, ino_t> inodes;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    if (entry.is_regular_file() && stat(entry.path().c_str(), &st) == 0) {
      inodes[fs::relative(entry.path(), folder).string()] = st.st_ino;
    }
  }
  return inodes;
}

// What `xmllint --noout` says of the page: nothing.
void ExpectWellFormed(const std::string& page) {
  ASSERT_TRUE(XmllintPresent()) << "the setup installs xmllint";
  EXPECT_EQ(XhtmlErrors(page, false), "");
}

std::vector<TurnRecord> HistoryIn(const fs::path& web) {
  std::vector<TurnRecord> history;
  int badLine = 0;
  EXPECT_TRUE(ParseHistory(ReadWholeFile(web / "verlauf.txt"), history, badLine)) << badLine;
  return history;
}

class ProgramWebFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchDir("web-folder");
    ASSERT_FALSE(dir_.empty());
    fs::copy_file(kGame / "DREIERSP.DAT", dir_ / "DREIERSP.DAT");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Play(const std::string& keys, const std::string& what) {
    const TorvelResult r = RunTorvel(dir_, keys);
    ASSERT_EQ(r.exitCode, 0) << what << ": " << r.err;
  }
  void PlayRun(int run) {
    Play(ReadWholeFile(kGame / ("run" + std::to_string(run)) / "keys.txt"),
         "run " + std::to_string(run));
  }
  fs::path Web() const { return dir_ / "DREIERSP.WEB"; }

  fs::path dir_;
};

TEST_F(ProgramWebFolder, EveryTurnPutsItsFilesInPlaceAndOnlyThoseThatChange) {
  ASSERT_TRUE(fs::create_directory(Web()));
  PlayRun(1);
  Tree first = TreeOf(Web());
  for (const WebAsset& asset : WebAssets()) {
    EXPECT_EQ(first[std::string(asset.name)], asset.bytes) << asset.name;
  }
  EXPECT_EQ(first["zuege/1901-1.htm"], ReadWholeFile(dir_ / "DREIERSP.HTM"));
  EXPECT_EQ(first.size(), 9u);  // six companions, the page, the history and index.html
  ExpectWellFormed(first["index.html"]);
  ASSERT_EQ(HistoryIn(Web()).size(), 1u);

  const std::map<std::string, ino_t> before = InodesOf(Web());
  PlayRun(2);
  const std::map<std::string, ino_t> after = InodesOf(Web());
  for (const auto& [path, inode] : before) {
    // index.html is replaced; the history keeps its bytes and gets the turn's line after them.
    EXPECT_EQ(after.at(path) != inode, path == "index.html") << path;
  }
  const std::string history = ReadWholeFile(Web() / "verlauf.txt");
  EXPECT_GT(history.size(), first["verlauf.txt"].size());
  EXPECT_EQ(history.substr(0, first["verlauf.txt"].size()), first["verlauf.txt"]);
  EXPECT_EQ(ReadWholeFile(Web() / "zuege/1901-2.htm"), ReadWholeFile(dir_ / "DREIERSP.HTM"));
  EXPECT_EQ(ReadWholeFile(Web() / "zuege/1901-1.htm"), first["zuege/1901-1.htm"]);
  PlayRun(3);
  PlayRun(4);
  const std::vector<TurnRecord> four = HistoryIn(Web());
  ASSERT_EQ(four.size(), 4u);
  EXPECT_TRUE(four.back().gameOver);

  // The last turn done again: its journal, not offered to a key script, is filed as declined,
  // and no turn of the history.
  fs::copy_file(dir_ / "DREIERSP.OLD", dir_ / "DREIERSP.DAT", fs::copy_options::overwrite_existing);
  Play(kRedoKeys, "the redo");
  ASSERT_TRUE(fs::is_directory(dir_ / "DREIERSP.ARCHIV/1902-2.2"));
  ASSERT_TRUE(fs::is_directory(dir_ / "DREIERSP.ARCHIV/1902-2.abgelehnt"));
  const std::vector<TurnRecord> redone = HistoryIn(Web());
  ASSERT_EQ(redone.size(), 4u);
  EXPECT_NE(redone.back(), four.back());
  EXPECT_EQ(std::vector<TurnRecord>(redone.begin(), redone.begin() + 3),
            std::vector<TurnRecord>(four.begin(), four.begin() + 3));
  EXPECT_EQ(ReadWholeFile(Web() / "zuege/1902-2.htm"), ReadWholeFile(dir_ / "DREIERSP.HTM"));
  // The history is the archive's turns, each from its latest folder.
  std::vector<TurnRecord> archived;
  for (const TurnWithPage& turn : ArchivedTurns((dir_ / "DREIERSP").string())) {
    archived.push_back(turn.record);
  }
  EXPECT_EQ(redone, archived);
  const Tree chain = TreeOf(Web());
  EXPECT_EQ(chain.size(), 12u);
  ExpectWellFormed(chain.at("index.html"));

  // --web in the folder itself: nothing to write.
  const std::map<std::string, ino_t> kept = InodesOf(Web());
  TorvelResult again = RunTorvel(dir_, "", {"--web", "DREIERSP"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out,
            " DREIERSP.WEB enthält 4 Züge; keine Datei musste neu geschrieben werden.\n");
  EXPECT_EQ(InodesOf(Web()), kept);

  // --web in a copy of the game without the folder: the same bytes, and nothing else changed.
  const fs::path copy = MakeScratchDir("web-folder-copy");
  fs::copy(dir_, copy, fs::copy_options::recursive);
  fs::remove_all(copy / "DREIERSP.WEB");
  const Tree game = TreeOf(copy);
  const TorvelResult made = RunTorvel(copy, "", {"--web", "dreiersp"});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(made.out, " DREIERSP.WEB enthält 4 Züge; 12 Dateien wurden geschrieben.\n");
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(TreeOf(copy / "DREIERSP.WEB"), chain);
  Tree all = TreeOf(copy);
  std::erase_if(all, [](const auto& file) { return file.first.starts_with("DREIERSP.WEB/"); });
  EXPECT_EQ(all, game);
  fs::remove_all(copy);
}

TEST_F(ProgramWebFolder, AFolderWithoutItsHistoryIsMadeWholeFromTheArchive) {
  PlayRun(1);
  PlayRun(2);
  EXPECT_FALSE(fs::exists(Web()));  // a game without the folder gets none
  ASSERT_TRUE(fs::create_directory(Web()));
  PlayRun(3);
  const Tree made = TreeOf(Web());
  EXPECT_EQ(made.size(), 11u);
  EXPECT_EQ(HistoryIn(Web()).size(), 3u);
  // A history that is not one is made again the same way.
  WriteWholeFile(Web() / "verlauf.txt", "torvel-Verlauf 1\r\nkaputt\r\n");
  fs::remove(Web() / "zuege/1901-1.htm");
  const TorvelResult r = RunTorvel(dir_, "", {"--web", "DREIERSP"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, " DREIERSP.WEB enthält 3 Züge; 2 Dateien wurden geschrieben.\n");
  EXPECT_EQ(TreeOf(Web()), made);
}

// A history that has another name as well (a backup made with hard links) is not written into:
// the other name keeps the bytes it had.
TEST_F(ProgramWebFolder, AHistoryWithAnotherNameIsWrittenWholeAndTheOtherNameKeepsItsBytes) {
  ASSERT_TRUE(fs::create_directory(Web()));
  PlayRun(1);
  const fs::path backup = dir_ / "verlauf-sicherung.txt";
  fs::create_hard_link(Web() / "verlauf.txt", backup);
  const std::string kept = ReadWholeFile(backup);
  PlayRun(2);
  EXPECT_EQ(ReadWholeFile(backup), kept);
  EXPECT_EQ(HistoryIn(Web()).size(), 2u);
  EXPECT_EQ(fs::hard_link_count(backup), 1u);
}

TEST_F(ProgramWebFolder, WebWithoutTheGameOrTurnsSaysSo) {
  const TorvelResult none = RunTorvel(dir_, "", {"--web", "KEINE"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, " Vorhandene Partien: DREIERSP\n Datei \"KEINE.DAT\" nicht gefunden!\n");
  EXPECT_FALSE(fs::exists(dir_ / "KEINE.WEB"));
  const TorvelResult empty = RunTorvel(dir_, "", {"--web", "DREIERSP"});
  EXPECT_EQ(empty.exitCode, 0) << empty.err;
  EXPECT_EQ(empty.out, " DREIERSP.WEB enthält noch keinen Zug; 8 Dateien wurden geschrieben.\n");
  ExpectWellFormed(ReadWholeFile(Web() / "index.html"));
  // The first turn then adds its own.
  PlayRun(1);
  EXPECT_EQ(HistoryIn(Web()).size(), 1u);
  EXPECT_TRUE(fs::exists(Web() / "zuege/1901-1.htm"));
}

}  // namespace
