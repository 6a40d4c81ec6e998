// The last screen of a spring turn of the sample game, in the window model: the closing lines
// stand on the last order screen, the second of them on the line of its help text, and each
// clears the rest of its line. Nothing else of that screen changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"
#include "driver/evaluation_run.h"
#include "driver/game_lock.h"
#include "state/run_end.h"
#include "support/console_fixture.h"
#include "support/run_torvel.h"

namespace {

namespace fs = std::filesystem;

// The README's turn: player 1 sends orders, the other four none; the last "j" confirms the
// fifth player's automatic sales, the last Enter ends the closing message.
const std::string kLastAnswer = "BEISPIEL\r1.3.2027\r\rj200\r150\r-50\r0\r100\r50\r-20\rjnjnjnjn";

// Runs the turn in this process with the keys, in a fresh copy of the sample game; gives the
// screen lines 1 to 25 as the run left them.
std::vector<std::string> ScreenAfter(const std::string& keys) {
  const fs::path home = fs::current_path();
  const fs::path dir = MakeScratchDir("closing");
  fs::copy_file(fs::path(TORVEL_SOURCE_DIR) / "sample/BEISPIEL.DAT", dir / "BEISPIEL.DAT");
  fs::current_path(dir);
  StartTestConsole(keys);
  try {
    EvaluationRun();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
  UnlockGame();
  fs::current_path(home);
  fs::remove_all(dir);
  std::vector<std::string> lines;
  for (int y = 1; y <= kScreenLines; ++y) lines.emplace_back(ScreenLine(y));
  return lines;
}

TEST(ClosingScreen, TheClosingLinesClearWhatTheLastOrderScreenLeftOnTheirLines) {
  // The keys stop at the fifth player's "Alles okay ?": the last order screen as it stands.
  const std::vector<std::string> before = ScreenAfter(kLastAnswer);
  const std::string help =
      " Sondertasten: \"*\"=max. Verkauf, \"/\"=\"-499\", <Esc> l\x94scht Eingabezeile";
  ASSERT_EQ(before[22], help + std::string(80 - help.size(), ' '));

  const std::vector<std::string> after = ScreenAfter(kLastAnswer + "j\r");
  const auto padded = [](const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
  };
  EXPECT_EQ(after[21], padded(" Die Daten von 5 Spielern wurden gespeichert."));
  EXPECT_EQ(after[22], padded(" Auswertung beendet - weiter mit Return"));
  EXPECT_TRUE(CellsHaveAttr(22, 1, kScreenColumns, kNormalAttr));
  EXPECT_TRUE(CellsHaveAttr(23, 1, kScreenColumns, kNormalAttr));
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i != 21 && i != 22) {
      EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    }
  }
  // The Enter of the closing message's line wait went on from line 24.
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
}

}  // namespace
