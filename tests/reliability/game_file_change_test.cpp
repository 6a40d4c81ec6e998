// The game file replaced while a run is open, as an editor, `sed -i`, `mv` or a sync tool does
// it: the run keeps its lock on the game (a second run is still refused), and it saves its turn
// only when NAME.DAT still holds exactly the bytes it read. Otherwise it stops with exit code 1
// and a message, and every file stays as it was, the edit included.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "reliability/reliability_support.h"

namespace {

using namespace reliability;
namespace fs = std::filesystem;

// Waits until the file holds the text (the run writes its screen when it waits for a key).
bool WaitForOutput(const fs::path& file, const std::string& text) {
  for (int i = 0; i < 2000; ++i) {
    if (ReadWholeFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Replaces NAME.DAT by a rename, as an editor that saves through a new file does.
void ReplaceByRename(const fs::path& dir, const std::string& bytes) {
  WriteWholeFile(dir / "neu.tmp", bytes);
  fs::rename(dir / "neu.tmp", dir / "BSP.DAT");
}

struct OpenRun {
  fs::path dir;
  fs::path errFile;
  fs::path outFile;
  RunningTorvel run;
};

constexpr std::string_view kUpToTheHeader = "BSP\r12.04.2003\r";

// A run of the example turn that has read its game file and waits at the game's header.
OpenRun StartExampleUpToTheHeader(bool earlier) {
  OpenRun open;
  open.dir = MakeScratchDir("change");
  PrepareExample(open.dir, earlier);
  const std::string stem = open.dir.filename().string() + ".first";
  open.errFile = open.dir.parent_path() / (stem + ".err");
  open.outFile = open.dir.parent_path() / (stem + ".out");
  open.run = StartTorvel(open.dir, {}, open.errFile, open.outFile);
  SendKeys(open.run, kUpToTheHeader);
  EXPECT_TRUE(WaitForOutput(open.outFile, "Spielern wurden gelesen")) << "the game is not read";
  return open;
}

// Types the rest of the example keys and waits for the end; gives exit code and message.
std::pair<int, std::string> FinishExample(OpenRun& open) {
  SendKeys(open.run, ExampleKeys().substr(kUpToTheHeader.size()));
  const int code = Finish(open.run);
  std::string err = ReadWholeFile(open.errFile);
  fs::remove(open.errFile);
  fs::remove(open.outFile);
  return {code, err};
}

TEST(GameFileChange, ARenameKeepsTheGameLockedAndAChangeIsNeverOverwritten) {
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  OpenRun open = StartExampleUpToTheHeader(true);
  const std::string edited = ExampleGame() + "\r\n";  // one more blank line at the end
  ReplaceByRename(open.dir, edited);

  // A second run after the rename is refused and touches nothing.
  const Snapshot during = TakeSnapshot(open.dir);
  const TorvelResult second = RunTorvel(open.dir, ExampleKeys());
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_NE(second.err.find("wird gerade von einem anderen torvel-Lauf ausgewertet"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(TakeSnapshot(open.dir), during);

  const auto [code, err] = FinishExample(open);
  EXPECT_EQ(code, 1) << err;
  EXPECT_NE(err.find("BSP.DAT wurde während der Auswertung geändert"), std::string::npos) << err;
  EXPECT_NE(err.find("Der Zug wurde nicht gespeichert"), std::string::npos) << err;
  Snapshot expected = EarlierSnapshot();
  expected["BSP.DAT"] = edited;
  EXPECT_EQ(TakeSnapshot(open.dir), expected);
  EXPECT_EQ(ForeignFiles(open.dir), std::vector<std::string>{});
  fs::remove_all(open.dir);
}

TEST(GameFileChange, AFileWrittenBackWithTheSameBytesIsNoChange) {
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  OpenRun open = StartExampleUpToTheHeader(false);
  ReplaceByRename(open.dir, ExampleGame());
  const auto [code, err] = FinishExample(open);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(TakeSnapshot(open.dir), ExampleResult());
  fs::remove_all(open.dir);
}

// Writes NAME.DAT over in place, as a tool that keeps the file does: the same file, its length
// kept.
void WriteInPlace(const fs::path& dir, const std::string& bytes) {
  FILE* f = std::fopen((dir / "BSP.DAT").c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

// The same file written over with bytes of the same length: a change in its last byte, or in its
// first, is found, and the same bytes again are none.
TEST(GameFileChange, AFileWrittenOverInPlaceIsComparedByteForByte) {
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  const std::string game = ExampleGame();
  std::string lastChanged = game;
  lastChanged.back() = lastChanged.back() == 'x' ? 'y' : 'x';
  std::string firstChanged = game;
  firstChanged.front() = firstChanged.front() == 'x' ? 'y' : 'x';
  for (const std::string& edited : {lastChanged, firstChanged, game}) {
    OpenRun open = StartExampleUpToTheHeader(false);
    WriteInPlace(open.dir, edited);
    const auto [code, err] = FinishExample(open);
    if (edited == game) {
      EXPECT_EQ(code, 0) << err;
      EXPECT_EQ(TakeSnapshot(open.dir), ExampleResult());
    } else {
      EXPECT_EQ(code, 1) << err;
      EXPECT_NE(err.find("BSP.DAT wurde während der Auswertung geändert"), std::string::npos)
          << err;
      EXPECT_EQ(ReadWholeFile(open.dir / "BSP.DAT"), edited);
      EXPECT_EQ(ForeignFiles(open.dir), std::vector<std::string>{});
    }
    fs::remove_all(open.dir);
  }
}

// A game behind a link is the game where the link leads: a run there is kept out as well.
TEST(GameFileChange, ARunThroughALinkLocksTheGameWhereTheLinkLeads) {
  const fs::path root = MakeScratchDir("linklock");
  fs::create_directory(root / "arbeit");
  fs::create_directory(root / "sync");
  WriteWholeFile(root / "sync/BSP.DAT", ExampleGame());
  fs::create_symlink(root / "sync/BSP.DAT", root / "arbeit/BSP.DAT");
  const fs::path errFile = root / "first.err";
  const fs::path outFile = root / "first.out";
  RunningTorvel first = StartTorvel(root / "arbeit", {}, errFile, outFile);
  SendKeys(first, kUpToTheHeader);
  ASSERT_TRUE(WaitForOutput(outFile, "Spielern wurden gelesen"));
  const TorvelResult second = RunTorvel(root / "sync", ExampleKeys());
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_NE(second.err.find("wird gerade von einem anderen torvel-Lauf ausgewertet"),
            std::string::npos)
      << second.err;
  SendKeys(first, ExampleKeys().substr(kUpToTheHeader.size()));
  EXPECT_EQ(Finish(first), 0) << ReadWholeFile(errFile);
  EXPECT_EQ(ReadWholeFile(root / "sync/BSP.DAT"), *ExampleResult().at("BSP.DAT"));
  fs::remove_all(root);
}

}  // namespace
