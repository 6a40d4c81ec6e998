// The real terminal's input and output, on pipes in place of standard input and output: the
// screen is written only when the program is about to wait for a key and none is waiting, and
// the input source is told at that moment, before the screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/input_source.h"
#include "console/terminal.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

// Standard input and output replaced by pipes for the life of the object.
class PipedTerminal {
 public:
  PipedTerminal() {
    int in[2];
    int out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    keys_ = in[1];
    screen_ = out[0];
    fcntl(screen_, F_SETFL, O_NONBLOCK);
    savedIn_ = dup(STDIN_FILENO);
    savedOut_ = dup(STDOUT_FILENO);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(out[1]);
    StartTestConsole();
    StartTerminal();
  }
  ~PipedTerminal() {
    StopTerminal();
    SetInputSource(nullptr);
    dup2(savedIn_, STDIN_FILENO);
    dup2(savedOut_, STDOUT_FILENO);
    close(savedIn_);
    close(savedOut_);
    CloseKeys();
    close(screen_);
  }
  PipedTerminal(const PipedTerminal&) = delete;
  PipedTerminal& operator=(const PipedTerminal&) = delete;

  void Type(const std::string& keys) const {
    EXPECT_EQ(write(keys_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void CloseKeys() {
    if (keys_ >= 0) close(keys_);
    keys_ = -1;
  }
  // Everything written to the terminal since the last call.
  std::string Written() const {
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = read(screen_, buf, sizeof buf)) > 0;)
      all.append(buf, static_cast<std::size_t>(n));
    return all;
  }

 private:
  int keys_ = -1;
  int screen_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
};

// What the input source saw at each wait: the keys read so far and what the terminal had got.
struct Wait {
  std::size_t keysRead;
  std::string written;
};
PipedTerminal* terminal = nullptr;
std::vector<Wait> waits;
std::string line;                      // the keys read so far
std::vector<std::string> typedAtWait;  // what the GM types at each wait; past the end, EOF

void AtWait() {
  waits.push_back(Wait{line.size(), terminal->Written()});
  if (waits.size() <= typedAtWait.size()) {
    terminal->Type(typedAtWait[waits.size() - 1]);
  } else {
    terminal->CloseKeys();
  }
}

// A source of no keys of its own that tells of every wait.
class WaitWatcher final : public InputSource {
 public:
  int NextKey() override { return kFromKeyboard; }
  bool PassesEnterWaits() override { return false; }
  void BeforeWait() override { AtWait(); }
};
WaitWatcher watcher;

// Reads keys, echoing each one, until the input ends.
void EchoUntilTheEnd() {
  try {
    for (;;) {
      const int key = ReadKey();
      line.push_back(static_cast<char>(key));
      Write(std::string(1, static_cast<char>(key)));
    }
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
}

TEST(TerminalWait, KeysThatAreWaitingAreTakenBeforeTheScreenIsWrittenAndTheSourceIsTold) {
  PipedTerminal piped;
  terminal = &piped;
  waits.clear();
  line.clear();
  typedAtWait = {"de", "f"};
  piped.Type(std::string(600, 'x') + "abc");  // more than one read of the terminal takes
  SetInputSource(&watcher);
  EchoUntilTheEnd();
  EXPECT_EQ(line, std::string(600, 'x') + "abcdef");
  // Three waits: after the keys typed ahead, after "de", after "f" (then the input ends).
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0].keysRead, 603u);
  EXPECT_EQ(waits[1].keysRead, 605u);
  EXPECT_EQ(waits[2].keysRead, 606u);
  // The source is told before the screen is written: at the first wait nothing of the keys typed
  // ahead has reached the terminal yet, at each later one the echo of the keys before it has.
  EXPECT_EQ(waits[0].written.find('x'), std::string::npos) << waits[0].written;
  EXPECT_NE(waits[1].written.find("xxxabc"), std::string::npos);
  EXPECT_EQ(waits[1].written.find('d'), std::string::npos);
  EXPECT_NE(waits[2].written.find("de"), std::string::npos);
  EXPECT_EQ(waits[2].written.find('f'), std::string::npos);
  terminal = nullptr;
}

TEST(TerminalWait, AKeyScriptIsWrittenInOneGoWhenItEnds) {
  PipedTerminal piped;
  terminal = &piped;
  waits.clear();
  line.clear();
  typedAtWait = {};
  piped.Type("BSP\r12.04.2003\r");
  piped.CloseKeys();  // the whole script is there: the program never waits
  SetInputSource(&watcher);
  EchoUntilTheEnd();
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(piped.Written(), "");  // nothing before the terminal is given back
  StopTerminal();
  // The last picture goes out before the program's screen is left.
  const std::string written = piped.Written();
  EXPECT_NE(written.find("BSP"), std::string::npos);
  EXPECT_LT(written.find("12.04.2003"), written.rfind("\x1b[?1049l"));
  terminal = nullptr;
}

}  // namespace
