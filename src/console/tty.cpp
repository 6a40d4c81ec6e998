#include "console/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "state/emergency.h"

namespace {

bool started = false;
bool inputIsTty = false;
bool outputIsTty = false;
termios savedTermios{};
volatile sig_atomic_t rawActive = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
// A resize or resume that comes after the flags were looked at, but before the wait begins,
// would wait unseen until the next key: the handlers also write a byte into this pipe, which
// the wait watches beside the keys.
int wakeRead = -1;
int wakeWrite = -1;

void Wake() {
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
  }
}

void DrainWake() {
  char bytes[64];
  while (wakeRead >= 0 && read(wakeRead, bytes, sizeof(bytes)) > 0) {
  }
}

void RawMode() {
  termios raw = savedTermios;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  // The mirror sends its own carriage returns; a line feed then costs one byte, not two.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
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
  Wake();
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  resized = 1;
  Wake();
  errno = savedErrno;
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

class Tty final : public TerminalIo {
 public:
  void Restart() {
    ended_ = false;
    ready_ = false;
  }

  Input ReadWaiting(char* buf, std::size_t size, std::size_t& n) override {
    if (ended_) return Input::kEnded;
    if (!ready_) {
      pollfd pfd{STDIN_FILENO, POLLIN, 0};
      const int ready = poll(&pfd, 1, 0);
      if (ready < 0) return Failed();
      if (ready == 0) return Input::kNone;
    }
    ready_ = false;
    const ssize_t got = read(STDIN_FILENO, buf, size);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Input::kRetry;
    if (got <= 0) {
      ended_ = true;  // a terminal that hung up ends the input
      return Input::kEnded;
    }
    n = static_cast<std::size_t>(got);
    return Input::kBytes;
  }

  Input Await(int timeoutMs) override {
    pollfd pfd[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    const nfds_t watched = wakeRead >= 0 ? 2 : 1;
    const int ready = poll(pfd, watched, timeoutMs);
    if (ready < 0) return Failed();
    if (ready == 0) return Input::kNone;
    if ((pfd[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
      DrainWake();  // only a resize or resume
      return Input::kEvent;
    }
    ready_ = true;
    return Input::kBytes;
  }

  TerminalEvent TakeEvent() override {
    if (resumed) {
      resumed = 0;
      resized = 0;
      if (inputIsTty) RawMode();
      return TerminalEvent::kResumed;
    }
    if (resized) {
      resized = 0;
      return TerminalEvent::kResized;
    }
    return TerminalEvent::kNone;
  }

  void Write(std::string_view bytes) override {
    const char* data = bytes.data();
    std::size_t len = bytes.size();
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

  bool InputIsTerminal() const override { return inputIsTty; }

  bool WindowSize(int& columns, int& lines) override {
    if (!outputIsTty) return false;
    winsize ws{};
    // A terminal that reports no size (0 x 0) gets the picture.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return false;
    columns = ws.ws_col;
    lines = ws.ws_row;
    return true;
  }

 private:
  Input Failed() {
    if (errno == EINTR) return Input::kInterrupted;
    ended_ = true;
    return Input::kEnded;
  }

  bool ended_ = false;
  bool ready_ = false;  // a wait found bytes waiting: they are read without another look
};

Tty tty;

}  // namespace

TerminalIo& ProgramTty() {
  return tty;
}

TerminalIo& StartTty() {
  tty.Restart();
  inputIsTty = isatty(STDIN_FILENO) != 0;
  outputIsTty = isatty(STDOUT_FILENO) != 0;
  signal(SIGPIPE, SIG_IGN);
  // A file beyond the shell's size limit (ulimit -f) would end the run at once, with its
  // temporary files left behind; ignored, the write fails and the run stops with its message.
  signal(SIGXFSZ, SIG_IGN);
  if (wakeRead < 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = fds[0];
      wakeWrite = fds[1];
    }
  }
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Handle(sig, OnFatalSignal);
  Handle(SIGWINCH, OnResize);
  if (inputIsTty) {
    tcgetattr(STDIN_FILENO, &savedTermios);
    RawMode();
    Handle(SIGTSTP, OnSuspend);
  }
  started = true;
  return tty;
}

void StopTty() {
  if (rawActive) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    rawActive = 0;
  }
  started = false;
}
