// Runs of the example turn killed (SIGKILL) at random moments while its answers come in one key
// at a time: the journal is never torn, and it always reads back as a prefix of the answers that
// the whole turn gives, every answer given before the program last waited for a key included.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "journal/journal_lines.h"
#include "reliability/reliability_support.h"

namespace {

using namespace reliability;
namespace fs = std::filesystem;

std::vector<std::string> AnswerTexts(const JournalFile& file) {
  std::vector<std::string> texts;
  for (const RecordedLine& line : file.answers) texts.push_back(line.text);
  return texts;
}

TEST(JournalKill, TheJournalIsAlwaysAPrefixOfTheAnswersGiven) {
  const fs::path dir = MakeScratchDir("journalkill");
  PrepareExample(dir, false);
  ASSERT_EQ(RunTorvel(dir, ExampleKeys()).exitCode, 0);
  const JournalFile whole = ParseJournal(ReadWholeFile(dir / kJournal));
  ASSERT_TRUE(whole.finished);
  const std::vector<std::string> all = AnswerTexts(whole);

  const char* seedText = std::getenv("TORVEL_KILL_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : std::random_device{}();
  std::mt19937 random(seed);
  const std::string keys = ExampleKeys();
  // The journal begins once the game file is read, after the deadline's Enter, and is written
  // at the next wait for a key.
  const std::size_t journalKeys = keys.find('\r', keys.find('\r') + 1) + 1;
  int withJournal = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const std::string what = "seed " + std::to_string(seed) + ", trial " + std::to_string(trial);
    PrepareExample(dir, false);
    RunningTorvel run = StartTorvel(dir);
    ASSERT_TRUE(WaitUntilWaitingForKeys(run.pid)) << what;
    // The keys one at a time, each a moment after the last: the program waits between them.
    const std::size_t typed = random() % (keys.size() + 1);
    for (std::size_t i = 0; i < typed; ++i) {
      SendKeys(run, keys.substr(i, 1));
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
    }
    // Half the kills that can come after the journal was begun wait until it is there: however
    // slow the machine (a sanitized build beside other builds), journals of every length are
    // checked, not only the moments before the program got going.
    bool journalCame = true;
    if (typed >= journalKeys && random() % 2 == 0) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!fs::exists(dir / kJournal) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      journalCame = fs::exists(dir / kJournal);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(run.pid, SIGKILL);
    Finish(run);
    EXPECT_TRUE(journalCame) << what << ": the journal never came";
    if (!fs::exists(dir / kJournal)) continue;
    ++withJournal;
    const JournalFile file = ParseJournal(ReadWholeFile(dir / kJournal));
    ASSERT_TRUE(file.recognised) << what;
    EXPECT_EQ(file.gameFile, whole.gameFile) << what;
    const std::vector<std::string> texts = AnswerTexts(file);
    ASSERT_LE(texts.size(), all.size()) << what;
    const auto given = static_cast<std::ptrdiff_t>(texts.size());
    EXPECT_EQ(texts, std::vector<std::string>(all.begin(), all.begin() + given)) << what;
    if (file.finished) {
      EXPECT_EQ(texts, all) << what;
    }
    // Only temporary files of the journal or of the commit may be left by the kill.
    for (const std::string& name : ForeignFiles(dir)) {
      EXPECT_TRUE(name.rfind(".BSP.", 0) == 0 || name.rfind(kArchive + "/.", 0) == 0)
          << what << ": " << name;
    }
  }
  EXPECT_GT(withJournal, 0) << "no kill came after the journal was begun";
  fs::remove_all(dir);
}

}  // namespace
