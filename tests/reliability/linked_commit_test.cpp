// The commit record of a game file kept behind a link: it lies beside the file the link leads to,
// where the lock is, so that a run started in either folder finds it and completes the turn.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reliability/reliability_support.h"
#include "support/stream_screen.h"

namespace {

using namespace reliability;
namespace fs = std::filesystem;

TEST(LinkedGameFile, TheCommitRecordLiesBesideTheGameAndEitherFolderCompletesIt) {
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  struct Case {
    const char* folder;  // where the next run starts
    const char* name;    // the game's name typed there
  };
  for (const Case c : {Case{"arbeit", "BSP"}, Case{"sync", "spiel"}}) {
    SCOPED_TRACE(c.folder);
    const fs::path root = MakeScratchDir("linkedcommit");
    fs::create_directory(root / "arbeit");
    fs::create_directory(root / "sync");
    WriteWholeFile(root / "sync/spiel.dat", ExampleGame());
    fs::create_symlink("../sync/spiel.dat", root / "arbeit/BSP.DAT");
    const auto [code, err] =
        RunWithEnv(root / "arbeit", ExampleKeys(),
                   {"LD_PRELOAD=" + FaultShim().string(), "TORVEL_FAULT_OP=rename",
                    "TORVEL_FAULT_FILE=BSP.TAB", "TORVEL_FAULT_ERRNO=5", AsanOptionsForPreload()});
    ASSERT_EQ(code, 3) << err;
    EXPECT_TRUE(fs::exists(root / "sync/.spiel.torvel-commit"));
    EXPECT_FALSE(fs::exists(root / "arbeit/.BSP.torvel-commit"));
    const TorvelResult next = RunTorvel(root / c.folder, std::string(c.name) + "\r");
    EXPECT_EQ(next.exitCode, 2) << next.err;
    EXPECT_TRUE(StreamShowedText(next.out,
                                 " Die abgebrochene Speicherung von Zug 1905-2 wurde vollendet."));
    const Snapshot& after = ExampleResult();
    for (const char* ext : {".AUS", ".TAB", ".HTM", ".OLD"}) {
      EXPECT_EQ(ReadWholeFile(root / "arbeit" / (std::string("BSP") + ext)),
                after.at(std::string("BSP") + ext))
          << ext;
    }
    EXPECT_EQ(ReadWholeFile(root / "sync/spiel.dat"), after.at("BSP.DAT"));
    EXPECT_TRUE(fs::is_symlink(root / "arbeit/BSP.DAT"));
    EXPECT_EQ(ReadWholeFile(root / "arbeit/BSP.ARCHIV/1905-2/BSP.DAT"), after.at("BSP.DAT"));
    EXPECT_EQ(ListDir(root / "sync"), "spiel.LCK\nspiel.dat\n");
    EXPECT_EQ(ListDir(root / "arbeit"),
              "BSP.ARCHIV\nBSP.AUS\nBSP.DAT\nBSP.HTM\nBSP.OLD\nBSP.PRO\nBSP.TAB\n");
    fs::remove_all(root);
  }
}

}  // namespace
