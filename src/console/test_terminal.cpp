/*
 * Plays a terminal from a string of keys and collects the output in memory. One static object is
 * refilled by UseTestTerminal, which also puts it behind the terminal and resets the mirror. Keys
 * are consumed front to back.
 */
#include "console/test_terminal.h"

#include <algorithm>
#include <cstring>

#include "console/screen.h"
#include "console/short_view.h"
#include "console/terminal.h"

namespace {

class TestTerminal final : public TerminalIo {
 public:
  void Start(std::string_view keys) {
    keys_.assign(keys);
    pos_ = 0;
    written_.clear();
  }
  void AddKeys(std::string_view keys) { keys_.append(keys); }
  std::string TakeWritten() {
    std::string taken;
    taken.swap(written_);
    return taken;
  }

  Input ReadWaiting(char* buf, std::size_t size, std::size_t& n) override {
    // Used-up keys give kNone rather than kEnded, so that the caller goes on to its wait, where
    // the hook can still add some.
    if (pos_ >= keys_.size()) return Input::kNone;
    n = std::min(size, keys_.size() - pos_);
    std::memcpy(buf, keys_.data() + pos_, n);
    pos_ += n;
    return Input::kBytes;
  }
  // Nothing comes while the program waits but what the hook before the wait added.
  Input Await(int timeoutMs) override {
    if (pos_ < keys_.size()) return Input::kBytes;
    // An endless wait without keys could not return, so it ends the input; a timed one runs out at
    // once, without sleeping.
    return timeoutMs < 0 ? Input::kEnded : Input::kNone;
  }
  TerminalEvent TakeEvent() override { return TerminalEvent::kNone; }
  void Write(std::string_view bytes) override { written_.append(bytes); }
  bool InputIsTerminal() const override { return false; }
  bool WindowSize(int&, int&) override { return false; }

 private:
  std::string keys_;
  std::size_t pos_ = 0;
  std::string written_;
};

TestTerminal testTerminal;

}  // namespace

void UseTestTerminal(std::string_view keys) {
  testTerminal.Start(keys);
  UseTerminalIo(testTerminal);
  terminalMirror.StartBlank();
  terminalMirror.SetView(View::kWhole);
}

void SetTestTerminalLines(int lines) {
  terminalMirror.Forget(lines < kShortViewLines    ? View::kWarning
                        : lines == kShortViewLines ? View::kShort
                                                   : View::kWhole);
}

void AddTestKeys(std::string_view keys) {
  testTerminal.AddKeys(keys);
}

std::string TakeMirrorOutput() {
  // What was written already is older than what the mirror still buffers, so it goes first.
  std::string taken = testTerminal.TakeWritten();
  std::string& pending = terminalMirror.Output();
  taken += pending;
  pending.clear();
  return taken;
}
