/*
 * Scans from the top for the first blank line without the cursor.
 */
#include "console/short_view.h"

#include "state/cp437.h"

namespace {

bool IsBlankLine(const Screen& window, int line) {
  const auto& cells = window.cells[static_cast<std::size_t>(line)];
  for (int x = 1; x <= kScreenColumns; ++x) {
    const Cell& cell = cells[static_cast<std::size_t>(x)];
    // The mask keeps only the background bits, so attribute 0x07 passes and 0x17 does not.
    if (cp437::kUnicode[cell.ch] != U' ' || (cell.attr & 0x70) != 0) return false;
  }
  return true;
}

}  // namespace

int LineLeftOut(const Screen& window) {
  for (int y = 1; y <= kScreenLines; ++y) {
    if (y != window.y && IsBlankLine(window, y)) return y;
  }
  return window.y == 1 ? 2 : 1;
}
