#pragma once
// The 80x25 text window as plain data: every cell with its character and colours, the cursor
// and the current colours. The window model (screen.h) keeps it; the mirror (mirror.h) reads it
// when it draws the terminal anew.

#include <array>
#include <cstdint>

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
