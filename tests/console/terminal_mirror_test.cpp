#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "support/console_fixture.h"

namespace {

TEST(TerminalMirror, EchoedKeyCostsOneByteOnceColoursAndCursorAgree) {
  StartTestConsole();
  GotoXY(72, 11);
  SetInputColours();
  Write("+");
  TakeMirrorOutput();
  Write("5");
  EXPECT_EQ(TakeMirrorOutput(), "5");
}

TEST(TerminalMirror, PositionsAndColoursAreSentWhenTheyChange) {
  StartTestConsole();
  GotoXY(3, 2);
  SetInputColours();
  Write("a");
  EXPECT_EQ(TakeMirrorOutput(), "\x1b[2;3H\x1b[0;30;47ma");
  SetNormalColours();
  Write("b");
  EXPECT_EQ(TakeMirrorOutput(), "\x1b[0;37;40mb");
}

TEST(TerminalMirror, CodePage437GoesOutAsUtf8) {
  StartTestConsole();
  Write("B\x94rse \x84");
  EXPECT_EQ(TakeMirrorOutput(), "Börse ä");
}

TEST(TerminalMirror, WrapAndScrollAreDoneByExplicitPositioning) {
  StartTestConsole();
  GotoXY(80, 1);
  Write("ab");
  EXPECT_EQ(TakeMirrorOutput(), "\x1b[1;80Ha\x1b[2;1Hb");
  GotoXY(1, 25);
  Write("\r\n");
  // a line feed on line 25 inside the scroll region 1..25 scrolls the picture
  EXPECT_EQ(TakeMirrorOutput(), "\x1b[25;1H\n");
}

TEST(TerminalMirror, BellAndClear) {
  StartTestConsole();
  Write("\a");
  ClearScreen();
  EXPECT_EQ(TakeMirrorOutput(), "\a\x1b[2J\x1b[H");
}

}  // namespace
