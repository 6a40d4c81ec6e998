#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "state/cp437.h"
#include "state/emergency.h"

namespace {

// Sequences that enter and leave the program's screen. Kept as constants so that the signal
// handlers can write them without building anything.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[1;25r\x1b[?7l\x1b[0;37;40m\x1b[2J\x1b[H";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[?1049l";

bool testMode = false;
std::string testKeys;
std::size_t testPos = 0;

std::string out;  // mirror bytes not yet written
int termX = 0;    // where the terminal's cursor is; 0 = not known
int termY = 0;
int termAttr = -1;      // the terminal's current colours; -1 = not known
bool tooSmall = false;  // the window is below 80x25: a warning stands instead of the picture

bool started = false;
bool inputIsTty = false;
bool outputIsTty = false;
termios savedTermios{};
volatile sig_atomic_t rawActive = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;

char inBuf[512];
std::size_t inLen = 0;
std::size_t inPos = 0;
bool inEnded = false;

void WriteAll(const char* data, std::size_t len) {
  while (len > 0) {
    const ssize_t n = write(STDOUT_FILENO, data, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that is gone takes nothing more; the run decides on its own
    }
    data += n;
    len -= static_cast<std::size_t>(n);
  }
}

void AppendNumber(int v) {
  out += std::to_string(v);
}

void MoveTo(int column, int line) {
  if (termX == column && termY == line) return;
  out += "\x1b[";
  AppendNumber(line);
  out += ';';
  AppendNumber(column);
  out += 'H';
  termX = column;
  termY = line;
}

void UseAttr(uint8_t attr) {
  if (termAttr == attr) return;
  out += "\x1b[0;3";
  out += static_cast<char>('0' + (attr & 7));
  if (attr & 8) out += ";1";
  out += ";4";
  out += static_cast<char>('0' + ((attr >> 4) & 7));
  out += 'm';
  termAttr = attr;
}

void RawMode() {
  termios raw = savedTermios;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  rawActive = 1;
}

// Async-signal-safe: only write and tcsetattr.
void LeaveTerminalNow() {
  if (outputIsTty || started) {
    const char* p = kLeaveSequence;
    std::size_t len = sizeof(kLeaveSequence) - 1;
    while (len > 0) {
      const ssize_t n = write(STDOUT_FILENO, p, len);
      if (n <= 0) break;
      p += n;
      len -= static_cast<std::size_t>(n);
    }
  }
  if (rawActive) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    rawActive = 0;
  }
}

// Raises sig again with its default action. A handler runs with its signal blocked, so the
// signal is unblocked first; otherwise it would only arrive after the handler returned.
void RaiseDefault(int sig) {
  signal(sig, SIG_DFL);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

void OnFatalSignal(int sig) {
  LeaveTerminalNow();
  RunEmergencyRemoval();
  WriteCancelMessage();
  RaiseDefault(sig);
}

void OnSuspend(int) {
  const int savedErrno = errno;
  LeaveTerminalNow();
  RaiseDefault(SIGTSTP);  // stops here until the shell continues the program
  // Continued: the handler is set again and the picture is rebuilt by the key loop.
  signal(SIGTSTP, OnSuspend);
  resumed = 1;
  errno = savedErrno;
}

void OnResize(int) {
  resized = 1;
}

void CheckSize() {
  tooSmall = false;
  if (!outputIsTty) return;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return;
  tooSmall = ws.ws_col < kScreenColumns || ws.ws_row < kScreenLines;
  if (tooSmall) {
    out += "\x1b[0m\x1b[2J\x1b[H";
    out += "Das Terminal ist zu klein: ";
    AppendNumber(ws.ws_col);
    out += " x ";
    AppendNumber(ws.ws_row);
    out += " Zeichen.\r\ntorvel braucht mindestens 80 x 25 Zeichen.\r\n";
    out +=
        "Bitte das Fenster vergr\xc3\xb6\xc3\x9f"
        "ern; das Bild erscheint dann sofort.";
    termX = termY = 0;
    termAttr = -1;
  }
}

// Draws the whole window from the model, after a resize or a resume.
void Redraw() {
  CheckSize();
  if (tooSmall) return;
  out += "\x1b[0m\x1b[2J";
  termAttr = -1;
  termX = termY = 0;
  for (int y = 1; y <= kScreenLines; ++y) {
    MoveTo(1, y);
    for (int x = 1; x <= kScreenColumns; ++x) {
      const Cell cell = ScreenCell(x, y);
      UseAttr(cell.attr);
      cp437::AppendUtf8(out, cell.ch);
    }
    termX = 0;
  }
}

void HandleEvents() {
  if (resumed) {
    resumed = 0;
    resized = 0;
    if (inputIsTty) RawMode();
    out += kEnterSequence;
    Redraw();
    FlushTerminal();
  } else if (resized) {
    resized = 0;
    Redraw();
    FlushTerminal();
  }
}

}  // namespace

void MirrorPut(int column, int line, uint8_t ch, uint8_t attr) {
  if (tooSmall) return;
  MoveTo(column, line);
  UseAttr(attr);
  cp437::AppendUtf8(out, ch);
  termX = column < kScreenColumns ? column + 1 : 0;
}

void MirrorClear(uint8_t attr) {
  if (tooSmall) return;
  UseAttr(attr);
  out += "\x1b[2J\x1b[H";
  termX = 1;
  termY = 1;
}

void MirrorClearToEndOfLine(int column, int line, uint8_t attr) {
  if (tooSmall) return;
  MoveTo(column, line);
  UseAttr(attr);
  out += "\x1b[K";
}

void MirrorScroll(uint8_t attr) {
  if (tooSmall) return;
  // A line feed on the bottom line of the scroll region scrolls lines 1 to 25 only.
  if (termY != kScreenLines) MoveTo(1, kScreenLines);
  UseAttr(attr);
  out += '\n';
  termX = 0;
}

void MirrorBell() {
  out += '\a';
}

void FlushTerminal() {
  if (!tooSmall) MoveTo(screen.x, screen.y);
  if (testMode) return;
  WriteAll(out.data(), out.size());
  out.clear();
}

void StartTerminal() {
  testMode = false;
  inputIsTty = isatty(STDIN_FILENO) != 0;
  outputIsTty = isatty(STDOUT_FILENO) != 0;
  signal(SIGPIPE, SIG_IGN);
  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &fatal, nullptr);
  struct sigaction winch {};
  winch.sa_handler = OnResize;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, nullptr);
  if (inputIsTty) {
    tcgetattr(STDIN_FILENO, &savedTermios);
    RawMode();
    struct sigaction tstp {};
    tstp.sa_handler = OnSuspend;
    sigemptyset(&tstp.sa_mask);
    sigaction(SIGTSTP, &tstp, nullptr);
  }
  started = true;
  out += kEnterSequence;
  termX = termY = 1;
  termAttr = kNormalAttr;
  CheckSize();
  FlushTerminal();
}

void StopTerminal() {
  if (testMode || !started) return;
  FlushTerminal();
  LeaveTerminalNow();
  started = false;
}

void UseTestTerminal(std::string_view keys) {
  testMode = true;
  testKeys.assign(keys);
  testPos = 0;
  out.clear();
  termX = termY = 1;
  termAttr = kNormalAttr;
  tooSmall = false;
}

void AddTestKeys(std::string_view keys) {
  testKeys.append(keys);
}

std::string TakeMirrorOutput() {
  std::string taken;
  taken.swap(out);
  return taken;
}

bool InputIsTerminal() {
  return !testMode && inputIsTty;
}

int NextInputByte(int timeoutMs) {
  if (testMode) {
    if (testPos >= testKeys.size()) return kNoByte;
    return static_cast<unsigned char>(testKeys[testPos++]);
  }
  while (inPos >= inLen) {
    if (inEnded) return kNoByte;
    HandleEvents();  // a resize or resume that interrupted an earlier wait
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&pfd, 1, timeoutMs);
    if (ready < 0) {
      if (errno != EINTR) {
        inEnded = true;
        return kNoByte;
      }
      HandleEvents();
      if (timeoutMs >= 0) return kTimedOut;
      continue;
    }
    if (ready == 0) return kTimedOut;
    const ssize_t n = read(STDIN_FILENO, inBuf, sizeof(inBuf));
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      inEnded = true;  // a terminal that hung up ends the input
      return kNoByte;
    }
    if (n == 0) {
      inEnded = true;
      return kNoByte;
    }
    inLen = static_cast<std::size_t>(n);
    inPos = 0;
  }
  return static_cast<unsigned char>(inBuf[inPos++]);
}
