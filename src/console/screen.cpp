#include "console/screen.h"

#include <string>

#include "console/terminal.h"

Screen screen;

namespace {

std::string lineText;  // buffer behind ScreenLine

Cell& At(int column, int line) {
  return screen.cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
}

void BlankLine(int line) {
  for (int x = 1; x <= kScreenColumns; ++x) {
    At(x, line) = Cell{' ', screen.attr};
  }
}

void ScrollUp() {
  for (std::size_t y = 1; y < kScreenLines; ++y) screen.cells[y] = screen.cells[y + 1];
  BlankLine(kScreenLines);
  MirrorScroll(screen.attr);
}

void LineFeed() {
  if (screen.y < kScreenLines) {
    ++screen.y;
  } else {
    ScrollUp();
  }
}

bool IsControl(uint8_t b) {
  return b == 7 || b == 8 || b == 10 || b == 13;
}

// Characters from the cursor on, none of them a control byte, at most up to column 80: into
// the model and to the mirror as one run, as most of what the dialogues write is whole texts.
void PutText(std::string_view chars) {
  const int x = screen.x;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    At(x + static_cast<int>(i), screen.y) = Cell{static_cast<uint8_t>(chars[i]), screen.attr};
  }
  MirrorText(x, screen.y, chars, screen.attr);
  screen.x = x + static_cast<int>(chars.size());
  if (screen.x > kScreenColumns) {
    screen.x = 1;
    LineFeed();
  }
}

}  // namespace

void ResetScreen() {
  screen = Screen{};
  for (int y = 1; y <= kScreenLines; ++y) BlankLine(y);
}

void WriteBytes(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (!IsControl(b)) {
      const auto room = static_cast<std::size_t>(kScreenColumns + 1 - screen.x);
      std::size_t n = 1;
      while (n < room && i + n < bytes.size() && !IsControl(static_cast<uint8_t>(bytes[i + n]))) {
        ++n;
      }
      PutText(bytes.substr(i, n));
      i += n;
      continue;
    }
    switch (b) {
      case 7:
        ++screen.bells;
        MirrorBell();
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
  for (int y = 1; y <= kScreenLines; ++y) BlankLine(y);
  screen.x = 1;
  screen.y = 1;
  MirrorClear(screen.attr);
}

void ScreenClearToEndOfLine() {
  for (int x = screen.x; x <= kScreenColumns; ++x) {
    At(x, screen.y) = Cell{' ', screen.attr};
  }
  MirrorClearToEndOfLine(screen.x, screen.y, screen.attr);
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
