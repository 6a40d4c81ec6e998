// The replies that a run read are moved into the turn's folder of the archive by the turn's
// commit: a stop at any call of the commit, and the next run that completes what it left, leave
// every reply in BSP.EIN/ beside the old turn, or every one in BSP.ARCHIV/1905-2/EIN/ beside the
// new turn, byte for byte; never one lost, never one in both places.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "forms/kennung.h"
#include "reliability/reliability_support.h"

namespace {

using namespace reliability;
namespace fs = std::filesystem;

// Replies without a form: read, listed, and filed with the turn all the same.
const std::map<std::string, std::string> kReplies = {
    {"gruss.txt", "Hallo Spielleiter,\r\nmein Zug folgt morgen.\r\n"},
    {"urlaub.eml",
     "From: Ahab <ahab@example.org>\r\nSubject: Urlaub\r\nDate: Mon, 01 Apr 2024 10:00:00 "
     "+0000\r\n\r\nIch bin im Urlaub.\r\n"},
};
const std::string kFiled = "BSP.ARCHIV/1905-2/EIN";

// The example turn's keys with the Enter that the list of the replies waits for.
std::string KeysWithList() {
  std::string keys = ExampleKeys();
  const std::string header = "BSP\r12.04.2003\r\r";
  EXPECT_EQ(keys.rfind(header, 0), 0u);
  return keys.insert(header.size(), "\r");
}

void PrepareWithReplies(const fs::path& dir) {
  PrepareExample(dir, true);
  WriteWholeFile(dir / "BSP.KEY", NewSecretFileBytes());
  fs::create_directory(dir / "BSP.EIN");
  for (const auto& [name, bytes] : kReplies) WriteWholeFile(dir / "BSP.EIN" / name, bytes);
}

std::vector<std::string> Env(const std::vector<std::string>& more) {
  std::vector<std::string> env = {"LD_PRELOAD=" + FaultShim().string(), "TORVEL_FROM=BSP.AUS",
                                  AsanOptionsForPreload()};
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

// The files of a folder by name; none when it is not there.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? ReadWholeFile(entry.path()) : "<other>";
  }
  return files;
}

// 1 when every reply is filed and the game file is the new one, 0 when every reply is where it
// was and the game file the old one, -1 otherwise.
int RepliesState(const fs::path& dir, const std::string& newGame) {
  const auto waiting = FilesIn(dir / "BSP.EIN");
  const auto filed = FilesIn(dir / kFiled);
  const std::string game = ReadWholeFile(dir / "BSP.DAT");
  if (waiting.empty() && filed == kReplies && game == newGame) return 1;
  if (waiting == kReplies && filed.empty() && game == ExampleGame()) return 0;
  return -1;
}

int CommitCalls(const fs::path& dir) {
  PrepareWithReplies(dir);
  const auto trace = dir.parent_path() / (dir.filename().string() + ".trace");
  fs::remove(trace);
  const auto [code, err] =
      RunWithEnv(dir, KeysWithList(), Env({"TORVEL_TRACE=" + trace.string()}), {"--antworten"});
  EXPECT_EQ(code, 0) << err;
  int count = 0;
  std::istringstream lines(ReadWholeFile(trace));
  std::string number, rest;
  while (lines >> number && std::getline(lines, rest)) count = std::stoi(number);
  fs::remove(trace);
  return count;
}

TEST(RepliesWithTheCommit, AStopAtAnyCallLeavesEveryReplyWaitingOrEveryOneFiled) {
  ASSERT_TRUE(fs::exists(FaultShim()));
  const fs::path dir = MakeScratchDir("replies-commit");
  const int calls = CommitCalls(dir);
  ASSERT_GT(calls, 50) << "the commit was not traced";
  ASSERT_EQ(FilesIn(dir / kFiled), kReplies);
  EXPECT_TRUE(FilesIn(dir / "BSP.EIN").empty());
  const std::string newGame = ReadWholeFile(dir / "BSP.DAT");
  ASSERT_NE(newGame, ExampleGame());
  const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".err");
  for (const int signal : {SIGKILL, SIGHUP}) {
    int firstFiled = 0;
    for (int n = 1; n <= calls; ++n) {
      const std::string trial =
          "signal " + std::to_string(signal) + " before call " + std::to_string(n);
      PrepareWithReplies(dir);
      RunningTorvel run =
          StartTorvel(dir,
                      Env({"TORVEL_SIGNAL_AT_CALL=" + std::to_string(n),
                           "TORVEL_SIGNAL=" + std::to_string(signal), "TORVEL_SIGNAL_AFTER=0"}),
                      errFile, {}, -1, {"--antworten"});
      SendKeys(run, KeysWithList());
      EXPECT_EQ(Finish(run), 128 + signal) << trial << "\n" << ReadWholeFile(errFile);
      if (signal != SIGKILL) {
        EXPECT_NE(RepliesState(dir, newGame), -1) << trial;
      }
      // The next run completes what a killed commit left, and reads no reply itself.
      const TorvelResult next = RunTorvel(dir, "BSP\r");
      EXPECT_EQ(next.exitCode, 2) << trial << "\n" << next.err;
      const int state = RepliesState(dir, newGame);
      EXPECT_NE(state, -1) << trial << "\nwaiting: " << FilesIn(dir / "BSP.EIN").size()
                           << ", filed: " << FilesIn(dir / kFiled).size();
      if (state == 1 && firstFiled == 0) firstFiled = n;
      EXPECT_TRUE(firstFiled == 0 || state == 1) << trial << ": waiting again";
      if (testing::Test::HasFailure()) break;
    }
    EXPECT_GT(firstFiled, 1) << "signal " << signal;
    if (testing::Test::HasFailure()) break;
  }
  fs::remove_all(dir);
  fs::remove(errFile);
}

}  // namespace
