// A power failure at every moment of the commit of the example turn. A preloaded library copies
// the folder after each call that changes what such a failure would leave, as the failure leaves
// it: a file the run made and never synced is there but empty. A new run in each copy finds the
// whole old turn or the whole new one, byte for byte, its archive folder included; the new one
// from the moment the commit record is in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "reliability/reliability_support.h"
#include "reliability/turn_states.h"

namespace {

using namespace reliability;
namespace fs = std::filesystem;

// The copies a run left in crash/, in the order they were taken, with the call after which each
// was taken ("74 rename .BSP.torvel-commit").
std::vector<std::pair<fs::path, std::string>> Copies(const fs::path& crash) {
  std::vector<std::pair<fs::path, std::string>> copies;
  for (const auto& entry : fs::directory_iterator(crash)) {
    if (entry.is_directory()) copies.emplace_back(entry.path(), "");
  }
  std::sort(copies.begin(), copies.end());
  for (auto& [dir, op] : copies) {
    op = ReadWholeFile(dir.string() + ".op");
    if (!op.empty() && op.back() == '\n') op.pop_back();
  }
  return copies;
}

TEST(PowerFailure, AtEveryMomentOfTheCommitLeavesTheWholeOldTurnOrTheWholeNewOne) {
  ASSERT_TRUE(fs::exists(FaultShim()));
  ASSERT_FALSE(NewTurn().empty()) << "the example turn does not run";
  const fs::path root = MakeScratchDir("power");
  const fs::path dir = root / "spiel";
  const fs::path crash = root / "crash";
  fs::create_directory(dir);
  fs::create_directory(crash);
  PrepareExample(dir, true);
  const auto [code, err] =
      RunWithEnv(dir, ExampleKeys(),
                 {"LD_PRELOAD=" + FaultShim().string(), "TORVEL_FROM=BSP.AUS",
                  "TORVEL_CRASH_DIR=" + crash.string(), AsanOptionsForPreload()});
  ASSERT_EQ(code, 0) << err;
  EXPECT_EQ(NotNewTurn(TakeTree(dir)), "");
  const auto copies = Copies(crash);
  ASSERT_GT(copies.size(), 20u) << "no copies were taken";
  const auto record = std::find_if(copies.begin(), copies.end(), [](const auto& c) {
    return c.second.find(" rename ") != std::string::npos &&
           (c.second.ends_with(" " + kRecord) || c.second.ends_with("/" + kRecord));
  });
  EXPECT_NE(record, copies.end()) << "no commit record was put in place";
  for (auto c = copies.begin(); c != copies.end(); ++c) {
    const std::string trial = c->first.filename().string() + ", after " + c->second;
    const Tree found = TakeTree(c->first);
    const TorvelResult next = RunTorvel(c->first, "BSP\r");
    EXPECT_EQ(next.exitCode, 2) << trial << "\n" << next.err;
    // Before the commit the journal of a key script may not have reached the disk.
    const Tree now = TakeTree(c->first);
    const std::string notNew = NotNewTurn(now);
    const std::string notOld = NotOldTurn(now, true);
    // From the commit record on, the new turn; before it, the old one.
    if (record != copies.end()) {
      EXPECT_EQ(c >= record ? notNew : notOld, "") << trial << "\nbefore the next run:\n"
                                                   << TreeText(found);
    } else {
      EXPECT_TRUE(notNew.empty() || notOld.empty())
          << trial << "\n  not the new turn:" << notNew << "\n  not the old turn:" << notOld;
    }
  }
  fs::remove_all(root);
}

}  // namespace
