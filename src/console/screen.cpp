#include "console/screen.h"

#include <algorithm>
#include <string>

Screen screen;
Mirror terminalMirror;

namespace {

std::string lineText;  // buffer behind ScreenLine

Cell& At(int column, int line) {
  return screen.cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
}

// Blanks the cells from column `from` to the end of the line.
void BlankFrom(int from, int line) {
  auto& cells = screen.cells[static_cast<std::size_t>(line)];
  std::fill(cells.begin() + from, cells.end(), Cell{' ', screen.attr});
}

void BlankLine(int line) {
  BlankFrom(1, line);
}

void ScrollUp() {
  for (std::size_t y = 1; y < kScreenLines; ++y) screen.cells[y] = screen.cells[y + 1];
  BlankLine(kScreenLines);
  terminalMirror.Scroll(screen.attr);
}

void LineFeed() {
  if (screen.y < kScreenLines) {
    ++screen.y;
  } else {
    ScrollUp();
  }
}

bool IsControl(char c) {
  const auto b = static_cast<uint8_t>(c);
  return b <= 13 && (b == 7 || b == 8 || b == 10 || b == 13);
}

// The characters from the start of bytes up to the first control byte, at most up to column 80:
// into the model from the cursor on and to the mirror as one run, as most of what the dialogues
// write is whole texts. Gives the number of characters taken.
std::size_t PutText(std::string_view bytes) {
  const int x = screen.x;
  const std::size_t limit =
      std::min(bytes.size(), static_cast<std::size_t>(kScreenColumns + 1 - x));
  Cell* cell = &At(x, screen.y);
  std::size_t n = 0;
  while (n < limit && !IsControl(bytes[n])) {
    cell[n] = Cell{static_cast<uint8_t>(bytes[n]), screen.attr};
    ++n;
  }
  terminalMirror.Text(x, screen.y, bytes.substr(0, n), screen.attr);
  screen.x = x + static_cast<int>(n);
  if (screen.x > kScreenColumns) {
    screen.x = 1;
    LineFeed();
  }
  return n;
}

}  // namespace

void ResetScreen() {
  screen = Screen{};
  for (int y = 1; y <= kScreenLines; ++y) BlankLine(y);
}

void WriteBytes(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (!IsControl(bytes[i])) {
      i += PutText(bytes.substr(i));
      continue;
    }
    switch (bytes[i]) {
      case 7:
        ++screen.bells;
        terminalMirror.Bell();
        break;
      case 8:
        if (screen.x > 1) --screen.x;
        break;
      case 10:
        LineFeed();
        break;
      default:  // 13
        screen.x = 1;
    }
    ++i;
  }
}

void ScreenClear() {
  // One line is blanked cell by cell and copied to the others whole, which is much quicker.
  BlankLine(1);
  for (std::size_t y = 2; y <= kScreenLines; ++y) screen.cells[y] = screen.cells[1];
  screen.x = 1;
  screen.y = 1;
  terminalMirror.Clear(screen.attr);
}

void ScreenClearToEndOfLine() {
  BlankFrom(screen.x, screen.y);
  terminalMirror.ClearToEndOfLine(screen.x, screen.y, screen.attr);
}

void ScreenGotoXY(int column, int line) {
  if (column < 1 || column > kScreenColumns || line < 1 || line > kScreenLines) return;
  screen.x = column;
  screen.y = line;
}

void ScreenSetAttr(uint8_t attr) {
  screen.attr = attr;
}

std::string_view ScreenLine(int line) {
  lineText.clear();
  if (line < 1 || line > kScreenLines) return lineText;
  for (int x = 1; x <= kScreenColumns; ++x) {
    lineText.push_back(static_cast<char>(At(x, line).ch));
  }
  return lineText;
}

Cell ScreenCell(int column, int line) {
  if (column < 1 || column > kScreenColumns || line < 1 || line > kScreenLines) return Cell{};
  return At(column, line);
}
