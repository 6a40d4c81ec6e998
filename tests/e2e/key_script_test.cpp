// Bytes before the example turn's key script that the game selection ignores: each leaves
// every file of the turn as the script alone gives it, so none of them took a key with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_torvel.h"

namespace {

const std::filesystem::path kData =
    std::filesystem::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/example";

TEST(KeyScript, IgnoredKeysBeforeTheScriptTakeNothingWithThem) {
  struct Case {
    const char* what;
    std::string before;
  };
  const Case cases[] = {
      {"Ctrl-A", "\x01"},
      {"a 0 with the scan code 0", std::string(2, '\0')},
      {"Esc and a sequence of no key", "\x1b\x1b[99~"},
  };
  for (const Case& c : cases) {
    const auto dir = MakeScratchDir("before");
    std::filesystem::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
    const TorvelResult r = RunTorvel(dir, c.before + ReadWholeFile(kData / "keys.txt"));
    ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.err;
    for (const char* ext : {"AUS", "TAB", "HTM", "DAT"}) {
      EXPECT_EQ(ReadWholeFile(dir / (std::string("BSP.") + ext)),
                ReadWholeFile(kData / (std::string("expected.") + ext)))
          << c.what << ": BSP." << ext;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
