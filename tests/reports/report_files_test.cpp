// The three writers put their texts into the game's files in the current directory.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gamefile/atomic_write.h"
#include "report_states.h"
#include "reports/html_report.h"
#include "reports/tab_report.h"
#include "reports/text_report.h"
#include "state/game_state.h"

namespace {

// Gives each test an empty scratch directory as its current one, since the tests and `Content` and
// `Names` use bare file names.
class ReportFiles : public testing::Test {
 protected:
  void SetUp() override {
    savedCwd_ = std::filesystem::current_path();
    // `mkdtemp` overwrites the six X's in place, so `pattern` holds the real directory name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-reports-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    ResetTurnCommit();
  }
  void TearDown() override {
    // Leaving the directory comes before deleting it; otherwise the next `SetUp` would ask for a
    // current path that no longer exists.
    std::filesystem::current_path(savedCwd_);
    std::filesystem::remove_all(dir_);
  }

  // A file that cannot be opened reads as an empty string.
  static std::string Content(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Directory iteration has no fixed order, so the names are sorted to compare with a literal
  // list; a leftover temporary file would appear as an extra name.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path savedCwd_;
  std::filesystem::path dir_;
};

TEST_F(ReportFiles, EachReportGetsItsFileAndNothingElseIsLeft) {
  SetUpLastTurnOfSmallGame();
  WriteTextReport();
  WriteTabReport();
  WriteHtmlReport();
  CommitTurn();
  EXPECT_EQ(Names(), (std::vector<std::string>{"KLEIN.AUS", "KLEIN.HTM", "KLEIN.TAB"}));
  EXPECT_EQ(Content("KLEIN.AUS"), TextReportText());
  EXPECT_EQ(Content("KLEIN.TAB"), DataFile("KLEIN.TAB"));
  EXPECT_EQ(Content("KLEIN.HTM"), DataFile("KLEIN.HTM"));
}

TEST_F(ReportFiles, AnOlderReportIsReplacedWhole) {
  SetUpExampleTurn();
  {
    std::ofstream old("BEISPIEL.AUS", std::ios::binary);
    old << std::string(5000, 'x');
  }
  WriteTextReport();
  CommitTurn();
  EXPECT_EQ(Content("BEISPIEL.AUS"), DataFile("example.AUS"));
}

}  // namespace
