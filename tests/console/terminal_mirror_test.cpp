#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/test_terminal.h"
#include "state/cp437.h"
#include "support/console_fixture.h"
#include "support/terminal_replay.h"

namespace {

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
