#pragma once
// What the terminal shows once the bytes sent and buffered so far reach it: every cell, where
// its cursor stands and which colours it writes in, with the bytes that are still to go. The
// planner (cursor_moves.cpp) appends the shortest sequences that move the cursor and change the
// colours, and keeps the picture up to date with what they do. Nothing here writes anywhere.

#include <array>
#include <cstdint>
#include <string>

#include "console/window.h"
#include "state/cp437.h"

// A cell that an erase cleared is told apart from one with a blank written into it: the
// terminal keeps its own foreground for it.
enum class Held : uint8_t { kUnknown, kWritten, kErased };

struct HeldCell {
  uint8_t ch = ' ';
  uint8_t attr = kNormalAttr;
  Held held = Held::kUnknown;
};

struct Picture {
  std::array<std::array<HeldCell, kScreenColumns + 1>, kScreenLines + 1> cells{};  // [line][col]
  int x = 0;  // where the terminal's cursor is; 0 = not known
  int y = 0;
  int attr = -1;    // the terminal's current colours; -1 = not known
  std::string out;  // the bytes not yet written

  HeldCell& At(int column, int line) {
    return cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
  }
};

inline uint8_t Background(uint8_t attr) {
  return static_cast<uint8_t>((attr >> 4) & 7);
}

// The cell shows ch in attr already. A foreground shows nowhere on a blank, so an erased cell
// shows a blank already when its background is the one wanted.
inline bool Shows(const HeldCell& cell, uint8_t ch, uint8_t attr) {
  if (cell.held == Held::kWritten) return cell.ch == ch && cell.attr == attr;
  return cell.held == Held::kErased && ch == ' ' && Background(cell.attr) == Background(attr);
}

inline void AppendGlyph(Picture& picture, uint8_t ch) {
  cp437::AppendUtf8(picture.out, ch);
}

// Moves the terminal's cursor there in the shortest way from where it is: a full position, or
// relative moves (line feeds after a carriage return, backspaces, counted moves, the cells in
// between written again).
void MoveTo(Picture& picture, int column, int line);

// Sends the colours that differ from the terminal's.
void SendAttr(Picture& picture, uint8_t attr);

// Sets the terminal's colours; most cells are written in the colours it has already.
inline void UseAttr(Picture& picture, uint8_t attr) {
  if (picture.attr != attr) SendAttr(picture, attr);
}
