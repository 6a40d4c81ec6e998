#pragma once
// The 80x25 text window. The model holds every cell and the cursor; every change is mirrored to
// the terminal as ANSI sequences (see terminal.h). Tests and WhereX/WhereY read the model.

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenLines = 25;

inline constexpr uint8_t kNormalAttr = 0x07;  // light grey on black
inline constexpr uint8_t kInputAttr = 0x70;   // black on light grey

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kNormalAttr;
};

struct Screen {
  std::array<std::array<Cell, kScreenColumns + 1>, kScreenLines + 1> cells{};  // [line][column]
  int x = 1;  // cursor column 1..80
  int y = 1;  // cursor line 1..25
  uint8_t attr = kNormalAttr;
  int bells = 0;  // bells sounded since the start (tests count them)
};

extern Screen screen;

// Resets the model to program start: blank cells, cursor home, normal colours, no bells.
void ResetScreen();

// Writes code page 437 bytes at the cursor: 7 sounds the bell, 8 moves one column left without
// erasing, 13 goes to column 1, 10 goes one line down (scrolling at line 25); every other byte
// is a character. A character in column 80 moves the cursor to column 1 of the next line.
void WriteBytes(std::string_view bytes);

void ScreenClear();
void ScreenClearToEndOfLine();
void ScreenGotoXY(int column, int line);
void ScreenSetAttr(uint8_t attr);

// The text of one screen line (80 code page 437 bytes) and one cell, for tests.
std::string_view ScreenLine(int line);
Cell ScreenCell(int column, int line);
