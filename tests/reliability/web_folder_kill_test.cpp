// A turn of a game with its web folder killed (SIGKILL, which no program can catch) right before
// each call of its commit, then the next run started: the web folder holds exactly the old turn's
// files or exactly the new one's, as the game file does, and nothing temporary is left in it.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "reliability/reliability_support.h"

namespace {

using namespace reliability;
namespace fs = std::filesystem;

const fs::path kGame = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/dreier";

std::string Keys(int run) {
  return ReadWholeFile(kGame / ("run" + std::to_string(run)) / "keys.txt");
}

// Every entry below the folder, a file with its bytes, a folder with a slash.
std::map<std::string, std::string> TreeOf(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    tree[name] = entry.is_directory() ? "/" : ReadWholeFile(entry.path());
  }
  return tree;
}

// The game after its first turn, with the folder made by it.
void PrepareFirstTurn(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir / "DREIERSP.WEB");
  fs::copy_file(kGame / "DREIERSP.DAT", dir / "DREIERSP.DAT");
  const TorvelResult r = RunTorvel(dir, Keys(1));
  ASSERT_EQ(r.exitCode, 0) << r.err;
}

std::vector<std::string> Env(const std::vector<std::string>& more) {
  std::vector<std::string> env = {"LD_PRELOAD=" + FaultShim().string(), "TORVEL_FROM=DREIERSP.AUS",
                                  AsanOptionsForPreload()};
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

TEST(WebFolderKill, LeavesTheOldTurnsFolderOrTheNewOnes) {
  ASSERT_TRUE(fs::exists(FaultShim())) << FaultShim();
  const fs::path dir = MakeScratchDir("web-kill");
  ASSERT_NO_FATAL_FAILURE(PrepareFirstTurn(dir));
  const auto oldWeb = TreeOf(dir / "DREIERSP.WEB");
  const std::string oldGame = ReadWholeFile(dir / "DREIERSP.DAT");

  // The calls of the second turn's commit, counted once.
  const fs::path trace = dir.parent_path() / (dir.filename().string() + ".trace");
  const auto [code, err] = RunWithEnv(dir, Keys(2), Env({"TORVEL_TRACE=" + trace.string()}));
  ASSERT_EQ(code, 0) << err;
  const auto newWeb = TreeOf(dir / "DREIERSP.WEB");
  const std::string newGame = ReadWholeFile(dir / "DREIERSP.DAT");
  ASSERT_NE(newWeb, oldWeb);
  int calls = 0;
  std::istringstream lines(ReadWholeFile(trace));
  for (std::string line; std::getline(lines, line);) ++calls;
  fs::remove(trace);
  ASSERT_GT(calls, 20);

  int old = 0;
  int completed = 0;
  for (int n = 1; n <= calls; ++n) {
    const std::string trial = "killed before call " + std::to_string(n);
    ASSERT_NO_FATAL_FAILURE(PrepareFirstTurn(dir));
    const auto [killed, killedErr] = RunWithEnv(
        dir, Keys(2), Env({"TORVEL_SIGNAL_AT_CALL=" + std::to_string(n), "TORVEL_SIGNAL=9"}));
    EXPECT_EQ(killed, 128 + SIGKILL) << trial << killedErr;
    // The next run completes what the record lists, or removes what a stop before it left;
    // its input ends at the deadline.
    const TorvelResult next = RunTorvel(dir, "DREIERSP\r");
    EXPECT_EQ(next.exitCode, 2) << trial << next.err;
    const std::string game = ReadWholeFile(dir / "DREIERSP.DAT");
    const auto web = TreeOf(dir / "DREIERSP.WEB");
    if (game == oldGame) {
      EXPECT_EQ(web, oldWeb) << trial;
      ++old;
    } else {
      EXPECT_EQ(game, newGame) << trial;
      EXPECT_EQ(web, newWeb) << trial;
      ++completed;
    }
  }
  // Both outcomes were reached: the kills fell before and after the record.
  EXPECT_GT(old, 0);
  EXPECT_GT(completed, 0);
  fs::remove_all(dir);
}

}  // namespace
