/*
 * Pins the conversions between UTF-8 and code page 437, and the checks that throw RunEnd for an
 * index outside a table or a number too wide for its field.
 */
#include <gtest/gtest.h>

#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

TEST(Cp437, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ("Veränderung:"_cp, "Ver\x84nderung:");
  EXPECT_EQ(" Endgültige SP-Tabelle:"_cp, " Endg\x81ltige SP-Tabelle:");
  EXPECT_EQ("ÄÖÜäöüß"_cp, "\x8e\x99\x9a\x84\x94\x81\xe1");
}

TEST(Cp437, ToUtf8ShowsControlBytesAsGlyphs) {
  EXPECT_EQ(cp437::ToUtf8("Gr\x81\xe1 \x01"), "Grüß ☺");
  EXPECT_EQ(cp437::ToUtf8("\x1b[2J"), "←[2J");  // never an escape sequence
}

TEST(GameState, CheckedIndexStopsOutsideTheTables) {
  ResetGameState();
  EXPECT_NO_THROW(PlayerAt(20));
  EXPECT_NO_THROW(CountryAt(1));
  // Index 0 is refused just like 21 and -1, so callers must count from 1.
  for (int bad : {0, 21, -1}) {
    EXPECT_THROW(PlayerAt(bad), RunEnd);
    EXPECT_THROW(CountryAt(bad), RunEnd);
  }
  EXPECT_THROW(SeasonNameAt(6), RunEnd);
}

TEST(CheckedInt, StopsWhenTheFieldCannotHoldTheValue) {
  EXPECT_EQ(CheckedInt32(2147483647LL, "x"), 2147483647);
  // The minimum is written as a subtraction because 2147483648 alone does not fit an int literal.
  EXPECT_EQ(CheckedInt32(-2147483648LL, "x"), -2147483647 - 1);
  EXPECT_THROW(CheckedInt32(2147483648LL, "x"), RunEnd);
  EXPECT_THROW(CheckedInt16(32768, "x"), RunEnd);
  EXPECT_EQ(CheckedInt16(-32768, "x"), -32768);
  try {
    CheckedInt32(3000000000LL, "Bargeld von Spieler 2");
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitError);
    // The message must name both the field and the refused value.
    EXPECT_NE(end.message.find("Bargeld von Spieler 2"), std::string::npos);
    EXPECT_NE(end.message.find("3000000000"), std::string::npos);
  }
}

}  // namespace
