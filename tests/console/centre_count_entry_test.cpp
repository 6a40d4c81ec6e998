#include "console/centre_count_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

using namespace std::string_literals;

constexpr int kColumn = 40;  // where the centre dialogue starts the field
constexpr int kLine = 5;

// The eight cells of the field at kColumn.
std::string Field() {
  return std::string(ScreenLine(kLine).substr(kColumn - 1, 8));
}

// Runs one entry at kColumn/kLine with the keys given; the keys must finish it.
int32_t Enter(int16_t totalCentres, std::string_view keys) {
  StartTestConsole(keys);
  game.totalCentres = totalCentres;
  GotoXY(kColumn, kLine);
  int32_t result = -1;
  EnterCentreCount(result);
  return result;
}

// Runs an entry whose keys end before Enter; the screen shows the field while typing.
void TypeWithoutEnter(int16_t totalCentres, std::string_view keys) {
  StartTestConsole(keys);
  game.totalCentres = totalCentres;
  GotoXY(kColumn, kLine);
  int32_t result = -1;
  try {
    EnterCentreCount(result);
    FAIL() << "the entry ended without Enter";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
  EXPECT_EQ(result, -1);  // written only when the entry is finished
}

TEST(CentreCountEntry, DigitsUpToTheBound) {
  struct Case {
    const char* what;
    int16_t totalCentres;
    std::string keys;
    int32_t result;
    int bells;
  };
  const Case cases[] = {
      {"a digit past 34 is dropped with the bell", 34, "35\r", 3, 1},
      {"34 is full: further digits ring", 34, "3456\r", 34, 2},
      {"bound 32767: 32768 is dropped with the bell", 0, "32768\r", 3276, 1},
      {"3277 is full", 0, "32777\r", 3277, 1},
      {"the bound itself", 0, "32767\r", 32767, 0},
      {"a lone zero", 34, "0\r", 0, 0},
      {"leading zeros", 34, "007\r", 7, 0},
      {"Enter and Backspace without a digit ring", 34,
       "\r\x08"
       "5\r",
       5, 2},
      {"Backspace takes the last digit", 0,
       "123\x08"
       "4\r",
       124, 0},
      {"Backspace ends full", 34,
       "34\x08"
       "3\r",
       33, 0},
      {"Esc empties the field silently", 0,
       "\x1b"
       "12\x1b"
       "9\r",
       9, 0},
      {"Esc ends full", 34,
       "34\x1b"
       "2\r",
       2, 0},
      {"letters and signs ring", 0, "a-+ 1\r", 1, 4},
      // Up is 0 then the scan code 72 ("H"): two refused keys.
      {"a key without a character rings twice", 0, "\0H2\r"s, 2, 2},
      {"a function key in a full field", 34, "34\0;\r"s, 34, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Enter(c.totalCentres, c.keys), c.result) << c.what;
    EXPECT_EQ(screen.bells, c.bells) << c.what;
  }
}

TEST(CentreCountEntry, EnterRewritesTheFieldRightAligned) {
  struct Case {
    int16_t totalCentres;
    const char* keys;
    const char* field;
  };
  const Case cases[] = {
      {34, "34\r", "      34"},
      {34, "007\r", "       7"},
      {34, "0\r", "       0"},
      {0, "32767\r", "   32767"},
  };
  for (const Case& c : cases) {
    Enter(c.totalCentres, c.keys);
    EXPECT_EQ(Field(), c.field) << c.keys;
    EXPECT_TRUE(CellsHaveAttr(kLine, kColumn, kColumn + 7, kInputAttr)) << c.keys;
    EXPECT_EQ(WhereX(), kColumn + 8) << c.keys;
    EXPECT_EQ(WhereY(), kLine) << c.keys;
    EXPECT_EQ(screen.attr, kNormalAttr) << c.keys;
  }
}

TEST(CentreCountEntry, TypedDigitsInInputColoursErasedCellsNormal) {
  TypeWithoutEnter(0, "05");
  EXPECT_EQ(Field(), "05      ");  // leading zeros show while typing
  EXPECT_TRUE(CellsHaveAttr(kLine, kColumn, kColumn + 1, kInputAttr));
  EXPECT_EQ(WhereX(), kColumn + 2);

  TypeWithoutEnter(0, "123\x08");
  EXPECT_EQ(Field(), "12      ");
  EXPECT_TRUE(CellsHaveAttr(kLine, kColumn, kColumn + 1, kInputAttr));
  EXPECT_TRUE(CellsHaveAttr(kLine, kColumn + 2, kColumn + 2, kNormalAttr));
  EXPECT_EQ(WhereX(), kColumn + 2);

  TypeWithoutEnter(0, "123\x1b");
  EXPECT_EQ(Field(), "        ");
  EXPECT_TRUE(CellsHaveAttr(kLine, kColumn, kColumn + 2, kNormalAttr));
  EXPECT_EQ(WhereX(), kColumn);

  TypeWithoutEnter(34, "35");  // the dropped digit leaves nothing on the screen but rings
  EXPECT_EQ(Field(), "3       ");
  EXPECT_EQ(WhereX(), kColumn + 1);
  EXPECT_EQ(screen.bells, 1);
}

TEST(CentreCountEntry, LeadingZerosStopAtTheFieldWidth) {
  // Zeros never make the value full, so the field alone limits them: a ninth digit rings.
  EXPECT_EQ(Enter(34, "000000005\r"), 0);
  EXPECT_EQ(screen.bells, 1);
  EXPECT_EQ(Field(), "       0");
  EXPECT_EQ(WhereX(), kColumn + 8);

  EXPECT_EQ(Enter(34,
                  "0000000"
                  "5\r"),
            5);
  EXPECT_EQ(screen.bells, 0);
}

TEST(CentreCountEntry, NegativeTotalStopsTheRun) {
  // Every digit would pass a negative bound, so no number could ever be finished.
  StartTestConsole("1\r");
  game.totalCentres = -3;
  int32_t result = 0;
  try {
    EnterCentreCount(result);
    FAIL() << "no error stop";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_NE(end.message.find("Gesamtzahl an SCs"), std::string::npos);
  }
}

TEST(CentreCountEntry, ADroppedDigitRingsWhereItWouldHaveBeenEchoed) {
  TypeWithoutEnter(34, "35");
  EXPECT_EQ(TakeMirrorEvents(), "3\a");
  TypeWithoutEnter(0, "32768");
  EXPECT_EQ(TakeMirrorEvents(), "3276\a");
}

}  // namespace
