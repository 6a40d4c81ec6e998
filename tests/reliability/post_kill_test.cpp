// The forms' folder through a stop at each call of the commit: a SIGKILL right before the n-th
// call that touches a file, from the first temporary file of the turn on, and then the next run,
// which completes a commit whose record is in place. NAME.POST/ is then the whole old folder
// (and the archive has no POST/ of the turn) or the whole new one, with the old one whole in the
// archive; NAME.KEY is never touched.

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

using Files = std::map<std::string, std::string>;

Files FolderFiles(const fs::path& folder) {
  Files files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_directory() ? "<folder>" : ReadWholeFile(entry.path());
  }
  return files;
}

std::vector<std::string> Env(const std::vector<std::string>& more) {
  std::vector<std::string> env = {"LD_PRELOAD=" + FaultShim().string(), "TORVEL_FROM=BSP.AUS",
                                  AsanOptionsForPreload()};
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

// The example game with its forms' folder as torvel --formulare makes it, and a file of the
// game master's in it.
void PrepareWithForms(const fs::path& dir, const std::string& key) {
  PrepareExample(dir, false);
  if (!key.empty()) WriteWholeFile(dir / "BSP.KEY", key);
  ASSERT_EQ(RunTorvel(dir, "", {"--formulare", "BSP"}).exitCode, 0);
  WriteWholeFile(dir / "BSP.POST/notiz.txt", "vom Spielleiter\r\n");
  fs::remove(dir / "BSP.LCK");
}

TEST(StopAtEveryCall, LeavesTheWholeOldFormsFolderOrTheWholeNewOne) {
  ASSERT_TRUE(fs::exists(FaultShim()));
  const auto dir = MakeScratchDir("post-kill");
  PrepareWithForms(dir, "");
  const std::string key = ReadWholeFile(dir / "BSP.KEY");
  const Files old = FolderFiles(dir / "BSP.POST");
  ASSERT_EQ(old.size(), 4u);  // three players
  // The whole run, traced: the folder it leaves, and how many calls its commit makes.
  const auto trace = dir.parent_path() / (dir.filename().string() + ".trace");
  const auto [code, err] = RunWithEnv(dir, ExampleKeys(), Env({"TORVEL_TRACE=" + trace.string()}));
  ASSERT_EQ(code, 0) << err;
  const Files fresh = FolderFiles(dir / "BSP.POST");
  ASSERT_EQ(FolderFiles(dir / "BSP.ARCHIV/1905-2/POST"), old);
  ASSERT_NE(fresh, old);
  int count = 0;
  std::istringstream lines(ReadWholeFile(trace));
  std::string number, rest;
  while (lines >> number && std::getline(lines, rest)) count = std::stoi(number);
  fs::remove(trace);
  ASSERT_GT(count, 30) << "the commit was not traced";

  int firstNew = 0;
  for (int n = 1; n <= count; ++n) {
    const std::string trial =
        "SIGKILL before call " + std::to_string(n) + " of " + std::to_string(count);
    PrepareWithForms(dir, key);
    RunningTorvel run =
        StartTorvel(dir, Env({"TORVEL_SIGNAL_AT_CALL=" + std::to_string(n), "TORVEL_SIGNAL=9"}));
    SendKeys(run, ExampleKeys());
    EXPECT_EQ(Finish(run), 128 + SIGKILL) << trial;
    const TorvelResult next = RunTorvel(dir, "BSP\r");
    EXPECT_EQ(next.exitCode, 2) << trial << "\n" << next.err;
    const Files post = FolderFiles(dir / "BSP.POST");
    const Files filed = FolderFiles(dir / "BSP.ARCHIV/1905-2/POST");
    const bool isOld = post == old && filed.empty();
    const bool isNew = post == fresh && filed == old;
    EXPECT_TRUE(isOld || isNew) << trial << ": " << post.size() << " files, " << filed.size()
                                << " filed";
    EXPECT_EQ(ReadWholeFile(dir / "BSP.KEY"), key) << trial;
    if (isNew && firstNew == 0) firstNew = n;
    EXPECT_TRUE(firstNew == 0 || isNew) << trial << ": old again after call " << firstNew;
    if (testing::Test::HasFailure()) break;
  }
  EXPECT_GT(firstNew, 1) << "no stop left the old folder, or none the new one";
  fs::remove_all(dir);
}

}  // namespace
