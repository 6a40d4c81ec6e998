// The web folder made again from the archive: which folders are turns, and that the records and
// files made from them are those that the turns themselves gave.

#include "web/archive_turns.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>

#include "gamefile/atomic_write.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "support/console_fixture.h"
#include "support/run_torvel.h"
#include "web/web_assets.h"
#include "web_fixtures.h"

namespace {

namespace fs = std::filesystem;

TEST(TurnFolderName, TellsTurnsFromTheOtherFoldersOfTheArchive) {
  const struct {
    const char* name;
    bool turn;
    int year, season, redo;
  } cases[] = {
      {"1905-2", true, 1905, 2, 1},
      {"1905-2.2", true, 1905, 2, 2},
      {"0007-5.13", true, 7, 5, 13},
      {"-005-1", true, -5, 1, 1},
      {"1905-2.abgelehnt", false, 0, 0, 0},
      {"1905-2.unfertig", false, 0, 0, 0},
      {"1905-2.unbenutzt", false, 0, 0, 0},
      {"1905-2.abgelehnt.2", false, 0, 0, 0},
      {"1905-2.1", false, 0, 0, 0},
      {"1905-2.", false, 0, 0, 0},
      {"1905-6", false, 0, 0, 0},
      {"1905-0", false, 0, 0, 0},
      {"1905", false, 0, 0, 0},
      {".", false, 0, 0, 0},
      {"..", false, 0, 0, 0},
      {"1905-2.2.2", false, 0, 0, 0},
      {"40000-1", false, 0, 0, 0},
      {"1905-2x", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<ArchiveFolderName> found = TurnFolderName(c.name);
    ASSERT_EQ(found.has_value(), c.turn) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->year, c.year) << c.name;
    EXPECT_EQ(found->season, c.season) << c.name;
    EXPECT_EQ(found->redo, c.redo) << c.name;
  }
}

class ArchiveTurnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartTestConsole();
    ResetTurnCommit();
    dir_ = MakeScratchDir("web-archive");
    ASSERT_FALSE(dir_.empty());
    base_ = (dir_ / "SYNTH").string();
  }
  void TearDown() override {
    ResetTurnCommit();
    fs::remove_all(dir_);
  }

  // Plays the synthetic game into the archive, turn 2 done twice (the second time with other
  // answers), and returns what each turn gave: its record and page, a redo replacing its turn.
  std::vector<TurnWithPage> FileGame() {
    std::vector<TurnWithPage> made;
    for (int k = 0; k < kSyntheticTurns; ++k) {
      SetUpSyntheticTurn(k);
      made.push_back({TurnRecordOfGame(), PageOfTurn()});
      FileTurn(base_, TurnKeyOf(made.back().record));
      if (k == 2) {
        SetUpSyntheticTurn(k, 1);
        made.back() = {TurnRecordOfGame(), PageOfTurn()};
        FileTurn(base_, TurnKeyOf(made.back().record) + ".2");
      }
    }
    // Journals that were declined, left unfinished or unused are filed beside the turns; what
    // they hold is no turn, whatever it is.
    for (const char* name : {"1902-1.abgelehnt", "1902-2.unfertig", "1903-1.unbenutzt"}) {
      fs::create_directories(dir_ / "SYNTH.ARCHIV" / name);
      WriteBytes(dir_ / "SYNTH.ARCHIV" / name / "SYNTH.DAT", "kein Spiel\r\n");
    }
    return made;
  }

  fs::path dir_;
  std::string base_;
};

TEST_F(ArchiveTurnsTest, GivesEveryTurnAsTheTurnItselfGaveIt) {
  const std::vector<TurnWithPage> made = FileGame();
  SetUpSyntheticTurn(1);
  game.nextDeadline = "bis Montag";
  const TurnRecord current = TurnRecordOfGame();
  const std::vector<TurnWithPage> archived = ArchivedTurns(base_);
  // The archive's game files went through the game state and left it as it was.
  EXPECT_EQ(TurnRecordOfGame(), current);
  EXPECT_EQ(game.nextDeadline, "bis Montag");
  EXPECT_EQ(game.gameFileName, "SYNTH");
  ASSERT_EQ(archived.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(TurnKeyOf(made[i].record));
    EXPECT_EQ(archived[i].record, made[i].record);
    EXPECT_EQ(archived[i].page, made[i].page);
  }
  // The redo's values differ from the first evaluation's, so it is the redo that counts.
  SetUpSyntheticTurn(2);
  EXPECT_NE(TurnRecordOfGame(), made[2].record);
  EXPECT_TRUE(made.back().record.gameOver);
}

TEST_F(ArchiveTurnsTest, TheFolderMadeAgainHasTheBytesThatTheTurnsWrote) {
  // Turn by turn, as every saved turn updates the folder: each turn's files are written over
  // the folder's, the history read back from the folder before the next turn.
  std::map<std::string, std::string> folder;
  for (int k = 0; k < kSyntheticTurns; ++k) {
    for (int variant = 0; variant <= (k == 2 ? 1 : 0); ++variant) {
      SetUpSyntheticTurn(k, variant);
      FolderHistory history;
      int badLine = 0;
      if (folder.count("verlauf.txt") > 0) {
        history.text = folder["verlauf.txt"];
        ASSERT_TRUE(ParseHistory(history.text, history.turns, badLine)) << badLine;
      }
      const TurnRecord turn = TurnRecordOfGame();
      const std::string page = PageOfTurn();
      FileTurn(base_, TurnKeyOf(turn) + (variant == 1 ? ".2" : ""));
      const std::vector<WebFile> files = WebFilesOfTurn(history, turn, page);
      // A turn writes its own page only, whatever the length of the game.
      EXPECT_EQ(files.size(), kWebAssetCount + 3);
      for (const WebFile& file : files) folder[file.path] = file.bytes;
    }
  }
  std::map<std::string, std::string> again;
  for (const WebFile& file : WholeWebFolder(ArchivedTurns(base_))) {
    EXPECT_TRUE(again.emplace(file.path, file.bytes).second) << file.path;
  }
  EXPECT_EQ(again.size(), kWebAssetCount + kSyntheticTurns + 2);
  ASSERT_EQ(again.size(), folder.size());
  for (const auto& [path, bytes] : folder) {
    ASSERT_EQ(again.count(path), 1u) << path;
    EXPECT_TRUE(again[path] == bytes) << path;
  }
}

TEST_F(ArchiveTurnsTest, AGameWithoutAnArchiveHasNoTurns) {
  EXPECT_TRUE(ArchivedTurns(base_).empty());
  fs::create_directories(dir_ / "SYNTH.ARCHIV" / "1901-1.abgelehnt");
  EXPECT_TRUE(ArchivedTurns(base_).empty());
}

TEST_F(ArchiveTurnsTest, ATurnFolderWithoutItsReportStopsTheRunNamingTheFile) {
  FileGame();
  fs::remove(dir_ / "SYNTH.ARCHIV" / "1901-2" / "SYNTH.TAB");
  try {
    ArchivedTurns(base_);
    FAIL() << "no stop";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_NE(end.message.find("SYNTH.ARCHIV/1901-2/SYNTH.TAB"), std::string::npos) << end.message;
  }
}

}  // namespace
