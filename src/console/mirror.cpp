#include "console/mirror.h"

#include <algorithm>
#include <string>

#include "console/short_view.h"

namespace {

// Sequences that enter the program's screen: the alternate screen, a scroll region of lines 1
// to 25, autowrap off, the normal colours, the screen erased, the cursor home.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[1;25r\x1b[?7l\x1b[0;37;40m\x1b[2J\x1b[H";

}  // namespace

void Mirror::EraseAll(uint8_t attr) {
  for (auto& line : picture_.cells) line.fill(HeldCell{' ', attr, Held::kErased});
  for (auto& line : stale_) line.fill(StaleCell{});
}

void Mirror::ForgetAll() {
  for (auto& line : picture_.cells) line.fill(HeldCell{});
  for (auto& line : stale_) line.fill(StaleCell{});
  saved_ = SavedCursor{};
  lastPut_ = LastPut{};
}

void Mirror::StartBlank() {
  picture_.out.clear();
  picture_.out.reserve(1 << 16);  // a whole turn from a key script without growing
  saved_ = SavedCursor{};
  lastPut_ = LastPut{};
  picture_.x = picture_.y = 1;
  picture_.attr = kNormalAttr;
  EraseAll(kNormalAttr);
}

void Mirror::Enter() {
  StartBlank();
  picture_.out += kEnterSequence;
}

void Mirror::Forget(View view) {
  view_ = view;
  picture_.x = picture_.y = 0;
  picture_.attr = -1;
  ForgetAll();
}

void Mirror::Warn(int columns, int lines) {
  view_ = View::kWarning;
  std::string& out = picture_.out;
  out += "\x1b[0m\x1b[2J\x1b[H";
  out += "Das Terminal ist zu klein: ";
  out += std::to_string(columns);
  out += " x ";
  out += std::to_string(lines);
  out += " Zeichen.\r\ntorvel braucht mindestens 80 x 24 Zeichen.\r\n";
  out +=
      "Bitte das Fenster vergr\xc3\xb6\xc3\x9f"
      "ern; das Bild erscheint dann sofort.";
  picture_.x = picture_.y = 0;
  picture_.attr = -1;
}

// Every cell is written, as the erase before it leaves the terminal's own default colours.
void Mirror::Redraw(const Screen& window, bool wasWhole) {
  picture_.out += "\x1b[0m\x1b[2J";
  if (!wasWhole && view_ == View::kWhole) {
    // The scroll region of 25 lines, which a smaller terminal could not take; it moves the
    // cursor home.
    picture_.out += "\x1b[1;25r";
    picture_.x = picture_.y = 1;
  }
  picture_.attr = -1;
  ForgetAll();
  if (view_ != View::kWhole) return;  // the short view is drawn whole when it is shown next
  for (int y = 1; y <= kScreenLines; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      const Cell& cell = window.cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const auto ch = static_cast<char>(cell.ch);
      Text(x, y, std::string_view(&ch, 1), cell.attr);
    }
  }
}

// Sends one cell that the terminal does not show yet.
void Mirror::PutCell(int column, int line, uint8_t ch, uint8_t attr) {
  // A cell typed again after an erase (a digit after Backspace in an editor) is where the
  // terminal's saved cursor stands, with the saved colours: restoring both takes two bytes,
  // where a colour change alone takes eight.
  const bool saved = saved_.valid && saved_.x == column && saved_.y == line && saved_.attr == attr;
  if (saved && picture_.attr != attr) {
    picture_.out +=
        "\x1b"
        "8";
    picture_.x = column;
    picture_.y = line;
    picture_.attr = attr;
  }
  // The colours first: the way to the cell may then write cells again in them.
  UseAttr(picture_, attr);
  if (picture_.x != column || picture_.y != line) MoveTo(picture_, column, line);
  const bool typedAgain = lastPut_.x == column && lastPut_.y == line && lastPut_.ch == ' ' &&
                          lastPut_.attr != attr && ch != ' ';
  if (typedAgain && !saved) {
    picture_.out +=
        "\x1b"
        "7";
    saved_ = SavedCursor{true, column, line, attr};
  }
  AppendGlyph(picture_, ch);
  picture_.At(column, line) = HeldCell{ch, attr, Held::kWritten};
  lastPut_ = LastPut{column, line, ch, attr};
  // Past column 80 a wider window has the cursor in column 81, an 80-column one in column 80.
  picture_.x = column < kScreenColumns ? column + 1 : 0;
}

void Mirror::Text(int column, int line, std::string_view chars, uint8_t attr) {
  if (view_ != View::kWhole) return;
  auto& shownLine = picture_.cells[static_cast<std::size_t>(line)];
  auto& staleLine = stale_[static_cast<std::size_t>(line)];
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto x = static_cast<std::size_t>(column) + i;
    const auto ch = static_cast<uint8_t>(chars[i]);
    staleLine[x].stale = false;
    // Most characters stand there already: the next player's screen repeats the last one's.
    if (Shows(shownLine[x], ch, attr)) continue;
    PutCell(static_cast<int>(x), line, ch, attr);
  }
}

// Cleared cells are marked; the terminal is made blank there when it is next shown.
void Mirror::Clear(uint8_t attr) {
  if (view_ != View::kWhole) return;
  // One line is marked cell by cell and copied to the others whole, which is much quicker.
  stale_[1].fill(StaleCell{true, attr});
  for (std::size_t y = 2; y <= kScreenLines; ++y) stale_[y] = stale_[1];
}

void Mirror::ClearToEndOfLine(int column, int line, uint8_t attr) {
  if (view_ != View::kWhole) return;
  auto& cells = stale_[static_cast<std::size_t>(line)];
  std::fill(cells.begin() + column, cells.end(), StaleCell{true, attr});
}

void Mirror::Scroll(uint8_t attr) {
  if (view_ != View::kWhole) return;
  // A line feed on the bottom line of the scroll region scrolls lines 1 to 25 only.
  if (picture_.y != kScreenLines) MoveTo(picture_, 1, kScreenLines);
  UseAttr(picture_, attr);
  picture_.out += '\n';
  if (picture_.x != 1) picture_.x = 0;  // the terminal may or may not add a carriage return
  for (std::size_t y = 1; y < kScreenLines; ++y) {
    picture_.cells[y] = picture_.cells[y + 1];
    stale_[y] = stale_[y + 1];
  }
  picture_.cells[kScreenLines].fill(HeldCell{' ', attr, Held::kErased});
  stale_[kScreenLines].fill(StaleCell{});
}

void Mirror::Bell() {
  picture_.out += '\a';
}

// The cell must still be made blank.
bool Mirror::NeedsBlank(int x, int y) {
  const StaleCell& c = StaleAt(x, y);
  return c.stale && !Shows(picture_.At(x, y), ' ', c.attr);
}

// The cell is all right blank in that background: stale, or a blank the model wrote.
bool Mirror::BlankWanted(int x, int y, uint8_t bg) {
  const StaleCell& c = StaleAt(x, y);
  if (c.stale) return Background(c.attr) == bg;
  const HeldCell& h = picture_.At(x, y);
  return h.ch == ' ' && h.held != Held::kUnknown && Background(h.attr) == bg;
}

// Makes the cleared cells of a line blank: the end of the line with one erase where everything
// from there on may be blank, the cells before it each with a blank.
void Mirror::ResolveLine(int y) {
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
    UseAttr(picture_, blank);
    if (picture_.x != x || picture_.y != y) MoveTo(picture_, x, y);
    AppendGlyph(picture_, ' ');
    picture_.At(x, y) = HeldCell{' ', blank, Held::kWritten};
    picture_.x = x < kScreenColumns ? x + 1 : 0;
  }
  if (eraseFrom <= last) {
    int from = eraseFrom;
    while (!NeedsBlank(from, y)) ++from;  // the cells before the first that needs it are fine
    UseAttr(picture_, attr);
    MoveTo(picture_, from, y);
    picture_.out += "\x1b[K";
    for (int x = from; x <= kScreenColumns; ++x) {
      // What the model wrote there is a blank of this background; it is held as erased now.
      HeldCell& held = picture_.At(x, y);
      held = HeldCell{' ', StaleAt(x, y).stale ? StaleAt(x, y).attr : held.attr, Held::kErased};
    }
  }
  for (int x = 1; x <= kScreenColumns; ++x) StaleAt(x, y).stale = false;
}

// Every cleared cell blank. A screen that is cleared and hardly written again goes with one
// erase of the whole screen.
void Mirror::ResolveStale() {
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
    for (auto& line : stale_) line.fill(StaleCell{});
    return;
  }
  if (wholeScreen) {
    const uint8_t attr = StaleAt(1, 1).attr;
    UseAttr(picture_, attr);
    picture_.out += "\x1b[2J";
    EraseAll(attr);
    return;
  }
  for (int y = 1; y <= kScreenLines; ++y) ResolveLine(y);
}

// One row of the short view from a window line: the cells that it does not show yet, and the
// blank end of the line with one erase where the row still shows something else there.
void Mirror::DrawRow(const Screen& window, int row, int line) {
  const auto& cells = window.cells[static_cast<std::size_t>(line)];
  const auto cell = [&cells](int x) { return cells[static_cast<std::size_t>(x)]; };
  int tail = kScreenColumns + 1;  // the first column of the blank end of the line
  const uint8_t bg = Background(cell(kScreenColumns).attr);
  while (tail > 1 && cell(tail - 1).ch == ' ' && Background(cell(tail - 1).attr) == bg) --tail;
  for (int x = 1; x < tail; ++x) {
    if (!Shows(picture_.At(x, row), cell(x).ch, cell(x).attr)) {
      PutCell(x, row, cell(x).ch, cell(x).attr);
    }
  }
  int from = tail;
  while (from <= kScreenColumns && Shows(picture_.At(from, row), ' ', cell(from).attr)) ++from;
  if (from > kScreenColumns) return;
  const uint8_t attr = cell(from).attr;
  UseAttr(picture_, attr);
  MoveTo(picture_, from, row);
  picture_.out += "\x1b[K";
  for (int x = from; x <= kScreenColumns; ++x) {
    picture_.At(x, row) = HeldCell{' ', attr, Held::kErased};
  }
}

// Worked out afresh whenever the terminal is shown: which line the view leaves out changes with
// the window, and the rows below that line then show other lines than before.
void Mirror::DrawShortView(const Screen& window) {
  const int leftOut = LineLeftOut(window);
  for (int row = 1; row <= kShortViewLines; ++row) {
    DrawRow(window, row, row < leftOut ? row : row + 1);
  }
  MoveTo(picture_, window.x, RowOf(window.y, leftOut));
}

void Mirror::Show(const Screen& window) {
  if (view_ == View::kWarning) return;
  if (view_ == View::kShort) {
    DrawShortView(window);
    return;
  }
  ResolveStale();
  MoveTo(picture_, window.x, window.y);
}
