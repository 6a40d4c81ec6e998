#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "console/short_view.h"
#include "state/cp437.h"
#include "state/emergency.h"

namespace {

// Sequences that enter and leave the program's screen. Kept as constants so that the signal
// handlers can write them without building anything.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[1;25r\x1b[?7l\x1b[0;37;40m\x1b[2J\x1b[H";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[?1049l";

// What a cell of the terminal holds once the bytes sent and buffered so far are shown. A cell
// that an erase cleared is told apart from one with a blank written into it: the terminal keeps
// its own foreground for it. A foreground shows nowhere on a blank, so a blank is wanted there
// already when the background is the one wanted.
enum class Held : uint8_t { kUnknown, kWritten, kErased };
struct HeldCell {
  uint8_t ch = ' ';
  uint8_t attr = kNormalAttr;
  Held held = Held::kUnknown;
};

uint8_t Background(uint8_t attr) {
  return static_cast<uint8_t>((attr >> 4) & 7);
}

// The cell shows ch in attr already.
bool Shows(const HeldCell& cell, uint8_t ch, uint8_t attr) {
  if (cell.held == Held::kWritten) return cell.ch == ch && cell.attr == attr;
  return cell.held == Held::kErased && ch == ' ' && Background(cell.attr) == Background(attr);
}
std::array<std::array<HeldCell, kScreenColumns + 1>, kScreenLines + 1> shown{};  // [line][col]

// Cells that the model has cleared since the terminal last showed the picture, while the
// terminal may still show what stood there: the erase waits for the next wait, so that text
// written there again in the meantime, as the next player's screen writes much of the last
// one's, costs nothing. Every wait first makes these cells blank.
struct StaleCell {
  bool stale = false;
  uint8_t attr = kNormalAttr;  // the colours of the blank the model wants
};
std::array<std::array<StaleCell, kScreenColumns + 1>, kScreenLines + 1> stale{};

StaleCell& StaleAt(int x, int y) {
  return stale[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}
HeldCell& ShownAt(int x, int y) {
  return shown[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

bool testMode = false;
std::string testKeys;
std::size_t testPos = 0;

std::string out;  // mirror bytes not yet written
int termX = 0;    // where the terminal's cursor is; 0 = not known
int termY = 0;
int termAttr = -1;       // the terminal's current colours; -1 = not known
bool tooSmall = false;   // the window is below 80x24: a warning stands instead of the picture
bool shortView = false;  // the window has 24 lines: the short view (short_view.h) is shown
void (*beforeWaitHook)() = nullptr;

// The cursor and colours that the terminal holds saved (ESC 7), and the last cell written.
struct SavedCursor {
  bool valid = false;
  int x = 0;
  int y = 0;
  uint8_t attr = 0;
};
SavedCursor savedCursor;
struct LastPut {
  int x = 0;
  int y = 0;
  uint8_t ch = 0;
  uint8_t attr = 0;
};
LastPut lastPut;

// The terminal forgets what it saved when the program's screen is entered anew.
void ForgetSavedCursor() {
  savedCursor = SavedCursor{};
  lastPut = LastPut{};
}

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

void EraseAll(uint8_t attr) {
  for (auto& line : shown) line.fill(HeldCell{' ', attr, Held::kErased});
  for (auto& line : stale) line.fill(StaleCell{});
}

void ForgetAll() {
  for (auto& line : shown) line.fill(HeldCell{});
  for (auto& line : stale) line.fill(StaleCell{});
  ForgetSavedCursor();
}

// The UTF-8 form of every code page 437 byte, worked out when the program is built.
struct Glyph {
  std::array<char, 3> bytes{};
  uint8_t length = 0;
};
constexpr std::array<Glyph, 256> MakeGlyphs() {
  std::array<Glyph, 256> glyphs{};
  for (std::size_t b = 0; b < glyphs.size(); ++b) {
    const char32_t cp = cp437::kUnicode[b];
    Glyph& g = glyphs[b];
    if (cp < 0x80) {
      g.bytes = {static_cast<char>(cp), 0, 0};
      g.length = 1;
    } else if (cp < 0x800) {
      g.bytes = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0};
      g.length = 2;
    } else {
      g.bytes = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))};
      g.length = 3;
    }
  }
  return glyphs;
}
constexpr std::array<Glyph, 256> kGlyphs = MakeGlyphs();

void AppendGlyph(uint8_t ch) {
  const Glyph& g = kGlyphs[ch];
  if (g.length == 1) {
    out.push_back(g.bytes[0]);
  } else {
    out.append(g.bytes.data(), g.length);
  }
}

int Digits(int n) {
  return n < 10 ? 1 : n < 100 ? 2 : 3;
}

// "ESC [ n final"; a count of 1 is the default and left out.
int CsiLength(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}
// A count or a position as decimal digits at p (at most three: none goes beyond the window);
// gives the end. Sequences are put together in a small buffer and appended at once.
char* PutNumber(char* p, int n) {
  if (n >= 100) *p++ = static_cast<char>('0' + n / 100);
  if (n >= 10) *p++ = static_cast<char>('0' + n / 10 % 10);
  *p++ = static_cast<char>('0' + n % 10);
  return p;
}
void AppendCsi(int n, char final) {
  char seq[8] = {'\x1b', '['};
  char* end = seq + 2;
  if (n != 1) end = PutNumber(end, n);
  *end++ = final;
  out.append(seq, static_cast<std::size_t>(end - seq));
}
// "ESC [ line ; column H", the line and column left out where they are 1.
void AppendPosition(int column, int line) {
  char seq[12] = {'\x1b', '['};
  char* end = seq + 2;
  if (column > 1 || line > 1) end = PutNumber(end, line);
  if (column > 1) {
    *end++ = ';';
    end = PutNumber(end, column);
  }
  *end++ = 'H';
  out.append(seq, static_cast<std::size_t>(end - seq));
}

// Moves on one line, from column `from` to `to`: backspaces, a counted move, or the cells in
// between written again where they hold written characters in the current colours.
enum class Step : uint8_t { kNone, kBackspaces, kCounted, kWriteAgain };
struct Horizontal {
  Step step = Step::kNone;
  int length = 0;
};

Horizontal PlanHorizontal(int line, int from, int to) {
  if (to == from) return {};
  const int n = to > from ? to - from : from - to;
  Horizontal h{Step::kCounted, CsiLength(n)};
  if (to < from) {
    if (n <= h.length) h = {Step::kBackspaces, n};
    return h;
  }
  // Each cell written again costs at least one byte.
  if (n > h.length) return h;
  int again = 0;
  for (int x = from; x < to; ++x) {
    const HeldCell& c = shown[static_cast<std::size_t>(line)][static_cast<std::size_t>(x)];
    if (termAttr < 0 || !Shows(c, c.ch, static_cast<uint8_t>(termAttr))) return h;
    again += kGlyphs[c.ch].length;
    if (again > h.length) return h;
  }
  return {Step::kWriteAgain, again};
}

void AppendHorizontal(const Horizontal& h, int line, int from, int to) {
  switch (h.step) {
    case Step::kNone:
      break;
    case Step::kBackspaces:
      out.append(static_cast<std::size_t>(from - to), '\b');
      break;
    case Step::kCounted:
      AppendCsi(to > from ? to - from : from - to, to > from ? 'C' : 'D');
      break;
    case Step::kWriteAgain:
      for (int x = from; x < to; ++x) {
        HeldCell& c = shown[static_cast<std::size_t>(line)][static_cast<std::size_t>(x)];
        AppendGlyph(c.ch);
        c = HeldCell{c.ch, static_cast<uint8_t>(termAttr), Held::kWritten};
      }
      break;
  }
}

// Up or down, the column kept: a counted move, or reverse indexes up.
int VerticalLength(int down) {
  if (down == 0) return 0;
  return down > 0 ? CsiLength(down) : std::min(CsiLength(-down), -2 * down);
}
void AppendVertical(int down) {
  if (down > 0) {
    AppendCsi(down, 'B');
  } else if (down < 0) {
    if (CsiLength(-down) <= -2 * down) {
      AppendCsi(-down, 'A');
    } else {
      for (int i = 0; i < -down; ++i) out += "\x1bM";
    }
  }
}

// The shortest way from where the cursor is: a full position, or relative moves (line feeds
// after a carriage return, backspaces, counted moves, cells written again).
void MoveTo(int column, int line) {
  if (termX == column && termY == line) return;
  // Forward on the cursor's line, the most common move by far: the cells in between written
  // again or a counted move, at most 5 bytes, beat every other way. A full position takes 6
  // or more, and a way from column 1 passes the same cells and more.
  if (line == termY && termX != 0 && column > termX) {
    AppendHorizontal(PlanHorizontal(line, termX, column), line, termX, column);
    termX = column;
    return;
  }
  enum class Way : uint8_t { kPosition, kRelative, kFromColumn1, kPositionColumn1 };
  Way way = Way::kPosition;
  const int toColumn1 = line == 1 ? 3 : 3 + Digits(line);
  int best = column == 1 ? toColumn1 : 4 + Digits(line) + Digits(column);
  const int down = line - termY;
  Horizontal fromCursor;
  Horizontal fromColumn1 = PlanHorizontal(line, 1, column);
  // To column 1 and the cells before the column written again: as short as the position, or
  // shorter, and a text that begins with blanks keeps them in the stream.
  if (column > 1 && fromColumn1.step == Step::kWriteAgain &&
      toColumn1 + fromColumn1.length <= best) {
    best = toColumn1 + fromColumn1.length;
    way = Way::kPositionColumn1;
  }
  if (termY != 0) {
    if (termX != 0) {
      fromCursor = PlanHorizontal(line, termX, column);
      const int length = VerticalLength(down) + fromCursor.length;
      if (length < best) {
        best = length;
        way = Way::kRelative;
      }
    }
    // A line feed after a carriage return goes to column 1 of the next line whether or not
    // the terminal adds a carriage return of its own; none of them scrolls past line 25.
    const int length = 1 + (down > 0 ? down : VerticalLength(down)) + fromColumn1.length;
    if (length < best) way = Way::kFromColumn1;
  }
  switch (way) {
    case Way::kPosition:
      AppendPosition(column, line);
      break;
    case Way::kPositionColumn1:
      AppendPosition(1, line);
      AppendHorizontal(fromColumn1, line, 1, column);
      break;
    case Way::kRelative:
      AppendVertical(down);
      AppendHorizontal(fromCursor, line, termX, column);
      break;
    case Way::kFromColumn1:
      out += '\r';
      if (down > 0) {
        out.append(static_cast<std::size_t>(down), '\n');
      } else {
        AppendVertical(down);
      }
      AppendHorizontal(fromColumn1, line, 1, column);
      break;
  }
  termX = column;
  termY = line;
}

// Only what changes is sent; the full form resets everything else when bold goes off.
void SendAttr(uint8_t attr) {
  const char fg = static_cast<char>('0' + (attr & 7));
  const char bg = static_cast<char>('0' + ((attr >> 4) & 7));
  const bool bold = (attr & 8) != 0;
  std::string params;
  if (termAttr < 0 || ((termAttr & 8) != 0 && !bold)) {
    params = {'0', ';', '3', fg};
    if (bold) params += ";1";
    params += {';', '4', bg};
  } else {
    auto add = [&params](const std::string& p) {
      if (!params.empty()) params += ';';
      params += p;
    };
    if ((termAttr & 7) != (attr & 7)) add(std::string{'3', fg});
    if (bold && (termAttr & 8) == 0) add("1");
    if (((termAttr >> 4) & 7) != ((attr >> 4) & 7)) add(std::string{'4', bg});
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  termAttr = attr;
}

void UseAttr(uint8_t attr) {
  if (termAttr != attr) SendAttr(attr);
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

void CheckSize() {
  tooSmall = false;
  shortView = false;
  if (!outputIsTty) return;
  winsize ws{};
  // A terminal that reports no size (0 x 0) gets the picture.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return;
  tooSmall = ws.ws_col < kScreenColumns || ws.ws_row < kShortViewLines;
  shortView = !tooSmall && ws.ws_row < kScreenLines;
  if (tooSmall) {
    out += "\x1b[0m\x1b[2J\x1b[H";
    out += "Das Terminal ist zu klein: ";
    out += std::to_string(ws.ws_col);
    out += " x ";
    out += std::to_string(ws.ws_row);
    out += " Zeichen.\r\ntorvel braucht mindestens 80 x 24 Zeichen.\r\n";
    out +=
        "Bitte das Fenster vergr\xc3\xb6\xc3\x9f"
        "ern; das Bild erscheint dann sofort.";
    termX = termY = 0;
    termAttr = -1;
  }
}

// Sends one cell that the terminal does not show yet.
void PutCell(int column, int line, uint8_t ch, uint8_t attr) {
  // A cell typed again after an erase (a digit after Backspace in an editor) is where the
  // terminal's saved cursor stands, with the saved colours: restoring both takes two bytes,
  // where a colour change alone takes eight.
  const bool saved = savedCursor.valid && savedCursor.x == column && savedCursor.y == line &&
                     savedCursor.attr == attr;
  if (saved && termAttr != attr) {
    out +=
        "\x1b"
        "8";
    termX = column;
    termY = line;
    termAttr = attr;
  }
  // The colours first: the way to the cell may then write cells again in them.
  UseAttr(attr);
  if (termX != column || termY != line) MoveTo(column, line);
  const bool typedAgain = lastPut.x == column && lastPut.y == line && lastPut.ch == ' ' &&
                          lastPut.attr != attr && ch != ' ';
  if (typedAgain && !saved) {
    out +=
        "\x1b"
        "7";
    savedCursor = SavedCursor{true, column, line, attr};
  }
  AppendGlyph(ch);
  ShownAt(column, line) = HeldCell{ch, attr, Held::kWritten};
  lastPut = LastPut{column, line, ch, attr};
  // Past column 80 a wider window has the cursor in column 81, an 80-column one in column 80.
  termX = column < kScreenColumns ? column + 1 : 0;
}

// Draws the whole window from the model, after a resize or a resume. Every cell is written, as
// the erase before it leaves the terminal's own default colours.
void Redraw() {
  const bool wasWhole = !tooSmall && !shortView;
  CheckSize();
  if (tooSmall) return;
  out += "\x1b[0m\x1b[2J";
  if (!wasWhole && !shortView) {
    // The scroll region of 25 lines, which a smaller terminal could not take; it moves the
    // cursor home.
    out += "\x1b[1;25r";
    termX = termY = 1;
  }
  termAttr = -1;
  ForgetAll();
  if (shortView) return;  // drawn whole when the picture is shown next
  for (int y = 1; y <= kScreenLines; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      const Cell cell = ScreenCell(x, y);
      const auto ch = static_cast<char>(cell.ch);
      MirrorText(x, y, std::string_view(&ch, 1), cell.attr);
    }
  }
}

void HandleEvents() {
  if (resumed) {
    resumed = 0;
    resized = 0;
    if (inputIsTty) RawMode();
    out.clear();  // what was not yet written is part of the picture drawn anew below
    out += kEnterSequence;
    ForgetSavedCursor();
    termX = termY = 1;
    termAttr = kNormalAttr;
    Redraw();
  } else if (resized) {
    resized = 0;
    Redraw();
  }
}

// The cell must still be made blank.
bool NeedsBlank(int x, int y) {
  const StaleCell& c = StaleAt(x, y);
  return c.stale && !Shows(ShownAt(x, y), ' ', c.attr);
}

// The cell is all right blank in that background: stale, or a blank the model wrote.
bool BlankWanted(int x, int y, uint8_t bg) {
  const StaleCell& c = StaleAt(x, y);
  if (c.stale) return Background(c.attr) == bg;
  const HeldCell& h = ShownAt(x, y);
  return h.ch == ' ' && h.held != Held::kUnknown && Background(h.attr) == bg;
}

// Makes the cleared cells of a line blank: the end of the line with one erase where everything
// from there on may be blank, the cells before it each with a blank.
void ResolveLine(int y) {
  int last = 0;
  for (int x = kScreenColumns; x >= 1 && last == 0; --x) {
    if (NeedsBlank(x, y)) last = x;
  }
  if (last == 0) {
    for (int x = 1; x <= kScreenColumns; ++x) StaleAt(x, y).stale = false;
    return;
  }
  const uint8_t attr = StaleAt(last, y).attr;
  int eraseFrom = kScreenColumns + 1;
  while (eraseFrom > 1 && BlankWanted(eraseFrom - 1, y, Background(attr))) --eraseFrom;
  for (int x = 1; x < eraseFrom && x <= last; ++x) {
    if (!NeedsBlank(x, y)) continue;
    const uint8_t blank = StaleAt(x, y).attr;
    UseAttr(blank);
    if (termX != x || termY != y) MoveTo(x, y);
    AppendGlyph(' ');
    ShownAt(x, y) = HeldCell{' ', blank, Held::kWritten};
    termX = x < kScreenColumns ? x + 1 : 0;
  }
  if (eraseFrom <= last) {
    int from = eraseFrom;
    while (!NeedsBlank(from, y)) ++from;  // the cells before the first that needs it are fine
    UseAttr(attr);
    MoveTo(from, y);
    out += "\x1b[K";
    for (int x = from; x <= kScreenColumns; ++x) {
      // What the model wrote there is a blank of this background; it is held as erased now.
      ShownAt(x, y) = HeldCell{' ', StaleAt(x, y).stale ? StaleAt(x, y).attr : ShownAt(x, y).attr,
                               Held::kErased};
    }
  }
  for (int x = 1; x <= kScreenColumns; ++x) StaleAt(x, y).stale = false;
}

// Before the terminal shows the picture: every cleared cell blank. A screen that is cleared
// and hardly written again goes with one erase of the whole screen.
void ResolveStale() {
  bool any = false;
  bool wholeScreen = true;
  const uint8_t bg = Background(StaleAt(1, 1).attr);
  for (int y = 1; y <= kScreenLines; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      any = any || NeedsBlank(x, y);
      wholeScreen = wholeScreen && StaleAt(x, y).stale && Background(StaleAt(x, y).attr) == bg;
    }
  }
  if (!any) {
    for (auto& line : stale) line.fill(StaleCell{});
    return;
  }
  if (wholeScreen) {
    const uint8_t attr = StaleAt(1, 1).attr;
    UseAttr(attr);
    out += "\x1b[2J";
    EraseAll(attr);
    return;
  }
  for (int y = 1; y <= kScreenLines; ++y) ResolveLine(y);
}

// One row of the short view from a window line: the cells that it does not show yet, and the
// blank end of the line with one erase where the row still shows something else there.
void DrawRow(int row, int line) {
  int tail = kScreenColumns + 1;  // the first column of the blank end of the line
  const uint8_t bg = Background(ScreenCell(kScreenColumns, line).attr);
  while (tail > 1 && ScreenCell(tail - 1, line).ch == ' ' &&
         Background(ScreenCell(tail - 1, line).attr) == bg) {
    --tail;
  }
  for (int x = 1; x < tail; ++x) {
    const Cell cell = ScreenCell(x, line);
    if (!Shows(ShownAt(x, row), cell.ch, cell.attr)) PutCell(x, row, cell.ch, cell.attr);
  }
  int from = tail;
  while (from <= kScreenColumns && Shows(ShownAt(from, row), ' ', ScreenCell(from, line).attr)) {
    ++from;
  }
  if (from > kScreenColumns) return;
  const uint8_t attr = ScreenCell(from, line).attr;
  UseAttr(attr);
  MoveTo(from, row);
  out += "\x1b[K";
  for (int x = from; x <= kScreenColumns; ++x) ShownAt(x, row) = HeldCell{' ', attr, Held::kErased};
}

// The short view is worked out afresh whenever the picture is shown: which line it leaves out
// changes with the window, and the rows below that line then show other lines than before.
void DrawShortView() {
  const int leftOut = LineLeftOut(screen);
  for (int row = 1; row <= kShortViewLines; ++row) DrawRow(row, row < leftOut ? row : row + 1);
  MoveTo(screen.x, RowOf(screen.y, leftOut));
}

// What the terminal must show before the program waits or gives it back: the picture, or the
// warning that stands instead of it.
void ShowPicture() {
  if (tooSmall) return;
  if (shortView) {
    DrawShortView();
    return;
  }
  ResolveStale();
  MoveTo(screen.x, screen.y);
}

// The program is about to wait for a key and none is waiting: what others hold back for this
// moment goes first, then the screen.
void BeforeWait() {
  if (beforeWaitHook != nullptr) beforeWaitHook();
  FlushTerminal();
}

}  // namespace

void MirrorText(int column, int line, std::string_view chars, uint8_t attr) {
  if (tooSmall || shortView) return;
  auto& shownLine = shown[static_cast<std::size_t>(line)];
  auto& staleLine = stale[static_cast<std::size_t>(line)];
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto x = static_cast<std::size_t>(column) + i;
    const auto ch = static_cast<uint8_t>(chars[i]);
    staleLine[x].stale = false;
    // Most characters stand there already: the next player's screen repeats the last one's.
    if (Shows(shownLine[x], ch, attr)) continue;
    PutCell(static_cast<int>(x), line, ch, attr);
  }
}

// Cleared cells are marked; the terminal is made blank there at the next wait (ResolveStale).
void MirrorClear(uint8_t attr) {
  if (tooSmall || shortView) return;
  // One line is marked cell by cell and copied to the others whole, which is much quicker.
  stale[1].fill(StaleCell{true, attr});
  for (std::size_t y = 2; y <= kScreenLines; ++y) stale[y] = stale[1];
}

void MirrorClearToEndOfLine(int column, int line, uint8_t attr) {
  if (tooSmall || shortView) return;
  auto& cells = stale[static_cast<std::size_t>(line)];
  std::fill(cells.begin() + column, cells.end(), StaleCell{true, attr});
}

void MirrorScroll(uint8_t attr) {
  if (tooSmall || shortView) return;
  // A line feed on the bottom line of the scroll region scrolls lines 1 to 25 only.
  if (termY != kScreenLines) MoveTo(1, kScreenLines);
  UseAttr(attr);
  out += '\n';
  if (termX != 1) termX = 0;  // the terminal may or may not add a carriage return
  for (std::size_t y = 1; y < kScreenLines; ++y) {
    shown[y] = shown[y + 1];
    stale[y] = stale[y + 1];
  }
  shown[kScreenLines].fill(HeldCell{' ', attr, Held::kErased});
  stale[kScreenLines].fill(StaleCell{});
}

void MirrorBell() {
  out += '\a';
}

void FlushTerminal() {
  ShowPicture();
  if (testMode) return;
  WriteAll(out.data(), out.size());
  out.clear();
}

void SetBeforeWaitHook(void (*hook)()) {
  beforeWaitHook = hook;
}

void StartTerminal() {
  testMode = false;
  out.clear();
  out.reserve(1 << 16);  // a whole turn from a key script without growing
  inLen = inPos = 0;
  inEnded = false;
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
  ForgetSavedCursor();
  termX = termY = 1;
  termAttr = kNormalAttr;
  EraseAll(kNormalAttr);
  CheckSize();
}

void StopTerminal() {
  if (testMode || !started) return;
  // The last picture and the way out of the program's screen go in one write.
  ShowPicture();
  out += kLeaveSequence;
  WriteAll(out.data(), out.size());
  out.clear();
  if (rawActive) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    rawActive = 0;
  }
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
  shortView = false;
  EraseAll(kNormalAttr);
  ForgetSavedCursor();
}

void SetTestTerminalLines(int lines) {
  tooSmall = lines < kShortViewLines;
  shortView = lines == kShortViewLines;
  termX = termY = 0;
  termAttr = -1;
  ForgetAll();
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
    // The test terminal waits when its keys are used up; a hook may add keys then.
    if (testPos >= testKeys.size() && timeoutMs < 0) BeforeWait();
    if (testPos >= testKeys.size()) return kNoByte;
    return static_cast<unsigned char>(testKeys[testPos++]);
  }
  while (inPos >= inLen) {
    if (inEnded) return kNoByte;
    HandleEvents();  // a resize or resume that interrupted an earlier wait
    pollfd pfd[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    const nfds_t watched = wakeRead >= 0 ? 2 : 1;
    int ready = poll(pfd, 1, 0);
    if (ready == 0 && timeoutMs != 0) {
      // Keys that are already there are taken first: the screen is written only when the
      // program would otherwise wait, so typing ahead and key scripts cost a few writes.
      if (timeoutMs < 0) BeforeWait();
      ready = poll(pfd, watched, timeoutMs);
      if (ready > 0 && (pfd[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        DrainWake();  // only a resize or resume: drawn at the top of the loop
        continue;
      }
    }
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
    if (tooSmall && inputIsTty) {
      HandleEvents();  // a resize that came with the keys
      if (tooSmall) {
        // Typed while the warning stands: nothing is answered blind.
        inLen = 0;
        MirrorBell();
        FlushTerminal();
      }
    }
  }
  return static_cast<unsigned char>(inBuf[inPos++]);
}
