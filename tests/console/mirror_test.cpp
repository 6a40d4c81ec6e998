// The mirror on its own: the changes of a window as the model tells them, and the bytes that
// make the terminal show them, each change in its shortest form.

#include "console/mirror.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/terminal_replay.h"

namespace {

// A mirror and the window it mirrors, of which the whole view shows only the cursor.
class Term {
 public:
  // The mirror starts out knowing a blank screen, which is why cases may expect no bytes for
  // blanks and clears on untouched cells.
  Term() { mirror_.StartBlank(); }

  // Moves only the window's cursor. The mirror hears of it through the coordinates of the next
  // change, or from the window in Shown.
  Term& At(int x, int y) {
    window_.x = x;
    window_.y = y;
    return *this;
  }
  // Characters at the cursor, which moves past them as the model's does.
  Term& Put(std::string_view chars, uint8_t attr = kNormalAttr) {
    mirror_.Text(window_.x, window_.y, chars, attr);
    // One column for each byte, as code page 437 has one byte per character. Nothing wraps here,
    // so a case must keep its text within the line.
    window_.x += static_cast<int>(chars.size());
    return *this;
  }
  // Backspace, a blank in the normal colours, Backspace: as the editors erase.
  Term& Erase() {
    // From column 75 the blank goes to 74, Put moves on to 75, and the last move ends at 74. The
    // cursor must not be in column 1.
    At(window_.x - 1, window_.y).Put(" ");
    return At(window_.x - 1, window_.y);
  }
  Term& ClearAll() {
    mirror_.Clear(kNormalAttr);
    return At(1, 1);
  }
  Term& ClearLineEnd() {
    mirror_.ClearToEndOfLine(window_.x, window_.y, kNormalAttr);
    return *this;
  }
  Term& Bell() {
    mirror_.Bell();
    return *this;
  }
  Term& LineFeedOnTheLastLine() {
    // Only the mirror is told of the scroll; the window's own cells stay as they are, since these
    // cases look at nothing of the window but its cursor.
    mirror_.Scroll(kNormalAttr);
    return At(1, kScreenLines);
  }
  // The bytes that show the window, since the last look.
  std::string Shown() {
    // Show comes first, so that a cursor move with no text after it is among the bytes as well.
    mirror_.Show(window_);
    std::string taken;
    // The swap leaves the mirror's output empty, so that each look gives only what came after the
    // one before.
    taken.swap(mirror_.Output());
    return taken;
  }

 private:
  Mirror mirror_;
  Screen window_;
};

using Steps = void (*)(Term&);

TEST(Mirror, EachChangeGoesOutInItsShortestForm) {
  struct Case {
    const char* what;
    Steps prepare;
    Steps action;
    const char* sent;
  };
  // The expected bytes follow from counting. Three cells to the right cost 3 bytes as "abc" but 4
  // as a counted move; seven cells would cost 7 against the same 4. ESC 7 saves the cursor with
  // its colours and ESC 8 puts both back. Where a digit follows \x1b the literal is split, because
  // a hex escape would take the digit in as its own.
  const Case cases[] = {
      {"an echoed digit", [](Term& t) { t.At(72, 11).Put("+", kInputAttr); },
       [](Term& t) { t.Put("5", kInputAttr); }, "5"},
      {"Backspace: BS, the blank in the normal colours, BS",
       [](Term& t) { t.At(72, 11).Put("+12", kInputAttr); }, [](Term& t) { t.Erase(); },
       "\x1b[37;40m\b \b"},
      {"a digit after Backspace: the input colours, and the cursor saved with them",
       [](Term& t) { t.At(72, 11).Put("+12", kInputAttr).Erase(); },
       [](Term& t) { t.Put("3", kInputAttr); },
       "\x1b[30;47m\x1b"
       "73"},
      {"a digit after the next Backspace: the saved cursor and colours put back",
       [](Term& t) {
         // The 3 goes to column 74, and the cursor was saved there in the input colours just
         // before it.
         t.At(72, 11).Put("+12", kInputAttr).Erase().Put("3", kInputAttr).Shown();
         // This leaves the cursor at 74 again, but in the normal colours. ESC 8 then needs 2
         // bytes, where setting the input colours anew would take 8.
         t.Erase();
       },
       [](Term& t) { t.Put("4", kInputAttr); },
       "\x1b"
       "84"},
      {"elsewhere the saved cursor is not used",
       [](Term& t) { t.At(72, 11).Put("+12", kInputAttr).Erase().Put("3", kInputAttr); },
       [](Term& t) { t.At(72, 12).Put("5", kInputAttr); }, "\x1b[B\b\b\b5"},
      {"a line break", [](Term& t) { t.Put("ab"); }, [](Term& t) { t.At(1, 2).Put("c"); }, "\r\nc"},
      {"two lines down", [](Term& t) { t.Put("ab"); }, [](Term& t) { t.At(1, 3).Put("c"); },
       "\r\n\nc"},
      {"a full position where nothing relative is shorter", [](Term&) {},
       [](Term& t) { t.At(40, 12).Put("x"); }, "\x1b[12;40Hx"},
      {"one line up, the column kept: a reverse index", [](Term& t) { t.At(5, 3).Put("x"); },
       [](Term& t) { t.At(6, 2).Put("y"); }, "\x1bMy"},
      {"three lines up: a counted move", [](Term& t) { t.At(5, 5).Put("x"); },
       [](Term& t) { t.At(6, 2).Put("y"); }, "\x1b[3Ay"},
      {"back on the line", [](Term& t) { t.Put("abcdef"); }, [](Term& t) { t.At(4, 1).Put("X"); },
       "\b\b\bX"},
      {"a few cells to the right: written again", [](Term& t) { t.Put("abcdef").At(1, 1); },
       [](Term& t) { t.At(4, 1).Put("X"); }, "abcX"},
      {"further right: a counted move", [](Term& t) { t.Put("abcdefgh").At(1, 1); },
       [](Term& t) { t.At(8, 1).Put("X"); }, "\x1b[7CX"},
      {"over erased cells of the same background: blanks written again, shorter than a move",
       [](Term&) {}, [](Term& t) { t.At(3, 1).Put("X"); }, "  X"},
      {"a blank over an erased cell of that background costs nothing", [](Term&) {},
       [](Term& t) { t.Put("   ").At(1, 1); }, ""},
      {"a blank on another background is written", [](Term&) {},
       [](Term& t) { t.Put(" ", kInputAttr); }, "\x1b[30;47m "},
      {"a line's blanks before a text: to column 1 and written again, no longer than the "
       "position",
       [](Term& t) { t.At(40, 12).Put("a"); }, [](Term& t) { t.At(2, 23).Put("D"); }, "\x1b[23H D"},
      {"cells that already hold the characters cost nothing",
       [](Term& t) { t.Put("abc").At(1, 1); }, [](Term& t) { t.Put("ab").At(1, 1); }, ""},
      {"the same character in other colours is written", [](Term& t) { t.Put("abc").At(1, 1); },
       [](Term& t) { t.Put("a", kInputAttr); }, "\x1b[30;47ma"},
      {"clearing a screen that is clear costs nothing", [](Term&) {}, [](Term& t) { t.ClearAll(); },
       ""},
      {"clearing a screen", [](Term& t) { t.Put("x"); }, [](Term& t) { t.ClearAll(); },
       "\x1b[2J\b"},
      {"clearing a line end that is clear costs nothing", [](Term& t) { t.Put("ab"); },
       [](Term& t) { t.ClearLineEnd(); }, ""},
      {"clearing a line end", [](Term& t) { t.Put("abc"); },
       [](Term& t) { t.At(2, 1).ClearLineEnd(); }, "\b\b\x1b[K"},
      {"cells written again after a clear cost nothing", [](Term& t) { t.Put("abc"); },
       [](Term& t) { t.ClearAll().Put("abc"); }, ""},
      {"code page 437 goes out as UTF-8, a control byte as its glyph", [](Term&) {},
       [](Term& t) { t.Put("B\x94rse \x84\x01"); }, "Börse ä☺"},
      {"bold on, and off again with everything else set anew", [](Term&) {},
       [](Term& t) { t.Put("a", 0x0F).Put("b", kNormalAttr); }, "\x1b[1ma\x1b[0;37;40mb"},
      {"a bell", [](Term&) {}, [](Term& t) { t.Bell(); }, "\a"},
      {"scrolling: a line feed on line 25", [](Term& t) { t.At(1, 25); },
       [](Term& t) { t.LineFeedOnTheLastLine(); }, "\n"},
  };
  for (const Case& c : cases) {
    // A new terminal for each case, so that no cursor, colours or saved position carry over from
    // the one before.
    Term term;
    c.prepare(term);
    // Throws away the bytes of the preparation, while the mirror keeps what it knows of the screen
    // from them.
    term.Shown();
    c.action(term);
    // The whole output is compared, so a needless byte fails a case just as a missing one does.
    EXPECT_EQ(term.Shown(), c.sent) << c.what;
  }
}

TEST(Mirror, EnteringTheScreenSetsItUpAndForgetsWhatWasPending) {
  Mirror mirror;
  mirror.StartBlank();
  // Still pending when the screen is entered; the expected bytes below hold no "x".
  mirror.Text(1, 1, "x", kNormalAttr);
  mirror.Enter();
  EXPECT_EQ(mirror.Output(), "\x1b[?1049h\x1b[1;25r\x1b[?7l\x1b[0;37;40m\x1b[2J\x1b[H");
}

TEST(Mirror, BelowTheShortViewAWarningStandsInsteadOfTheWindow) {
  Mirror mirror;
  mirror.StartBlank();
  // Only the width is too small here, 79 against 80; the 30 lines would do. Both numbers appear in
  // the text.
  mirror.Warn(79, 30);
  EXPECT_EQ(mirror.Output(),
            "\x1b[0m\x1b[2J\x1b[H"
            "Das Terminal ist zu klein: 79 x 30 Zeichen.\r\n"
            "torvel braucht mindestens 80 x 24 Zeichen.\r\n"
            "Bitte das Fenster vergrößern; das Bild erscheint dann sofort.");
  // Takes the warning away, so that the check at the end sees only what the change and Show add.
  mirror.Output().clear();
  // While the warning stands, neither a change nor Show may send anything, or the window's text
  // would be written into it.
  mirror.Text(1, 1, "abc", kNormalAttr);
  mirror.Show(Screen{});
  EXPECT_EQ(mirror.Output(), "");
}

// After the warning, or on a terminal whose picture is unknown, the window is drawn whole: the
// terminal played back then shows every cell of it, with the cursor where the window has it.
TEST(Mirror, ARedrawShowsTheWholeWindow) {
  Screen window;
  for (int y = 1; y <= kScreenLines; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      // The pattern mixes letters and blanks in both colours. Cell (5,1) is a blank in the input
      // colours, as 6 divides by 3 and 7 by 7: a redraw that passed over blanks would leave it in
      // the wrong colours.
      window.cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
          Cell{static_cast<uint8_t>((x + y) % 3 == 0 ? ' ' : 'a' + (x * y) % 26),
               (x + 2 * y) % 7 == 0 ? kInputAttr : kNormalAttr};
    }
  }
  // Away from where drawing the last cell would leave the cursor, so that its final move is tested
  // too.
  window.x = 17;
  window.y = 9;
  // Once coming from the warning, once from a view that was whole already.
  for (const bool wasWhole : {false, true}) {
    Mirror mirror;
    mirror.StartBlank();
    if (!wasWhole) {
      mirror.Warn(70, 20);
      mirror.Output().clear();  // shown before the window grew
    }
    mirror.SetView(View::kWhole);
    mirror.Redraw(window, wasWhole);
    // Called after the redraw and before the playback, so that the bytes played include the
    // cursor's final place.
    mirror.Show(window);
    TerminalReplay term;
    // The replay is new in each pass, so whatever it shows comes from these bytes alone. Anything
    // but an empty answer ends the test before the cells are compared.
    ASSERT_EQ(term.Play(mirror.Output()), "");
    // The scrolling region is set again only when the view was not whole before.
    EXPECT_EQ(mirror.Output().find("\x1b[1;25r") != std::string::npos, !wasWhole);
    for (int y = 1; y <= kScreenLines; ++y) {
      for (int x = 1; x <= kScreenColumns; ++x) {
        const Cell& cell = window.cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        // The pattern holds only ASCII, for which the code page byte and the Unicode character are
        // the same number, so a cast is enough. ASSERT stops at the first wrong cell instead of
        // reporting each one.
        ASSERT_EQ(term.At(x, y).ch, static_cast<char32_t>(cell.ch)) << x << "," << y;
        ASSERT_EQ(term.At(x, y).attr, cell.attr) << x << "," << y;
      }
    }
    EXPECT_EQ(term.x(), 17);
    EXPECT_EQ(term.y(), 9);
  }
}

}  // namespace
