// Runs of the example turn stopped by a signal at random moments: while the keys are typed,
// while the game file is read and at every stage of the commit of the turn. Half of the runs have
// every sync and rename slowed down by a preloaded library, so that many stops land in the
// middle of the commit; and a stop at each call of the commit, exactly.
//
// After every stop NAME.DAT reads back and is the old or the new game byte for byte, every other
// file of the game is as it was (or missing, when it was missing) or complete, the complete
// files are exactly those put in place first (the reports, NAME.OLD, NAME.DAT): so NAME.OLD is
// the backup that belongs to NAME.DAT, the previous one while NAME.DAT is old, or the copy of
// NAME.DAT as the run read it. A signal that the program catches waits while the commit puts the
// turn in place, so it leaves all of the old turn or all of the new one; a SIGKILL may leave a
// part of the new turn in place and the commit record, and the next run completes it. The next
// run is not kept out by a lock. A SIGKILL cannot be caught, so it may leave the temporary files
// of the commit; SIGTERM, SIGINT and SIGHUP never leave one.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "reliability/reliability_support.h"
#include "reliability/turn_states.h"
#include "support/stream_screen.h"

namespace {

using namespace reliability;
using Clock = std::chrono::steady_clock;

constexpr int kSlowSyncUs = 2000;
// The renames are few and quick; slowed down more, a fair share of the stops lands between them.
constexpr int kSlowRenameUs = 8000;

struct Tally {
  int trials = 0;
  int finished = 0;           // the run was done before the signal came
  int completeFiles[6] = {};  // trials by the number of files complete afterwards
  int tempFilesLeft = 0;
};

// How long a whole run takes, with or without the slowed syncs: the moments to stop at.
std::chrono::microseconds RunTime(const std::filesystem::path& dir,
                                  const std::vector<std::string>& env) {
  std::vector<Clock::duration> times;
  for (int i = 0; i < 3; ++i) {
    PrepareExample(dir, false);
    const auto start = Clock::now();
    RunningTorvel run = StartTorvel(dir, env);
    SendKeys(run, ExampleKeys());
    EXPECT_EQ(Finish(run), 0);
    times.push_back(Clock::now() - start);
  }
  std::sort(times.begin(), times.end());
  return std::chrono::duration_cast<std::chrono::microseconds>(times[1]);
}

// The game's files before the run: the earlier turn's, or the game file alone.
Snapshot Before(bool earlier) {
  Snapshot before = EarlierSnapshot();
  if (!earlier) {
    for (auto& [name, content] : before) {
      if (name != "BSP.DAT") content = std::nullopt;
    }
  }
  return before;
}

// Checks the directory after a stop; gives the number of files complete in write order.
std::size_t CheckAfterStop(const std::filesystem::path& dir, bool earlier, int signal, Tally& tally,
                           const std::string& trial) {
  const Snapshot& after = ExampleResult();
  const Snapshot before = Before(earlier);
  const Snapshot now = TakeSnapshot(dir);
  std::size_t complete = 0;
  bool prefix = true;
  for (const auto& name : kGameFiles) {
    if (now.at(name) == after.at(name)) {
      EXPECT_TRUE(prefix) << trial << ": " << name << " is complete, an earlier file is not";
      ++complete;
    } else {
      EXPECT_EQ(now.at(name), before.at(name)) << trial << ": " << name << " is neither";
      prefix = false;
    }
  }
  EXPECT_EQ(ReadBack(dir / "BSP"), "") << trial;

  // The commit's temporary files, and the turn's folder of the archive being filed.
  static const std::regex temporary(
      R"(\.BSP\.(OLD|AUS|TAB|HTM|DAT|PRO)\.torvel-[A-Za-z0-9]{6}|BSP\.ARCHIV/\.[0-9-]+\.torvel-[A-Za-z0-9]{6}|\.BSP\.torvel-commit)");
  const std::vector<std::string> foreign = ForeignFiles(dir);
  if (signal == SIGKILL) {
    // The temporary files of the five, of the record and of the journal, the archive's folder
    // and the record.
    EXPECT_LE(foreign.size(), kGameFiles.size() + 3) << trial;
    for (const auto& name : foreign) {
      EXPECT_TRUE(std::regex_match(name, temporary)) << trial << ": " << name;
    }
  } else {
    EXPECT_EQ(foreign, std::vector<std::string>{}) << trial;
  }
  tally.tempFilesLeft += foreign.empty() ? 0 : 1;
  return complete;
}

// The line a caught signal leaves on standard error tells the truth about the turn.
void CheckCancelMessage(const std::string& err, std::size_t complete, const std::string& trial) {
  if (complete == kGameFiles.size()) {
    EXPECT_EQ(err,
              " Die Auswertung wurde abgebrochen, nachdem der Zug gespeichert war: BSP.DAT ist "
              "die neue Spieldatei.\n")
        << trial;
  } else if (!err.empty() && err != " Die Auswertung wurde abgebrochen.\n") {
    // (nothing: stopped before the handlers were set; the plain line: before the game was chosen)
    EXPECT_EQ(err,
              " Die Auswertung wurde abgebrochen; der Zug ist nicht gespeichert, BSP.DAT bleibt "
              "unverändert.\n")
        << trial;
  }
}

void KillAtRandomMoments(int signal, int trials) {
  const std::filesystem::path shim = FaultShim();
  ASSERT_TRUE(std::filesystem::exists(shim)) << shim;
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  const std::vector<std::string> slow = {
      "LD_PRELOAD=" + shim.string(), "TORVEL_SLOW_SYNC_US=" + std::to_string(kSlowSyncUs),
      "TORVEL_SLOW_RENAME_US=" + std::to_string(kSlowRenameUs), AsanOptionsForPreload()};
  const auto dir = MakeScratchDir("kill");
  const auto errFile = dir.parent_path() / (dir.filename().string() + ".err");
  const std::chrono::microseconds runTime[2] = {RunTime(dir, {}), RunTime(dir, slow)};

  const char* given = std::getenv("TORVEL_KILL_SEED");
  const unsigned seed =
      given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  std::mt19937 random(seed);
  const std::string keys = ExampleKeys();
  Tally tally;
  for (int t = 0; t < trials; ++t) {
    const bool earlier = random() % 2 == 0;
    const bool slowed = random() % 2 == 0;
    // A quarter of the runs get only part of the keys and are stopped at a prompt; the others
    // get them all and are stopped at any moment up to a little past the whole run.
    const bool partial = random() % 4 == 0;
    const std::size_t typed = partial ? random() % keys.size() : keys.size();
    const auto wait =
        partial ? std::chrono::microseconds(random() % 3000)
                : std::chrono::microseconds(static_cast<long>(
                      random() % static_cast<unsigned>(runTime[slowed].count() * 11 / 10 + 1)));
    const std::string trial = "seed " + std::to_string(seed) + ", trial " + std::to_string(t) +
                              (slowed ? ", slowed" : "") + (earlier ? ", earlier files" : "") +
                              ", " + std::to_string(typed) + " keys, stopped after " +
                              std::to_string(wait.count()) + " us";
    PrepareExample(dir, earlier);
    // A stop before the program opened its standard error must not find the last run's text.
    std::filesystem::remove(errFile);
    RunningTorvel run = StartTorvel(dir, slowed ? slow : std::vector<std::string>{}, errFile);
    SendKeys(run, std::string_view(keys).substr(0, typed));
    std::this_thread::sleep_for(wait);
    kill(run.pid, signal);
    const int code = Finish(run);
    ++tally.trials;
    const std::size_t complete = CheckAfterStop(dir, earlier, signal, tally, trial);
    if (code == 0) {
      ++tally.finished;
      EXPECT_EQ(complete, kGameFiles.size()) << trial;
    } else {
      EXPECT_EQ(code, 128 + signal) << trial << "\n" << ReadWholeFile(errFile);
      if (signal != SIGKILL) {
        CheckCancelMessage(ReadWholeFile(errFile), complete, trial);
        EXPECT_TRUE(complete == 0 || complete == kGameFiles.size()) << trial << ": " << complete;
      }
    }
    ++tally.completeFiles[complete];
    if (testing::Test::HasFailure()) break;
    if (t % 10 == 0) {
      // The lock went with the stopped run: the next one gets as far as the game file's header.
      const TorvelResult next = RunTorvel(dir, "BSP\r\r");
      EXPECT_EQ(next.exitCode, 2) << trial << "\n" << next.err;
    } else {
      // The next run completes what the stopped one put in place: all of the turn or none of it.
      const TorvelResult next = RunTorvel(dir, "BSP\r");
      EXPECT_EQ(next.exitCode, 2) << trial << "\n" << next.err;
      const Snapshot files = TakeSnapshot(dir);
      const bool saved = files.at("BSP.DAT") == ExampleResult().at("BSP.DAT");
      EXPECT_EQ(files, saved ? ExampleResult() : Before(earlier)) << trial;
      EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{}) << trial;
    }
  }
  std::filesystem::remove_all(dir);
  std::filesystem::remove(errFile);

  std::cout << "signal " << signal << ": " << tally.trials << " runs stopped (seed " << seed
            << "), " << tally.finished << " had finished; files complete afterwards:";
  for (int n = 0; n <= 5; ++n) std::cout << " " << n << ":" << tally.completeFiles[n];
  std::cout << "; a temporary file left " << tally.tempFilesLeft << " times\n";
  // Where the stops landed is chance; every stage of the commit is hit for sure below.
}

// The calls of the commit, as the preloaded library counts them from the first temporary file of
// the turn on: how many, and which of them puts the commit record in place.
struct CommitCalls {
  int count = 0;
  int recordRename = 0;
};

std::vector<std::string> Env(const std::vector<std::string>& more) {
  std::vector<std::string> env = {"LD_PRELOAD=" + FaultShim().string(), "TORVEL_FROM=BSP.AUS",
                                  AsanOptionsForPreload()};
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

CommitCalls TraceCommit(const std::filesystem::path& dir) {
  PrepareExample(dir, true);
  const auto trace = dir.parent_path() / (dir.filename().string() + ".trace");
  std::filesystem::remove(trace);
  const auto [code, err] = RunWithEnv(dir, ExampleKeys(), Env({"TORVEL_TRACE=" + trace.string()}));
  EXPECT_EQ(code, 0) << err;
  CommitCalls calls;
  std::istringstream lines(ReadWholeFile(trace));
  std::string number, op, path;
  while (lines >> number >> op && std::getline(lines, path)) {
    calls.count = std::stoi(number);
    if (op == "rename" && path.ends_with("/" + kRecord)) calls.recordRename = calls.count;
    if (op == "rename" && path == " " + kRecord) calls.recordRename = calls.count;
  }
  std::filesystem::remove(trace);
  return calls;
}

// Which of the two a folder is: 1 the whole new turn, 0 the whole old one, -1 neither (with what
// is wrong added to why).
int TurnState(const Tree& tree, std::string& why) {
  const std::string notNew = NotNewTurn(tree);
  if (notNew.empty()) return 1;
  const std::string notOld = NotOldTurn(tree);
  if (notOld.empty()) return 0;
  why += "\n  not the new turn:" + notNew + "\n  not the old turn:" + notOld;
  return -1;
}

// A stop at each call of the commit, exactly: the process sends itself the signal right before
// (or right after) its n-th call that touches a file, counted from the first temporary file of
// the turn to the end of the run. Before the commit record is in place the stop leaves the whole
// old turn; from then on a SIGHUP waits for the end of the commit, and after a SIGKILL the next
// run completes it. Either way the next run finds the whole old turn or the whole new one, byte
// for byte, archive included, and once a stop left the new one, every later stop does.
TEST(StopAtEveryCall, OfTheCommitLeavesTheWholeOldTurnOrTheWholeNewOne) {
  ASSERT_TRUE(std::filesystem::exists(FaultShim()));
  ASSERT_FALSE(NewTurn().empty()) << "the example turn does not run";
  const auto dir = MakeScratchDir("everycall");
  const auto errFile = dir.parent_path() / (dir.filename().string() + ".err");
  const CommitCalls calls = TraceCommit(dir);
  ASSERT_GT(calls.count, 50) << "the commit was not traced";
  struct Stop {
    int signal;
    bool after;
  };
  for (const Stop stop : {Stop{SIGKILL, false}, Stop{SIGHUP, false}, Stop{SIGHUP, true}}) {
    int firstSaved = 0;
    for (int n = 1; n <= calls.count; ++n) {
      const std::string trial = "signal " + std::to_string(stop.signal) +
                                (stop.after ? " after" : " before") + " call " + std::to_string(n) +
                                " of " + std::to_string(calls.count);
      PrepareExample(dir, true);
      std::filesystem::remove(errFile);
      RunningTorvel run =
          StartTorvel(dir,
                      Env({"TORVEL_SIGNAL_AT_CALL=" + std::to_string(n),
                           "TORVEL_SIGNAL=" + std::to_string(stop.signal),
                           std::string("TORVEL_SIGNAL_AFTER=") + (stop.after ? "1" : "0")}),
                      errFile);
      SendKeys(run, ExampleKeys());
      EXPECT_EQ(Finish(run), 128 + stop.signal) << trial << "\n" << ReadWholeFile(errFile);
      const Tree stopped = TakeTree(dir);
      std::string why;
      if (stop.signal != SIGKILL) {
        // A caught signal waits while the turn is put in place: one of the two, and no leftover.
        const int state = TurnState(stopped, why);
        EXPECT_NE(state, -1) << trial << why;
        CheckCancelMessage(ReadWholeFile(errFile), state == 1 ? kGameFiles.size() : 0, trial);
      }
      const TorvelResult next = RunTorvel(dir, "BSP\r");
      EXPECT_EQ(next.exitCode, 2) << trial << "\n" << next.err;
      const int state = TurnState(TakeTree(dir), why);
      EXPECT_NE(state, -1) << trial << why;
      if (state == 1 && firstSaved == 0) firstSaved = n;
      EXPECT_TRUE(firstSaved == 0 || state == 1)
          << trial << ": old again after call " << firstSaved;
      EXPECT_EQ(StreamShowedText(next.out,
                                 " Die abgebrochene Speicherung von Zug 1905-2 wurde vollendet."),
                stopped.count(kRecord) == 1)
          << trial;
      if (testing::Test::HasFailure()) break;
    }
    // The turn is saved from the moment the commit record is in place (a SIGHUP that comes as
    // it is being put there waits for it).
    const int expected = stop.signal == SIGKILL ? calls.recordRename + 1 : calls.recordRename;
    EXPECT_EQ(firstSaved, expected) << "signal " << stop.signal << (stop.after ? " after" : "");
    if (testing::Test::HasFailure()) break;
  }
  EXPECT_GT(calls.recordRename, 0) << "no commit record was put in place";
  std::filesystem::remove_all(dir);
  std::filesystem::remove(errFile);
}

TEST(KillAtRandomMoments, SigkillLeavesEveryFileOldOrComplete) {
  KillAtRandomMoments(SIGKILL, 240);
}
TEST(KillAtRandomMoments, SigtermLeavesNoTemporaryFile) {
  KillAtRandomMoments(SIGTERM, 40);
}
TEST(KillAtRandomMoments, SigintLeavesNoTemporaryFile) {
  KillAtRandomMoments(SIGINT, 30);
}
TEST(KillAtRandomMoments, SighupLeavesNoTemporaryFile) {
  KillAtRandomMoments(SIGHUP, 30);
}

}  // namespace
