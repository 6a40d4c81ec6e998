/*
 * Checks the bytes the terminal mirror sends for changes to the screen model, in two ways. A table
 * of small cases pins the exact sequence for one change; a random run plays the output into a
 * TerminalReplay and compares it with the model cell by cell, with WrittenShadow telling written
 * cells from erased ones. Both use the global console, so StartTestConsole comes first, then the
 * writes, then FlushTerminal, and only then TakeMirrorOutput.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/primitives.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "state/cp437.h"
#include "support/console_fixture.h"
#include "support/terminal_replay.h"

namespace {

// What the mirror sends for what the test does, up to the wait that writes it.
template <typename Action>
std::string SentFor(Action action) {
  // The first take drops what earlier steps left in the output, so the result holds only the
  // action's bytes; the flush has to come before the second take.
  TakeMirrorOutput();
  action();
  FlushTerminal();
  return TakeMirrorOutput();
}

// Each case prepares a screen, waits (the terminal then shows it), and does one thing.
TEST(TerminalMirror, EachChangeGoesOutInItsShortestForm) {
  struct Case {
    const char* what;
    void (*prepare)();
    void (*action)();
    const char* sent;
  };
  // The literals with ESC 7 and ESC 8 are split after \x1b because a hex escape takes in every hex
  // digit that follows: \x1b84 would be one escape, not ESC, 8 and 4.
  const Case cases[] = {
      {"an echoed digit", [] { GotoXY(72, 11), SetInputColours(), Write("+"); }, [] { Write("5"); },
       "5"},
      {"Backspace: BS, the blank in the colours of the model's cell, BS",
       [] { GotoXY(72, 11), SetInputColours(), Write("+12"); }, [] { EraseLastChar(); },
       "\x1b[37;40m\b \b"},
      {"a digit after Backspace: the input colours, and the cursor saved with them",
       [] { GotoXY(72, 11), SetInputColours(), Write("+12"), EraseLastChar(); }, [] { Write("3"); },
       "\x1b[30;47m\x1b"
       "73"},
      {"a digit after the next Backspace: the saved cursor and colours put back",
       [] {
         GotoXY(72, 11), SetInputColours(), Write("+12"), EraseLastChar(), Write("3");
         FlushTerminal();
         EraseLastChar();
       },
       [] { Write("4"); },
       "\x1b"
       "84"},
      {"elsewhere the saved cursor is not used",
       [] {
         GotoXY(72, 11), SetInputColours(), Write("+12"), EraseLastChar(), Write("3");
         FlushTerminal();
         SetNormalColours();
       },
       [] { GotoXY(72, 12), SetInputColours(), Write("5"); }, "\x1b[B\b\b\b5"},
      {"a line break", [] { Write("ab"); }, [] { WriteLine(), Write("c"); }, "\r\nc"},
      {"two lines down", [] { Write("ab"); }, [] { Write("\r\n\r\nc"); }, "\r\n\nc"},
      {"a full position where nothing relative is shorter", [] {},
       [] { GotoXY(40, 12), Write("x"); }, "\x1b[12;40Hx"},
      {"back on the line", [] { Write("abcdef"); }, [] { GotoXY(4, 1), Write("X"); }, "\b\b\bX"},
      {"a few cells to the right: written again", [] { Write("abcdef"), GotoXY(1, 1); },
       [] { GotoXY(4, 1), Write("X"); }, "abcX"},
      {"further right: a counted move", [] { Write("abcdefgh"), GotoXY(1, 1); },
       [] { GotoXY(8, 1), Write("X"); }, "\x1b[7CX"},
      {"over erased cells of the same background: blanks written again, shorter than a move", [] {},
       [] { GotoXY(3, 1), Write("X"); }, "  X"},
      {"a blank over an erased cell of that background costs nothing", [] {},
       [] { Write("   "), GotoXY(1, 1); }, ""},
      {"a blank on another background is written", [] {}, [] { SetInputColours(), Write(" "); },
       "\x1b[30;47m "},
      {"a line's blanks before a text: to column 1 and written again, no longer than the "
       "position",
       [] { GotoXY(40, 12), Write("a"); }, [] { GotoXY(2, 23), Write("D"); }, "\x1b[23H D"},
      {"cells that already hold the characters cost nothing", [] { Write("abc"), GotoXY(1, 1); },
       [] { Write("ab"), GotoXY(1, 1); }, ""},
      {"the same character in other colours is written", [] { Write("abc"), GotoXY(1, 1); },
       [] { SetInputColours(), Write("a"); }, "\x1b[30;47ma"},
      {"clearing a screen that is clear costs nothing", [] {}, [] { ClearScreen(); }, ""},
      {"clearing a screen", [] { Write("x"); }, [] { ClearScreen(); }, "\x1b[2J\b"},
      {"clearing a line end that is clear costs nothing", [] { Write("ab"); },
       [] { GotoXY(3, 1), ClearToEndOfLine(); }, ""},
      {"clearing a line end", [] { Write("abc"); }, [] { GotoXY(2, 1), ClearToEndOfLine(); },
       "\b\b\x1b[K"},
      {"code page 437 goes out as UTF-8", [] {}, [] { Write("B\x94rse \x84"); }, "Börse ä"},
      {"bold on, and off again with everything else set anew", [] {},
       [] { ScreenSetAttr(0x0F), Write("a"), ScreenSetAttr(0x07), Write("b"); },
       "\x1b[1ma\x1b[0;37;40mb"},
      {"a bell", [] {}, [] { Write("\a"); }, "\a"},
      {"scrolling: a line feed on line 25", [] { GotoXY(1, 25); }, [] { Write("\r\n"); }, "\n"},
  };
  for (const Case& c : cases) {
    StartTestConsole();
    c.prepare();
    FlushTerminal();
    EXPECT_EQ(SentFor(c.action), c.sent) << c.what;
  }
}

// The model's cells that the program wrote and not erased since: such a cell must show on the
// terminal as written, unless it is a blank, whose foreground shows nowhere.
struct WrittenShadow {
  // One row and one column more than the screen, so that the 1-based x and y index directly; row 0
  // and column 0 stay unused.
  std::array<std::array<bool, kScreenColumns + 1>, kScreenLines + 1> written{};

  bool& At(int x, int y) {
    return written[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
  bool At(int x, int y) const {
    return written[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
  void Scroll() {
    for (std::size_t y = 1; y < kScreenLines; ++y) written[y] = written[y + 1];
    written[kScreenLines].fill(false);
  }
  void WriteByte(char c) {
    // Taken before Write, which moves the cursor: the mark belongs to the cell where the byte
    // lands, not to the one after it.
    const int x = screen.x;
    const int y = screen.y;
    const auto b = static_cast<unsigned char>(c);
    Write(std::string(1, c));
    if (b == '\n' && y == kScreenLines) Scroll();
    if (b != '\n' && b != '\r' && b != '\b' && b != '\a') {
      At(x, y) = true;
      if (x == kScreenColumns && y == kScreenLines) Scroll();
    }
  }
  void ClearAll() {
    for (auto& line : written) line.fill(false);
    ClearScreen();
  }
  void ClearLineEnd() {
    for (int x = screen.x; x <= kScreenColumns; ++x) At(x, screen.y) = false;
    ClearToEndOfLine();
  }
};

// The played-back terminal shows the model cell for cell: character, colours (of a blank its
// background, all that shows of it), written or erased, and the cursor.
void ExpectSamePicture(const TerminalReplay& term, const WrittenShadow& shadow,
                       const std::string& where) {
  for (int y = 1; y <= kScreenLines; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      const Cell model = ScreenCell(x, y);
      const ReplayCell& shown = term.At(x, y);
      const std::string at = where + " at " + std::to_string(x) + "," + std::to_string(y);
      // The model holds code page 437 bytes and the replay Unicode characters, so the byte is
      // translated first; 0x84 must show as ä.
      ASSERT_EQ(shown.ch, cp437::kUnicode[model.ch]) << at;
      if (model.ch == ' ') {
        // Bits 4 to 6 hold the background: 0x07 and 0x0F both give 0, so a blank in either passes.
        // Whether it was written or erased is not compared, because the mirror leaves out a blank
        // over an erased cell of the same background.
        ASSERT_EQ((shown.attr >> 4) & 7, (model.attr >> 4) & 7) << at;
      } else {
        ASSERT_EQ(shown.attr, model.attr) << at;
        ASSERT_EQ(!shown.erased, shadow.At(x, y)) << at;
      }
    }
  }
  ASSERT_EQ(term.x(), screen.x) << where;
  ASSERT_EQ(term.y(), screen.y) << where;
}

// Both a window of 80 columns and a wider one, with line feeds as they are and with a carriage
// return added by the terminal's output processing.
TEST(TerminalMirror, RandomScreensPlayBackAsTheModel) {
  const char kTextBytes[] = "   abc+-0123456789\x84\x94\x81\xe1\x01\xdb\r\n\b\a";
  // In the 100-column window the terminal still has room after column 80, where the model already
  // wraps, so the mirror has to place the cursor itself there.
  for (const auto& [width, lineFeedReturns] : {std::pair{80, false}, std::pair{100, true}}) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      StartTestConsole();
      TerminalReplay term(width, lineFeedReturns);
      ASSERT_EQ(term.Play("\x1b[0;37;40m\x1b[2J\x1b[H"), "");
      WrittenShadow shadow;
      // The standard fixes the sequence of mt19937, and taking the remainder keeps it the same
      // with every library, so the seed in a failure message gives the same steps again.
      std::mt19937 random(seed);
      auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
      };
      for (int step = 0; step < 300; ++step) {
        switch (pick(10)) {
          case 0:
            GotoXY(1 + pick(kScreenColumns), 1 + pick(kScreenLines));
            break;
          case 1:
            if (pick(2) == 0) {
              SetInputColours();
            } else {
              ScreenSetAttr(static_cast<uint8_t>(pick(2) == 0 ? 0x07 : 0x0F));
            }
            break;
          case 2:
            if (pick(8) == 0) shadow.ClearAll();
            break;
          case 3:
            shadow.ClearLineEnd();
            break;
          case 4:  // as the editors erase: BS, a blank in the normal colours, BS
            SetNormalColours();
            for (char c : {'\b', ' ', '\b'}) shadow.WriteByte(c);
            SetInputColours();
            break;
          default:
            for (int n = pick(30); n > 0; --n) {
              shadow.WriteByte(kTextBytes[pick(sizeof(kTextBytes) - 1)]);
            }
        }
        // Several steps usually pile up between two flushes, so one wait has to carry mixed
        // changes. Step 299 always flushes, so the last changes are compared as well.
        if (pick(4) == 0 || step == 299) {
          FlushTerminal();
          const std::string where = "width " + std::to_string(width) + " seed " +
                                    std::to_string(seed) + " step " + std::to_string(step);
          ASSERT_EQ(term.Play(TakeMirrorOutput()), "") << where;
          ExpectSamePicture(term, shadow, where);
        }
      }
    }
  }
}

}  // namespace
