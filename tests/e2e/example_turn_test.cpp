// The turn of the text report's example, played by the built program from a game file and a
// key script worked out backwards from the report's numbers: Ahab buys 183 Franc and sells 100
// Lira, Bruno's purchase of 200 Franc is cut to 100, Cora sends no orders, and in the autumn
// Franc goes from 5 to 6 centres while Lira loses its 3.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
  EXPECT_EQ(ListDir(dir),
            "BSP.ARCHIV\nBSP.AUS\nBSP.DAT\nBSP.HTM\nBSP.LCK\nBSP.OLD\nBSP.PRO\nBSP.TAB\n");
  EXPECT_EQ(ReadWholeFile(dir / "BSP.LCK"), "");
  EXPECT_EQ(ReadWholeFile(dir / "BSP.OLD"), ReadWholeFile(kData / "BSP.DAT"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.AUS"), ReadWholeFile(kData / "expected.AUS"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.TAB"), ReadWholeFile(kData / "expected.TAB"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.HTM"), ReadWholeFile(kData / "expected.HTM"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.DAT"), ReadWholeFile(kData / "expected.DAT"));
  std::filesystem::remove_all(dir);
}

// The same game file in UTF-8, as an editor saves it, gives the same turn: every file in code page
// 437 as before, NAME.OLD the code page 437 form too. Only the archive keeps the file as it was
// read, byte for byte, so that it can be put back for a redo.
TEST(ExampleTurn, AGameFileInUtf8GivesTheSameTurn) {
  const auto dir = MakeScratchDir("utf8");
  std::filesystem::copy_file(kData / "BSP-utf8.DAT", dir / "BSP.DAT");
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(kData / "keys.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "BSP.OLD"), ReadWholeFile(kData / "BSP.DAT"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.AUS"), ReadWholeFile(kData / "expected.AUS"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.TAB"), ReadWholeFile(kData / "expected.TAB"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.HTM"), ReadWholeFile(kData / "expected.HTM"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.DAT"), ReadWholeFile(kData / "expected.DAT"));
  EXPECT_EQ(ReadWholeFile(dir / "BSP.ARCHIV/1905-2/BSP.OLD"),
            ReadWholeFile(kData / "BSP-utf8.DAT"));

  // The journal names the game file as its code page 437 form: the twin's turn has the same.
  const auto twin = MakeScratchDir("twin");
  std::filesystem::copy_file(kData / "BSP.DAT", twin / "BSP.DAT");
  ASSERT_EQ(RunTorvel(twin, ReadWholeFile(kData / "keys.txt")).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(dir / "BSP.PRO"), ReadWholeFile(twin / "BSP.PRO"));
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(twin);
}

// Only names of exactly the form of the program's own temporary files go: a GM's own files that
// merely look alike stay, and so do the temporary files of another game.
TEST(ExampleTurn, TemporaryFilesOfAKilledRunAreRemovedOthersStay) {
  const auto dir = MakeScratchDir("leftover");
  std::filesystem::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
  for (const char* name :
       {".BSP.DAT.torvel-a1B2c3", ".BSP.HTM.torvel-zzzzzz", ".BSP.OLD.torvel-000000",
        ".BSP.DAT.backup", ".BSP.DAT.a1B2c3", ".BSP.DAT.torvel-a1B2c", ".BSP.DAT.torvel-a1B2c34",
        ".BSP.DAT.torvel-a1-2c3", ".XYZ.DAT.torvel-a1B2c3", "BSP.DAT.torvel-a1B2c3"}) {
    WriteWholeFile(dir / name, "left over");
  }
  std::filesystem::create_directory(dir / ".BSP.TAB.torvel-Ordner");
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(kData / "keys.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ListDir(dir),
            ".BSP.DAT.a1B2c3\n.BSP.DAT.backup\n.BSP.DAT.torvel-a1-2c3\n.BSP.DAT.torvel-a1B2c\n"
            ".BSP.DAT.torvel-a1B2c34\n.BSP.TAB.torvel-Ordner\n.XYZ.DAT.torvel-a1B2c3\nBSP.ARCHIV\n"
            "BSP.AUS\n"
            "BSP.DAT\nBSP.DAT.torvel-a1B2c3\nBSP.HTM\nBSP.LCK\nBSP.OLD\nBSP.PRO\nBSP.TAB\n");
  std::filesystem::remove_all(dir);
}

// The folder's time as the last run left it tells the next one that nothing changed there: it
// reads the folder only when something was made, removed or renamed in it since, however soon.
TEST(ExampleTurn, AFolderIsReadForLeftoversOnlyWhenItChangedSinceTheLastRun) {
  const auto dir = MakeScratchDir("stamp");
  std::filesystem::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
  ASSERT_EQ(RunTorvel(dir, ReadWholeFile(kData / "keys.txt")).exitCode, 0);
  // Made at once after the run, within the same tick of the file system's clock.
  WriteWholeFile(dir / ".BSP.AUS.torvel-a1B2c3", "left over");
  ASSERT_EQ(RunTorvel(dir, "BSP\r").exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / ".BSP.AUS.torvel-a1B2c3"));
  // The same made behind the folder's back, its time put back as the run left it: not looked for.
  struct stat before {};
  ASSERT_EQ(stat(dir.c_str(), &before), 0);
  WriteWholeFile(dir / ".BSP.AUS.torvel-d4E5f6", "left over");
  const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
  ASSERT_EQ(RunTorvel(dir, "BSP\r").exitCode, 2);
  EXPECT_TRUE(std::filesystem::exists(dir / ".BSP.AUS.torvel-d4E5f6"));
  std::filesystem::remove_all(dir);
}

// A spelling found without reading the folder is taken only when the last run knew it to be the
// one: two game files whose names differ only in case are never guessed between.
TEST(ExampleTurn, ACaseVariantIsTakenWithoutReadingTheFolderOnlyWhenItIsTheOnlyOne) {
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "with a twin" : "alone");
    const auto dir = MakeScratchDir("spelling");
    std::filesystem::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
    if (twin) std::filesystem::copy_file(kData / "BSP.DAT", dir / "bSp.DAT");
    ASSERT_EQ(RunTorvel(dir, "BSP\r").exitCode, 2);  // a run that leaves the folder clean
    const TorvelResult r = RunTorvel(dir, "bsp\r\r");
    if (twin) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_NE(r.out.find(" Datei \"bsp.DAT\" nicht gefunden!"), std::string::npos);
    } else {
      EXPECT_EQ(r.exitCode, 2) << r.err;
      EXPECT_NE(r.out.find("Abgabe-Termin"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
