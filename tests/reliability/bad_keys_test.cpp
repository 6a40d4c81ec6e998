// Bad key input in whole runs of the example turn: the input ending at every point of the turn,
// every byte value typed at every prompt, and long runs of random bytes. No crash, no order
// outside the bounds of its field, exit code 2 when the keys end early, and NAME.DAT as it was
// unless the run got as far as writing it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/test_terminal.h"
#include "driver/evaluation_run.h"
#include "driver/game_lock.h"
#include "orders/order_limits.h"
#include "reliability/reliability_support.h"
#include "state/game_state.h"

namespace {

using namespace reliability;

// The keys of the example turn; the last one is the Enter of the closing message, so every
// shorter prefix stops before the run is over, and only the prefix without that Enter has
// already written the new game file.
const std::string kKeys = ExampleKeys();

std::string AllByteValues(int order) {
  std::string bytes(256, '\0');
  std::iota(bytes.begin(), bytes.end(), '\0');
  if (order == 1) std::reverse(bytes.begin(), bytes.end());
  if (order == 2) std::shuffle(bytes.begin(), bytes.end(), std::mt19937(256));
  return bytes;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(EndOfInput, AtEveryPointOfTheTurnStopsWithCode2AndKeepsTheGameFile) {
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  const auto dir = MakeScratchDir("eof");
  for (std::size_t typed = 0; typed < kKeys.size(); ++typed) {
    const std::string where = std::to_string(typed) + " keys";
    PrepareExample(dir, true);
    const TorvelResult r = RunTorvel(dir, kKeys.substr(0, typed));
    EXPECT_EQ(r.exitCode, 2) << where << "\n" << r.err;
    const Snapshot now = TakeSnapshot(dir);
    if (typed + 1 < kKeys.size()) {
      EXPECT_EQ(now.at("BSP.DAT"), ExampleGame()) << where;
    } else {
      EXPECT_EQ(now, ExampleResult()) << where;
    }
    EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{}) << where;
  }
  std::filesystem::remove_all(dir);
}

TEST(EndOfInput, AtTheClosingMessageDoesNotClaimTheGameFileUnchanged) {
  const auto dir = MakeScratchDir("closing");
  PrepareExample(dir, false);
  const TorvelResult r = RunTorvel(dir, kKeys.substr(0, kKeys.size() - 1));
  EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2) << r.exitCode;
  EXPECT_EQ(TakeSnapshot(dir), ExampleResult());
  // The new game file has been written by then; the message must not say otherwise.
  EXPECT_EQ(r.err.find("NAME.DAT bleibt unver"), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

// Whole runs in this process, so that the orders can be read from the game state afterwards.
class InProcessRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
    home = std::filesystem::current_path();
    dir = MakeScratchDir("keys");
    std::filesystem::current_path(dir);
    PrepareExample(dir, false);
    ASSERT_EQ(ReadBack("BSP"), "");
    for (int c = 1; c <= game.numCountries; ++c) open[c] = CountryAt(c).centres > 0;
    for (int p = 1; p <= game.numPlayers; ++p) {
      for (int c = 1; c <= game.numCountries; ++c) {
        lower[p][c] = -LargestSale(PlayerAt(p).holdings[static_cast<std::size_t>(c)]);
      }
    }
    players = game.numPlayers;
    countries = game.numCountries;
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
  }

  // Runs the turn with the keys and checks what every run must leave, whatever the keys.
  void RunAndCheck(const std::string& keys, const std::string& what) {
    PrepareExample(dir, false);
    StartTestConsole(keys);
    int code = 0;
    try {
      EvaluationRun();
    } catch (const RunEnd& end) {
      code = end.exitCode;
    }
    UnlockGame();
    TakeMirrorOutput();
    EXPECT_TRUE(code == 0 || code == 2) << what << ": exit code " << code;
    for (int p = 1; p <= players; ++p) {
      for (int c = 1; c <= countries; ++c) {
        const int32_t order = PlayerAt(p).orders[static_cast<std::size_t>(c)];
        if (open[c]) {
          EXPECT_GE(order, lower[p][c]) << what << ": player " << p << ", country " << c;
          EXPECT_LE(order, kPurchaseLimit) << what << ": player " << p << ", country " << c;
        } else {
          EXPECT_EQ(order, 0) << what << ": player " << p << ", country " << c;
        }
      }
    }
    // Only the wait of the closing message comes after the new game file.
    if (ReadWholeFile(dir / "BSP.DAT") != ExampleGame()) {
      bool closing = false;
      for (int y = 1; y <= kScreenLines; ++y) {
        closing = closing || ScreenLine(y).rfind(" Auswertung beendet", 0) == 0;
      }
      EXPECT_TRUE(closing) << what << ": the game file changed before the end of the run";
      EXPECT_EQ(ReadBack("BSP"), "") << what;
      for (const auto& name : kGameFiles) {
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << what << ": " << name;
      }
    }
    EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{}) << what;
  }

  std::filesystem::path home;
  std::filesystem::path dir;
  int players = 0;
  int countries = 0;
  bool open[kMaxCountries + 1] = {};
  int32_t lower[kMaxPlayers + 1][kMaxCountries + 1] = {};
};

TEST_F(InProcessRun, EveryByteValueAtEveryPrompt) {
  for (std::size_t typed = 0; typed < kKeys.size(); ++typed) {
    for (int order = 0; order < 3; ++order) {
      RunAndCheck(
          kKeys.substr(0, typed) + AllByteValues(order),
          std::to_string(typed) + " keys, then the byte values in order " + std::to_string(order));
      if (HasFailure()) return;
    }
  }
}

TEST_F(InProcessRun, LongRandomGarbageAtEveryPrompt) {
  for (std::size_t typed = 0; typed < kKeys.size(); ++typed) {
    const auto seed = static_cast<unsigned>(typed);
    RunAndCheck(kKeys.substr(0, typed) + RandomBytes(20000, seed),
                std::to_string(typed) + " keys, then garbage of seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

TEST(GarbageKeys, ThroughThePipeOfTheBuiltProgram) {
  // The decoder on real standard input: every byte value after each prompt, and a megabyte of
  // random bytes after the deadline.
  const auto dir = MakeScratchDir("garbage");
  std::vector<std::string> scripts;
  for (std::size_t typed = 0; typed < kKeys.size(); ++typed) {
    scripts.push_back(kKeys.substr(0, typed) + AllByteValues(2));
  }
  scripts.push_back(kKeys.substr(0, kKeys.find("2003\r") + 5) + RandomBytes(1 << 20, 7));
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    PrepareExample(dir, false);
    const TorvelResult r = RunTorvel(dir, scripts[i]);
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2) << "script " << i << ": " << r.exitCode << "\n"
                                                    << r.err;
    EXPECT_EQ(ReadBack(dir / "BSP"), "") << "script " << i;
    EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{}) << "script " << i;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
