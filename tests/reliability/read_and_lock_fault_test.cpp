// The game file and its lock fail after the game is selected: a game file that is there but can
// no longer be read is no missing game (exit 1, the cause named, nothing touched), and a file
// system without locks lets the run go on, with a word on the screen that the game is not
// locked there. A preloaded library makes the system call fail.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/reliability_support.h"
#include "support/stream_screen.h"

namespace {

using namespace reliability;

std::vector<std::string> ShimFault(const std::string& op, const std::string& file, int error,
                                   int skip) {
  return {"LD_PRELOAD=" + FaultShim().string(),
          "TORVEL_FAULT_OP=" + op,
          "TORVEL_FAULT_FILE=" + file,
          "TORVEL_FAULT_ERRNO=" + std::to_string(error),
          "TORVEL_FAULT_SKIP=" + std::to_string(skip),
          AsanOptionsForPreload()};
}

// The selection opens the game file to see that it can be read, and the run reads it through
// that descriptor: a game file that is there but cannot be opened or read is no missing game.
TEST(GameFileReadFault, IsAnErrorStopNamingTheCause) {
  ASSERT_TRUE(std::filesystem::exists(FaultShim()));
  struct Cause {
    int error;
    const char* text;
  };
  for (const char* op : {"open", "read"}) {
    for (const Cause cause :
         {Cause{EIO, "Ein-/Ausgabefehler des Datenträgers"}, Cause{EACCES, "keine Berechtigung"}}) {
      SCOPED_TRACE(std::string(op) + ": " + cause.text);
      const auto dir = MakeScratchDir("readfault");
      PrepareExample(dir, true);
      const auto out = dir.parent_path() / (dir.filename().string() + ".out");
      const auto err = dir.parent_path() / (dir.filename().string() + ".err");
      RunningTorvel run = StartTorvel(dir, ShimFault(op, "BSP.DAT", cause.error, 0), err, out);
      SendKeys(run, ExampleKeys());
      const int code = Finish(run);
      const std::string message = ReadWholeFile(err);
      EXPECT_EQ(code, 1) << message;
      EXPECT_NE(message.find(std::string(" Fehler: Die Datei BSP.DAT kann nicht gelesen werden (") +
                             cause.text + ")."),
                std::string::npos)
          << message;
      EXPECT_EQ(ReadWholeFile(out).find("NOT FOUND"), std::string::npos);
      EXPECT_EQ(TakeSnapshot(dir), EarlierSnapshot());
      EXPECT_FALSE(std::filesystem::exists(dir / kJournal));
      EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{});
      std::filesystem::remove_all(dir);
      std::filesystem::remove(out);
      std::filesystem::remove(err);
    }
  }
}

// The opens of the game file in the trace of a run.
int OpensOfTheGameFile(const std::string& trace) {
  std::istringstream lines(trace);
  std::string number;
  std::string op;
  std::string path;
  int opens = 0;
  while (lines >> number >> op && std::getline(lines, path)) {
    if (op.rfind("open", 0) == 0 && path == " BSP.DAT") ++opens;
  }
  return opens;
}

// A turn opens its game file once: for the selection, the journal, the backup, the reader and
// the check at the commit alike. A second open comes only when that check finds another file
// under the name (an editor that saved through a new file), to compare its bytes.
TEST(GameFileReadFault, TheGameFileIsOpenedOnceAndAgainOnlyForAReplacedFile) {
  ASSERT_TRUE(std::filesystem::exists(FaultShim()));
  ASSERT_FALSE(ExampleResult().empty());
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced by a copy" : "left alone");
    const auto dir = MakeScratchDir("opens");
    PrepareExample(dir, false);
    const auto out = dir.parent_path() / (dir.filename().string() + ".out");
    const auto trace = dir.parent_path() / (dir.filename().string() + ".trace");
    RunningTorvel run = StartTorvel(dir,
                                    {"LD_PRELOAD=" + FaultShim().string(),
                                     "TORVEL_TRACE=" + trace.string(), AsanOptionsForPreload()},
                                    {}, out);
    const std::string keys = ExampleKeys();
    const std::size_t header = std::string("BSP\r12.04.2003\r").size();
    SendKeys(run, keys.substr(0, header));
    EXPECT_TRUE(WaitUntilWaitingForKeys(run.pid));
    if (replaced) {
      WriteWholeFile(dir / "neu.tmp", ExampleGame());
      std::filesystem::rename(dir / "neu.tmp", dir / "BSP.DAT");
    }
    SendKeys(run, keys.substr(header));
    EXPECT_EQ(Finish(run), 0);
    EXPECT_EQ(TakeSnapshot(dir), ExampleResult());
    EXPECT_EQ(OpensOfTheGameFile(ReadWholeFile(trace)), replaced ? 2 : 1) << ReadWholeFile(trace);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(out);
    std::filesystem::remove(trace);
  }
}

// True when `text` stood on the line of the screen at some moment of the output, together with
// `beside` on some other line.
bool StoodOnLineBeside(std::string_view stream, int line, std::string_view text,
                       std::string_view beside) {
  TerminalReplay term(80, true);
  std::size_t i = 0;
  while (i < stream.size()) {
    std::size_t end = i + 1;
    const auto b = static_cast<unsigned char>(stream[i]);
    if (b == 0x1b && end < stream.size()) {
      if (stream[end] == '[') {
        ++end;
        while (end < stream.size() && (stream[end] < 0x40 || stream[end] > 0x7e)) ++end;
      }
      ++end;
    } else if (b >= 0xC0) {
      end = i + (b < 0xE0 ? 2 : 3);
    }
    if (end > stream.size() || !term.Play(stream.substr(i, end - i)).empty()) return false;
    i = end;
    if (ReplayLineText(term, line).find(text) == std::string::npos) continue;
    for (int y = 1; y <= TerminalReplay::kLines; ++y) {
      if (y != line && ReplayLineText(term, y).find(beside) != std::string::npos) return true;
    }
  }
  return false;
}

// Without locks (a network share that gives ENOLCK) the turn is evaluated as always; one line at
// the foot of the screen, where nothing else stands until the first player's screen, says so.
TEST(LockFault, AFileSystemWithoutLocksRunsTheTurnAndSaysSo) {
  ASSERT_TRUE(std::filesystem::exists(FaultShim()));
  const Snapshot& expected = ExampleResult();
  ASSERT_FALSE(expected.empty());
  const auto dir = MakeScratchDir("nolock");
  PrepareExample(dir, false);
  const auto out = dir.parent_path() / (dir.filename().string() + ".out");
  const auto err = dir.parent_path() / (dir.filename().string() + ".err");
  RunningTorvel run = StartTorvel(dir, ShimFault("lock", "BSP.LCK", ENOLCK, 0), err, out);
  SendKeys(run, ExampleKeys());
  EXPECT_EQ(Finish(run), 0) << ReadWholeFile(err);
  const std::string screen = ReadWholeFile(out);
  EXPECT_TRUE(StoodOnLineBeside(
      screen, 25, " Warnung: Die Partie kann hier nicht gesperrt werden; nur ein Lauf zur Zeit!",
      " Die Daten von 3 Spielern wurden gelesen."))
      << screen;
  EXPECT_EQ(TakeSnapshot(dir), expected);
  std::filesystem::remove_all(dir);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
}

}  // namespace
