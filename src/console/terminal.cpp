#include "console/terminal.h"

#include "console/input_source.h"
#include "console/screen.h"
#include "console/short_view.h"
#include "console/tty.h"

namespace {

TerminalIo* io = &ProgramTty();
bool started = false;

char inBuf[512];
std::size_t inLen = 0;
std::size_t inPos = 0;

// The view that fits the terminal: a terminal without a size to tell gets the whole window.
void FitView() {
  int columns = 0;
  int lines = 0;
  if (!io->WindowSize(columns, lines)) {
    terminalMirror.SetView(View::kWhole);
  } else if (columns < kScreenColumns || lines < kShortViewLines) {
    terminalMirror.Warn(columns, lines);
  } else {
    terminalMirror.SetView(lines < kScreenLines ? View::kShort : View::kWhole);
  }
}

// Draws the window anew in the view that fits the terminal now.
void Redraw() {
  const bool wasWhole = terminalMirror.view() == View::kWhole;
  FitView();
  if (terminalMirror.view() != View::kWarning) terminalMirror.Redraw(screen, wasWhole);
}

void HandleEvents() {
  switch (io->TakeEvent()) {
    case TerminalEvent::kResumed:
      // What was not yet written is part of the picture drawn anew.
      terminalMirror.Enter();
      Redraw();
      break;
    case TerminalEvent::kResized:
      Redraw();
      break;
    case TerminalEvent::kNone:
      break;
  }
}

// The program is about to wait for a key and none is waiting: what the input source holds back
// for this moment goes first, then the screen.
void BeforeWait() {
  if (InputSource* source = CurrentInputSource()) source->BeforeWait();
  FlushTerminal();
}

// Reads the next bytes of input into the buffer; kBytes, or why there are none.
Input Refill(int timeoutMs) {
  HandleEvents();  // a resize or resume that interrupted an earlier wait
  std::size_t n = 0;
  Input got = io->ReadWaiting(inBuf, sizeof(inBuf), n);
  if (got == Input::kNone && timeoutMs != 0) {
    // Keys that are already there are taken first: the screen is written only when the
    // program would otherwise wait, so typing ahead and key scripts cost a few writes.
    if (timeoutMs < 0) BeforeWait();
    got = io->Await(timeoutMs);
    if (got == Input::kBytes) got = io->ReadWaiting(inBuf, sizeof(inBuf), n);
  }
  if (got == Input::kBytes) {
    inLen = n;
    inPos = 0;
  }
  return got;
}

}  // namespace

void FlushTerminal() {
  terminalMirror.Show(screen);
  std::string& out = terminalMirror.Output();
  io->Write(out);
  out.clear();
}

void StartTerminal() {
  io = &StartTty();
  inLen = inPos = 0;
  started = true;
  terminalMirror.Enter();
  FitView();
}

void StopTerminal() {
  if (!started) return;
  // The last picture and the way out of the program's screen go in one write.
  terminalMirror.Show(screen);
  std::string& out = terminalMirror.Output();
  out += kLeaveSequence;
  io->Write(out);
  out.clear();
  StopTty();
  started = false;
}

void UseTerminalIo(TerminalIo& terminalIo) {
  io = &terminalIo;
  inLen = inPos = 0;
  started = false;
}

bool InputIsTerminal() {
  return io->InputIsTerminal();
}

int NextInputByte(int timeoutMs) {
  while (inPos >= inLen) {
    switch (Refill(timeoutMs)) {
      case Input::kBytes:
        break;
      case Input::kEnded:
        return kNoByte;
      case Input::kNone:
        return kTimedOut;
      case Input::kInterrupted:
        HandleEvents();
        if (timeoutMs >= 0) return kTimedOut;
        continue;
      case Input::kEvent:  // drawn at the next look
      case Input::kRetry:
        continue;
    }
    if (terminalMirror.view() == View::kWarning && io->InputIsTerminal()) {
      HandleEvents();  // a resize that came with the keys
      if (terminalMirror.view() == View::kWarning) {
        // Typed while the warning stands: nothing is answered blind.
        inLen = 0;
        terminalMirror.Bell();
        FlushTerminal();
      }
    }
  }
  return static_cast<unsigned char>(inBuf[inPos++]);
}
