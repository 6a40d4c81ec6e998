// The files of the web folder: what a turn gives it, which of them need writing, and the
// history read back from the folder.

#include "web/web_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_torvel.h"
#include "web/index_page.h"
#include "web/web_assets.h"
#include "web_fixtures.h"

namespace {

namespace fs = std::filesystem;

std::vector<TurnRecord> SyntheticHistory(int turns) {
  std::vector<TurnRecord> history;
  for (int k = 0; k < turns; ++k) {
    SetUpSyntheticTurn(k);
    history.push_back(TurnRecordOfGame());
  }
  return history;
}

TEST(WebAssets, AreTheFilesOfWebAsTheyWereWhenTheProgramWasBuilt) {
  const char* names[] = {"boerse.css",  "blank.gif", "buy.gif",
                         "buy1000.gif", "sell.gif",  "sell500.gif"};
  ASSERT_EQ(WebAssets().size(), std::size(names));
  for (std::size_t i = 0; i < WebAssets().size(); ++i) {
    const WebAsset& asset = WebAssets()[i];
    EXPECT_EQ(asset.name, names[i]);
    EXPECT_EQ(asset.mediaType, i == 0 ? "text/css" : "image/gif");
    EXPECT_TRUE(asset.bytes == ReadBytes(fs::path(TORVEL_SOURCE_DIR) / "web" / names[i]))
        << names[i];
  }
  // The style sheet goes into pages as character data: it must not hold what would end it.
  EXPECT_EQ(WebAssets()[0].bytes.find("]]>"), std::string_view::npos);
}

TEST(WebFilesOfTurn, AreTheCompanionsTheTurnsPageTheHistoryAndTheGamesPage) {
  std::vector<TurnRecord> history = SyntheticHistory(3);
  SetUpSyntheticTurn(3);
  const TurnRecord turn = TurnRecordOfGame();
  const std::string page = PageOfTurn();
  const std::string text = HistoryText(history);
  FolderHistory before{text, history};
  const std::vector<WebFile> files = WebFilesOfTurn(before, turn, page);
  ASSERT_EQ(files.size(), kWebAssetCount + 3);
  for (std::size_t i = 0; i < kWebAssetCount; ++i) {
    EXPECT_EQ(files[i].path, WebAssets()[i].name);
    EXPECT_EQ(files[i].bytes, WebAssets()[i].bytes);
  }
  EXPECT_EQ(files[kWebAssetCount].path, "zuege/1902-2.htm");
  EXPECT_TRUE(files[kWebAssetCount].bytes == page);
  history.push_back(turn);
  EXPECT_EQ(files[kWebAssetCount + 1], (WebFile{"verlauf.txt", HistoryText(history)}));
  EXPECT_TRUE(files[kWebAssetCount + 2] == (WebFile{"index.html", IndexPage(history)}));

  // A redo of the turn replaces it in the history.
  SetUpSyntheticTurn(3, 1);
  const TurnRecord redo = TurnRecordOfGame();
  const std::string withTurn = HistoryText(history);
  FolderHistory saved{withTurn, history};
  const std::vector<WebFile> again = WebFilesOfTurn(saved, redo, PageOfTurn());
  history.back() = redo;
  EXPECT_EQ(again[kWebAssetCount + 1].bytes, HistoryText(history));
  EXPECT_TRUE(again[kWebAssetCount + 2].bytes == IndexPage(history));
}

// A history that can take the turn's line in place gets it after its last line, or in place of
// the last one for a redo; a turn before the last is put in by writing the whole text. Either
// way the file then holds the history with the turn.
TEST(WebFilesOfTurn, ContinueAHistoryThatCanTakeTheTurnInPlace) {
  const std::vector<TurnRecord> history = SyntheticHistory(3);
  const std::string text = HistoryText(history);
  struct Case {
    const char* what;
    int turn;
    int variant;
    bool continues;
  };
  for (const Case c : {Case{"a new turn", 3, 0, true}, Case{"a redo of the last", 2, 1, true},
                       Case{"a redo of an earlier one", 1, 1, false}}) {
    SCOPED_TRACE(c.what);
    SetUpSyntheticTurn(c.turn, c.variant);
    const TurnRecord turn = TurnRecordOfGame();
    FolderHistory before{text, history, true};
    const WebFile file = WebFilesOfTurn(before, turn, PageOfTurn())[kWebAssetCount + 1];
    EXPECT_EQ(file.path, "verlauf.txt");
    EXPECT_EQ(file.continues, c.continues);
    std::vector<TurnRecord> expected = history;
    PutTurn(expected, turn);
    const std::string whole = c.continues ? text.substr(0, file.keep) + file.bytes : file.bytes;
    EXPECT_EQ(whole, HistoryText(expected));
    if (c.continues) {
      EXPECT_EQ(file.bytes, HistoryLine(turn) + "\r\n");
    }
  }
}

class WebFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchDir("web-folder");
    ASSERT_FALSE(dir_.empty());
    folder_ = (dir_ / "SYNTH.WEB").string();
    fs::create_directories(dir_ / "SYNTH.WEB" / "zuege");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::vector<WebFile>& files) {
    for (const WebFile& file : files) WriteBytes(fs::path(folder_) / file.path, file.bytes);
  }

  fs::path dir_;
  std::string folder_;
};

TEST_F(WebFolderTest, OnlyFilesWhoseBytesChangeAreToBeWritten) {
  SetUpSyntheticTurn(0);
  FolderHistory none;
  const std::vector<WebFile> first = WebFilesOfTurn(none, TurnRecordOfGame(), PageOfTurn());
  EXPECT_EQ(first[kWebAssetCount + 1].bytes, HistoryText({TurnRecordOfGame()}));
  EXPECT_EQ(ChangedWebFiles(folder_, first), first);
  Write(first);
  EXPECT_TRUE(ChangedWebFiles(folder_, first).empty());

  const TurnRecord turn0 = TurnRecordOfGame();
  SetUpSyntheticTurn(1);
  const std::string text0 = HistoryText({turn0});
  FolderHistory one{text0, {turn0}};
  const std::vector<WebFile> second = WebFilesOfTurn(one, TurnRecordOfGame(), PageOfTurn());
  const std::vector<WebFile> changed = ChangedWebFiles(folder_, second);
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[0].path, "zuege/1901-2.htm");
  EXPECT_EQ(changed[1].path, "verlauf.txt");
  EXPECT_EQ(changed[2].path, "index.html");

  // A companion that was edited or removed on the way is written again.
  WriteBytes(fs::path(folder_) / "buy.gif", "GIF89a");
  fs::remove(fs::path(folder_) / "boerse.css");
  const std::vector<WebFile> repaired = ChangedWebFiles(folder_, first);
  ASSERT_EQ(repaired.size(), 2u);
  EXPECT_EQ(repaired[0].path, "boerse.css");
  EXPECT_EQ(repaired[1].path, "buy.gif");
}

TEST_F(WebFolderTest, ReadsTheHistoryThatTheFolderKeeps) {
  FolderHistory read;
  int badLine = -1;
  EXPECT_FALSE(ReadFolderHistory(folder_, read, badLine));
  EXPECT_EQ(badLine, 0);
  const std::vector<TurnRecord> history = SyntheticHistory(kSyntheticTurns);
  const std::string text = HistoryText(history);
  WriteBytes(fs::path(folder_) / "verlauf.txt", text);
  ASSERT_TRUE(ReadFolderHistory(folder_, read, badLine));
  EXPECT_EQ(read.turns, history);
  EXPECT_EQ(read.text, text);
  EXPECT_TRUE(read.continuable);
  // A file with a second name is written whole, so that the other name keeps its bytes.
  fs::create_hard_link(fs::path(folder_) / "verlauf.txt", dir_ / "kopie.txt");
  ASSERT_TRUE(ReadFolderHistory(folder_, read, badLine));
  EXPECT_FALSE(read.continuable);
  fs::remove(dir_ / "kopie.txt");
  WriteBytes(fs::path(folder_) / "verlauf.txt", text.substr(0, text.size() - 5));
  EXPECT_FALSE(ReadFolderHistory(folder_, read, badLine));
  EXPECT_EQ(badLine, kSyntheticTurns + 1);
  EXPECT_TRUE(read.text.empty());
  EXPECT_TRUE(read.turns.empty());
  // A folder in the history's place is no history.
  fs::remove(fs::path(folder_) / "verlauf.txt");
  fs::create_directory(fs::path(folder_) / "verlauf.txt");
  EXPECT_FALSE(ReadFolderHistory(folder_, read, badLine));
  EXPECT_EQ(badLine, 0);
}

}  // namespace
