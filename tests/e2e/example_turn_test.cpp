// The turn of the text report's example, played by the built program from a game file and a
// key script worked out backwards from the report's numbers: Ahab buys 183 Franc and sells 100
// Lira, Bruno's purchase of 200 Franc is cut to 100, Cora sends no orders, and in the autumn
// Franc goes from 5 to 6 centres while Lira loses its 3.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_torvel.h"

namespace {

const std::filesystem::path kData =
    std::filesystem::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/example";

TEST(ExampleTurn, EveryFileByteForByte) {
  const auto dir = MakeScratchDir("example");
  std::filesystem::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(kData / "keys.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ListDir(dir), "BSP.AUS\nBSP.DAT\nBSP.HTM\nBSP.OLD\nBSP.TAB\n");
  EXPECT_EQ(ReadWholeFile(dir / "BSP.OLD"), ReadWholeFile(kData / "BSP.DAT"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.AUS"), ReadWholeFile(kData / "expected.AUS"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.TAB"), ReadWholeFile(kData / "expected.TAB"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.HTM"), ReadWholeFile(kData / "expected.HTM"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.DAT"), ReadWholeFile(kData / "expected.DAT"));
  std::filesystem::remove_all(dir);
}

TEST(ExampleTurn, TemporaryFilesOfAKilledRunAreRemovedOthersStay) {
  const auto dir = MakeScratchDir("leftover");
  std::filesystem::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
  for (const char* name : {".BSP.DAT.a1B2c3", ".BSP.HTM.zzzzzz", ".BSP.DAT.toolong1",
                           ".XYZ.DAT.a1B2c3", "BSP.DAT.a1B2c3"}) {
    WriteWholeFile(dir / name, "left over");
  }
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(kData / "keys.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      ListDir(dir),
      ".BSP.DAT.toolong1\n.XYZ.DAT.a1B2c3\nBSP.AUS\nBSP.DAT\nBSP.DAT.a1B2c3\nBSP.HTM\nBSP.OLD\n"
      "BSP.TAB\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
