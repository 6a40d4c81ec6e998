#pragma once
// The mirror of the window on the terminal. It is told every change of the window model and
// knows what every cell of the terminal holds, so it sends only what changes, each change in
// its shortest form (picture.h). Cells that the model clears are made blank only when the
// terminal is next shown, so that text written there again in the meantime costs nothing. Its
// bytes are collected, never written: the terminal (terminal.h) writes them when the program
// is about to wait for a key, and a test reads them.
//
// A terminal of 24 lines shows the short view (short_view.h), worked out afresh each time the
// terminal is shown; a smaller one a warning, and nothing of the window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/picture.h"
#include "console/window.h"

enum class View : uint8_t { kWhole, kShort, kWarning };

class Mirror {
 public:
  // The window model's changes. Characters come a run at a time: chars stand in one line from
  // column on, all in attr, the last of them at most in column 80.
  void Text(int column, int line, std::string_view chars, uint8_t attr);
  void Clear(uint8_t attr);
  void ClearToEndOfLine(int column, int line, uint8_t attr);
  void Scroll(uint8_t attr);
  void Bell();

  // The bytes that make the terminal show the window, before it is looked at.
  void Show(const Screen& window);

  // The program's screen entered anew (alternate screen, scroll region, autowrap off): the
  // terminal is blank in the normal colours with the cursor home, and nothing is saved. The
  // bytes before it are dropped; the view stays as it was.
  void Enter();
  // The view that fits the terminal's size, nothing sent.
  void SetView(View view) { view_ = view; }
  // The warning in place of the window, for a terminal of that size.
  void Warn(int columns, int lines);
  // After a change of size or a resume: the window drawn anew in the current view, every cell
  // of it. wasWhole: the terminal showed the whole window before (its scroll region stands).
  void Redraw(const Screen& window, bool wasWhole);
  // Nothing is known of what the terminal shows; no byte is pending.
  void Forget(View view);
  // Blank as after Enter, without its bytes (a terminal that tests read).
  void StartBlank();

  View view() const { return view_; }
  std::string& Output() { return picture_.out; }

 private:
  // A cell that the model cleared while the terminal may still show what stood there.
  struct StaleCell {
    bool stale = false;
    uint8_t attr = kNormalAttr;  // the colours of the blank the model wants
  };
  // The cursor and colours that the terminal holds saved (ESC 7).
  struct SavedCursor {
    bool valid = false;
    int x = 0;
    int y = 0;
    uint8_t attr = 0;
  };
  // The last cell written.
  struct LastPut {
    int x = 0;
    int y = 0;
    uint8_t ch = 0;
    uint8_t attr = 0;
  };

  StaleCell& StaleAt(int x, int y) {
    return stale_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
  void EraseAll(uint8_t attr);
  void ForgetAll();
  void PutCell(int column, int line, uint8_t ch, uint8_t attr);
  bool NeedsBlank(int x, int y);
  bool BlankWanted(int x, int y, uint8_t bg);
  void ResolveLine(int y);
  void ResolveStale();
  void DrawRow(const Screen& window, int row, int line);
  void DrawShortView(const Screen& window);

  Picture picture_;
  std::array<std::array<StaleCell, kScreenColumns + 1>, kScreenLines + 1> stale_{};
  SavedCursor saved_;
  LastPut lastPut_;
  View view_ = View::kWhole;
};
