#pragma once
// A terminal of 80x24, the most common size a terminal opens with, shows 24 of the window's 25
// lines: it leaves out the topmost line that is blank at that moment (every cell a blank on the
// normal black background; the order screen's first line always is), and line 1 when none is,
// so that text that has scrolled loses its oldest line. The cursor's own line is never left
// out: what is typed there must be seen.

#include "console/window.h"

inline constexpr int kShortViewLines = kScreenLines - 1;

// The window line that the short view leaves out.
int LineLeftOut(const Screen& window);

// The terminal row (1..24) of a window line other than the one left out.
inline int RowOf(int line, int leftOut) {
  return line < leftOut ? line : line - 1;
}
