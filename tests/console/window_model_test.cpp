/*
 * Checks the window model and the input routines built on it by the screen contents and the cursor
 * they leave. A test sets up the console with StartTestConsole, whose argument is the keys that
 * will be read, then moves, writes or reads and looks at cells by 1-based column and line. The
 * screen is global, so that call has to come first.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/primitives.h"
#include "console/screen.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

TEST(WindowModel, CharacterInColumn80WrapsAtOnce) {
  StartTestConsole();
  GotoXY(79, 3);
  Write("ab");
  EXPECT_EQ(ScreenCell(79, 3).ch, 'a');
  EXPECT_EQ(ScreenCell(80, 3).ch, 'b');
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 4);
}

TEST(WindowModel, LineFeedOnLine25Scrolls) {
  StartTestConsole();
  GotoXY(1, 1);
  Write("top");
  GotoXY(1, 25);
  Write("bottom\r\n");
  EXPECT_EQ(TrimmedLine(24), "bottom");
  EXPECT_EQ(TrimmedLine(25), "");
  EXPECT_EQ(TrimmedLine(1), "");
  EXPECT_EQ(WhereY(), 25);
  EXPECT_EQ(WhereX(), 1);
}

TEST(WindowModel, WritingTheLastCellScrollsTheWindow) {
  StartTestConsole();
  GotoXY(1, 2);
  Write("second");
  GotoXY(80, 25);
  Write("z");
  EXPECT_EQ(TrimmedLine(1), "second");
  EXPECT_EQ(ScreenCell(80, 24).ch, 'z');
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
}

TEST(WindowModel, GotoOutsideTheWindowKeepsTheCursor) {
  StartTestConsole();
  GotoXY(5, 6);
  for (auto [x, y] : {std::pair{0, 3}, {81, 3}, {3, 0}, {3, 26}, {-1, -1}}) {
    GotoXY(x, y);
    EXPECT_EQ(WhereX(), 5);
    EXPECT_EQ(WhereY(), 6);
  }
}

TEST(WindowModel, ControlCharactersOfWrite) {
  StartTestConsole();
  GotoXY(10, 5);
  Write("ab\bc");  // backspace moves left without erasing
  EXPECT_EQ(TrimmedLine(5), "         ac");
  Write("\rX");
  EXPECT_EQ(TrimmedLine(5), "X        ac");
  Write("\n");  // line feed keeps the column
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 6);
}

TEST(WindowModel, BeepPrintsNothing) {
  StartTestConsole();
  Write("a");
  Beep();
  Write("b");
  EXPECT_EQ(TrimmedLine(1), "ab");
  EXPECT_EQ(screen.bells, 1);
}

TEST(WindowModel, ClearScreenAndLineUseTheCurrentColours) {
  StartTestConsole();
  SetInputColours();
  ClearScreen();
  EXPECT_TRUE(CellsHaveAttr(25, 1, 80, kInputAttr));
  SetNormalColours();
  GotoXY(40, 10);
  ClearToEndOfLine();
  EXPECT_TRUE(CellsHaveAttr(10, 1, 39, kInputAttr));
  EXPECT_TRUE(CellsHaveAttr(10, 40, 80, kNormalAttr));
  EXPECT_EQ(WhereX(), 40);
}

TEST(Primitives, EraseLastCharThreeTimes) {
  StartTestConsole();
  GotoXY(20, 4);
  SetInputColours();
  Write("123");
  for (int i = 0; i < 3; ++i) EraseLastChar();
  EXPECT_EQ(TrimmedLine(4), "");
  EXPECT_TRUE(CellsHaveAttr(4, 20, 22, kNormalAttr));
  EXPECT_EQ(WhereX(), 20);
  // EraseLastChar blanks in the normal colours but leaves the input colours set for the next
  // character.
  EXPECT_EQ(screen.attr, kInputAttr);
}

TEST(Primitives, ClearRestOfScreenFromColumn10Line8) {
  StartTestConsole();
  for (int y = 1; y <= 24; ++y) {
    GotoXY(1, y);
    Write(std::string(80, 'x'));
  }
  Write(std::string(79, 'x'));  // a full line 25 would scroll the window
  GotoXY(10, 8);
  ClearRestOfScreen();
  EXPECT_EQ(std::string(ScreenLine(8)), std::string(9, 'x') + std::string(71, ' '));
  for (int y = 9; y <= 24; ++y) EXPECT_EQ(TrimmedLine(y), "") << y;
  for (int y : {1, 7}) EXPECT_EQ(std::string(ScreenLine(y)), std::string(80, 'x')) << y;
  EXPECT_EQ(TrimmedLine(25), std::string(79, 'x'));
  EXPECT_EQ(WhereX(), 10);
  EXPECT_EQ(WhereY(), 8);
}

TEST(Primitives, ClearRestOfScreenOnLine25ClearsOnlyItsLine) {
  StartTestConsole();
  GotoXY(1, 24);
  Write(std::string(80, 'y'));  // wraps to line 25
  GotoXY(1, 25);
  Write("keep");
  GotoXY(3, 25);
  ClearRestOfScreen();
  EXPECT_EQ(TrimmedLine(25), "ke");
  EXPECT_EQ(std::string(ScreenLine(24)), std::string(80, 'y'));
}

TEST(Primitives, AskYesNoWaitsForJOrN) {
  struct Case {
    const char* keys;
    bool answer;
  };
  const Case cases[] = {
      {"yY\r5J", true}, {"j", true}, {"\rN", false}, {"xn", false}, {"\x1b[AJ", true}};
  for (const Case& c : cases) {
    StartTestConsole(c.keys);
    Write(" Alles okay ?");
    EXPECT_EQ(AskYesNo(), c.answer) << c.keys;
    EXPECT_EQ(TrimmedLine(1), " Alles okay ? (j/n) :");
    EXPECT_EQ(ScreenCell(22, 1).ch, ' ');  // the answer is not echoed
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 2);
    EXPECT_EQ(screen.bells, 0);
  }
}

TEST(Primitives, AskYesNoIgnoresAScanCodeThatLooksLikeJ) {
  // The explicit length keeps the leading zero byte. It and the J form one key, so the n is what
  // answers.
  StartTestConsole(std::string("\0Jn", 3));
  EXPECT_FALSE(AskYesNo());
}

TEST(ReadLine, EchoEditAndEnter) {
  StartTestConsole("SPX\bIEL\r");
  GotoXY(5, 9);
  SetInputColours();
  EXPECT_EQ(ReadLine(), "SPIEL");
  EXPECT_EQ(TrimmedLine(9), "    SPIEL");
  EXPECT_TRUE(CellsHaveAttr(9, 5, 9, kInputAttr));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 10);
}

TEST(ReadLine, EscErasesTheLineAndControlKeysAreIgnored) {
  // Esc drops abc, \x01 and the tab are passed over, and the zero byte takes the H with it as a
  // scan code, which leaves xyz.
  StartTestConsole(std::string("abc\x1bxy\x01\t\0Hz\r", 13));
  EXPECT_EQ(ReadLine(), "xyz");
  EXPECT_EQ(TrimmedLine(1), "xyz");
}

TEST(ReadLine, KeepsAtMost126Characters) {
  StartTestConsole(std::string(130, 'a') + "\r");
  EXPECT_EQ(ReadLine(), std::string(126, 'a'));
}

TEST(ReadLine, UmlautsArriveAsCodePageBytes) {
  StartTestConsole("M\xc3\xbcller\r");
  EXPECT_EQ(ReadLine(), "M\x81ller");
}

TEST(ReadLine, BackspaceAcrossAWrappedLine) {
  StartTestConsole(std::string(3, 'a') + "\b\b\r");
  GotoXY(79, 2);
  EXPECT_EQ(ReadLine(), "a");
  EXPECT_EQ(ScreenCell(79, 2).ch, 'a');
  EXPECT_EQ(ScreenCell(80, 2).ch, ' ');
  EXPECT_EQ(ScreenCell(1, 3).ch, ' ');
}

TEST(ReadLine, EndOfInputEndsTheRunWithCode2) {
  StartTestConsole("abc");
  try {
    ReadLine();
    // Reached only if ReadLine returns; without an Enter the typed abc must not count as a line.
    FAIL() << "no end of input";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
}

}  // namespace
