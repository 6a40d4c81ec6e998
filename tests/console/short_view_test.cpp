// A terminal of 24 lines: the window less its topmost blank line (or line 1), the cursor's line
// always shown.

#include "console/short_view.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/test_terminal.h"
#include "state/cp437.h"
#include "support/console_fixture.h"
#include "support/terminal_replay.h"

namespace {

TEST(ShortView, TheTopmostBlankLineIsLeftOut) {
  struct Case {
    const char* what;
    // Run on a freshly started console; the lambdas capture nothing, which is what lets them
    // convert to this plain function pointer.
    void (*prepare)();
    int leftOut;
  };
  const Case cases[] = {
      {"a blank window, the cursor on line 1", [] {}, 2},
      {"line 1 blank, as on the order screen", [] { GotoXY(1, 2), Write("x"), GotoXY(5, 9); }, 1},
      {"text on line 1: the next blank line", [] { Write("a\r\nb\r\n\r\nc"), GotoXY(1, 20); }, 3},
      {"the cursor's line is never left out", [] { Write("a\r\nb\r\n"); }, 4},
      {"a blank in the input colours shows", [] { SetInputColours(), Write(" "), GotoXY(1, 9); },
       2},
      {"a control byte's glyph shows", [] { Write("\x01"), GotoXY(1, 9); }, 2},
      {"no blank line: line 1, the oldest after a scroll",
       [] {
         // The comma keeps the move and the write together as one loop body. One character per
         // line never reaches the last column, so nothing scrolls.
         for (int y = 1; y <= 25; ++y) GotoXY(1, y), Write("z");
         GotoXY(3, 25);
       },
       1},
      {"no blank line and the cursor on line 1: line 2",
       [] {
         for (int y = 1; y <= 25; ++y) GotoXY(1, y), Write("z");
         GotoXY(3, 1);
       },
       2},
  };
  for (const Case& c : cases) {
    StartTestConsole();
    c.prepare();
    EXPECT_EQ(LineLeftOut(screen), c.leftOut) << c.what;
  }
}

// The played-back terminal shows, row by row, the window's lines but the one left out, and the
// cursor in its row; its 25th line is never touched.
void ExpectShortPicture(const TerminalReplay& term, const std::string& where) {
  // Computed again from the model, so nothing may be written and the cursor may not move between
  // the flush and this check.
  const int leftOut = LineLeftOut(screen);
  for (int row = 1; row <= kShortViewLines; ++row) {
    const int y = row < leftOut ? row : row + 1;
    for (int x = 1; x <= kScreenColumns; ++x) {
      const Cell model = ScreenCell(x, y);
      const ReplayCell& shown = term.At(x, row);
      const std::string at = where + " at " + std::to_string(x) + "," + std::to_string(row);
      ASSERT_EQ(shown.ch, cp437::kUnicode[model.ch]) << at;
      if (model.ch == ' ') {
        // Only the background bits count, because the foreground of a blank is invisible and may
        // differ.
        ASSERT_EQ((shown.attr >> 4) & 7, (model.attr >> 4) & 7) << at;
      } else {
        ASSERT_EQ(shown.attr, model.attr) << at;
      }
    }
  }
  for (int x = 1; x <= kScreenColumns; ++x) ASSERT_EQ(term.At(x, 25).attr, -1) << where;
  ASSERT_EQ(term.x(), screen.x) << where;
  // The cursor's window line needs the same shift as the text to become a terminal row.
  ASSERT_EQ(term.y(), RowOf(screen.y, leftOut)) << where;
}

TEST(ShortView, RandomScreensPlayBackAsTheWindowLessOneLine) {
  const char kTextBytes[] = "   abc+-0123456789\x84\x94\x81\xe1\x01\r\n\b";
  for (unsigned seed = 1; seed <= 30; ++seed) {
    StartTestConsole();
    SetTestTerminalLines(24);
    TerminalReplay term(80);
    // A fixed seed repeats the same steps, so the seed and step in a failure message are enough to
    // reproduce it.
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 300; ++step) {
      switch (pick(9)) {
        case 0:
          GotoXY(1 + pick(kScreenColumns), 1 + pick(kScreenLines));
          break;
        case 1:
          if (pick(2) == 0) {
            SetInputColours();
          } else {
            SetNormalColours();
          }
          break;
        case 2:
          if (pick(6) == 0) ClearScreen();
          break;
        case 3:
          ClearToEndOfLine();
          break;
        default:
          // Writes 0 to 29 bytes; the size less one keeps the literal's terminating zero out of
          // the choice.
          for (int n = pick(30); n > 0; --n)
            Write(std::string(1, kTextBytes[pick(sizeof(kTextBytes) - 1)]));
      }
      // Flushing at about one step in four lets several changes pile up between pictures, and step
      // 299 makes sure the final state is compared.
      if (pick(4) == 0 || step == 299) {
        FlushTerminal();
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
        ASSERT_EQ(term.Play(TakeMirrorOutput()), "") << where;
        ExpectShortPicture(term, where);
      }
    }
  }
}

TEST(ShortView, ATypedDigitCostsItsEcho) {
  StartTestConsole();
  SetTestTerminalLines(24);
  GotoXY(72, 11);
  SetInputColours();
  Write("+");
  FlushTerminal();
  Write("5");
  FlushTerminal();
  // Drops the output up to here, including the cursor move and colour change, so only the second
  // digit is measured.
  TakeMirrorOutput();
  Write("6");
  FlushTerminal();
  EXPECT_EQ(TakeMirrorOutput(), "6");
}

// With 23 lines even the window less one line does not fit, so the flush must send nothing.
TEST(ShortView, BelowTwentyFourLinesNothingOfThePictureIsSent) {
  StartTestConsole();
  SetTestTerminalLines(23);
  Write("abc");
  FlushTerminal();
  EXPECT_EQ(TakeMirrorOutput(), "");
}

}  // namespace
