/*
 * Plays scripted keys into EditOrderLine on the test console and compares the number it delivers
 * with what the window shows: field text, colours, cursor, bells and the reason for a refusal. A
 * script that finishes the entry is judged by the returned order. One that runs out earlier makes
 * the editor throw RunEnd, which lets a test look at a field still being edited. The field starts
 * wherever the cursor stands, so a run needs StartTestConsole first, then GotoXY, then the editor.
 * Bounds form one signed range, with sales below zero and purchases above.
 */
#include "console/order_line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "state/cp437.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

constexpr int kColumn = 72;  // where the order dialogue puts every order field
constexpr int kLine = 11;
// Typing 2000000 against this bound drops the last zero, because the seventh digit would pass it,
// and leaves 200000.
constexpr int32_t kPurchaseBound = 1000000;
constexpr int kReasonLine = 24;

// Expected texts are written in UTF-8 but the window holds one code page byte per cell, so an
// umlaut must be converted before comparing. A failed conversion is reported without stopping the
// test.
std::string Cp437(const std::string& utf8) {
  std::string text;
  EXPECT_TRUE(cp437::FromUtf8(utf8, text));
  return text;
}

// Gives the lower bound as a negative number: a holding of 800 gives -500, 37 gives -37, and 0
// gives 0, which leaves nothing to sell.
int32_t SaleBound(int32_t holding) {
  return -std::min(500, holding);
}

struct EditorCase {
  const char* what;
  // Must end with a key that completes the entry: Enter after a digit, or a star or slash that is
  // accepted. Otherwise RunEnd escapes and fails the table test.
  std::string keys;
  int32_t holding;
  int32_t order;      // the result
  std::string shown;  // the field from column 72, as it stands on return
  // Total over the whole script, one for each refused key. With a holding of 3, "-7\r3\r" rings
  // for the 7 and for the Enter after the bare sign, so 2.
  int bells;
};

// "\x1b" is kept apart from the next literal, so a following digit is not read as hex.
const std::vector<EditorCase> kCases = {
    {"holding 0: minus and slash refused, star gives 0", "-/*", 0, 0, "0", 2},
    {"holding 3: the 7 is dropped with the bell", "-7\r3\r", 3, -3, "-3", 2},
    {"holding 498: slash refused, star sells all", "/*", 498, -498, "-498", 1},
    {"holding 499: slash sells 499", "/", 499, -499, "-499", 0},
    {"holding 500: star sells 500", "*", 500, -500, "-500", 0},
    {"holding 800: star sells at most 500", "*", 800, -500, "-500", 0},
    {"holding 500: slash still 499", "/", 500, -499, "-499", 0},
    {"a digit first implies the plus", "7\r", 0, 7, "+7", 0},
    {"zero purchase", "0\r", 0, 0, "+0", 0},
    {"zero sale", "-0\r", 1, 0, "-0", 0},
    {"the leading zero is replaced", "05\r", 0, 5, "+5", 0},
    {"a second zero stays one zero", "00\r", 0, 0, "+0", 0},
    {"zero removed, 9 dropped, Enter refused until a digit comes", "-09\r2\r", 3, -2, "-2", 2},
    {"Enter on an empty line and after a sign alone", "\r+\r5\r", 0, 5, "+5", 2},
    {"Backspace empties the line, star is available again", "+\x08*", 500, -500, "-500", 0},
    {"Backspace on an empty line",
     "\x08"
     "4\r",
     0, 4, "+4", 1},
    {"Backspace walks back over digits",
     "123\x08\x08"
     "9\r",
     0, 19, "+19", 0},
    {"Esc empties the line and the editor waits",
     "+55\x1b"
     "7\r",
     0, 7, "+7", 0},
    {"Esc after a sign",
     "-\x1b"
     "*",
     20, -20, "-20", 0},
    {"the largest purchase, a further digit dropped", "10000005\r", 0, 1000000, "+1000000", 1},
    {"a digit past the purchase bound on the way", "2000000\r", 0, 200000, "+200000", 1},
    {"star, slash and signs only on an empty line", "+*/-+5\r", 500, 5, "+5", 4},
    {"letters, blanks and other characters", "a Z.,\r1\r", 0, 1, "+1", 6},
    {"cursor and function keys: 0 and their scan code", std::string("\0H\0S\0;\0\x85", 8) + "3\r",
     0, 3, "+3", 8},
    {"a sale refused on the empty line: the digit starts no purchase until +", "-5+5\r", 0, 5, "+5",
     2},
    {"a sale refused on the empty line: Esc frees the digits again",
     "-5\x1b"
     "5\r",
     0, 5, "+5", 2},
    {"a sale refused on the empty line: star still sells what there is", "-5*", 0, 0, "0", 2},
    {"a sale of 80 against a holding of 50 keeps -8", "-80\r", 50, -8, "-8", 1},
    {"a scan code is taken like the character of that code",
     std::string("\0"
                 "5\0\r",
                 4),
     0, 5, "+5", 2},
};

TEST(OrderLineEditor, KeyTable) {
  for (const EditorCase& c : kCases) {
    SCOPED_TRACE(c.what);
    StartTestConsole(c.keys);
    GotoXY(kColumn, kLine);
    // No case expects this start value, so an editor that returned without storing a result would
    // be noticed, even where the result is 0.
    int32_t order = 12345;
    EditOrderLine(order, SaleBound(c.holding), kPurchaseBound);
    EXPECT_EQ(order, c.order);
    // Compares the whole line, so a stray character left of the field or an unerased one right of
    // it fails too.
    EXPECT_EQ(TrimmedLine(kLine), std::string(kColumn - 1, ' ') + c.shown);
    EXPECT_EQ(screen.bells, c.bells);
    // First column after the field: "-500" fills 72 to 75, so end is 76, where the cursor must
    // also stand.
    const int end = kColumn + static_cast<int>(c.shown.size());
    EXPECT_TRUE(CellsHaveAttr(kLine, kColumn, end - 1, kInputAttr));
    // Cells that once held a digit since erased must have lost the input colours as well.
    EXPECT_TRUE(CellsHaveAttr(kLine, end, kScreenColumns, kNormalAttr));
    EXPECT_TRUE(CellsHaveAttr(kLine, 1, kColumn - 1, kNormalAttr));
    EXPECT_EQ(WhereX(), end);
    EXPECT_EQ(WhereY(), kLine);
    EXPECT_EQ(screen.attr, kNormalAttr);
    EXPECT_EQ(TrimmedLine(kReasonLine), "");  // the key that finished took the reason away
  }
}

// Keys that leave the editor waiting: the field as it stands and the reason on line 24.
struct ReasonCase {
  // Must stop before any key that completes the entry, since the test relies on the script running
  // out inside the editor.
  std::string keys;
  int32_t holding;
  std::string shown;
  std::string reason;  // UTF-8
};

// Only the reason of the last key remains: after "-7\r" with a holding of 3, the refused 7 has put
// its text there, then Enter replaces it with its own.
const std::vector<ReasonCase> kReasonCases = {
    {"-", 0, "", " Verkauf nicht möglich: kein Bestand"},
    {"-5", 0, "", " Verkauf nicht möglich: kein Bestand; ein Kauf beginnt mit \"+\""},
    {"-0", 0, "", " Verkauf nicht möglich: kein Bestand; ein Kauf beginnt mit \"+\""},
    {"-80", 50, "-8", " höchstens 50 verkaufbar"},
    {"-7", 3, "-", " höchstens 3 verkaufbar"},
    {"-09", 3, "-", " höchstens 3 verkaufbar"},
    {"-5009", 800, "-500", " höchstens 500 verkaufbar"},
    {"10000005", 0, "+1000000", " höchstens 1000000 kaufbar"},
    {"\r", 0, "", " Erst eine Zahl eingeben, dann <Return>"},
    {"+\r", 0, "+", " Erst eine Zahl eingeben, dann <Return>"},
    {"\x08", 0, "", " Die Zeile ist leer"},
    {"5*", 500, "+5", " \"*\" nur auf leerer Zeile (<Esc> löscht sie)"},
    {"-/", 500, "-", " \"/\" nur auf leerer Zeile (<Esc> löscht sie)"},
    {"5-", 0, "+5", " Vorzeichen nur am Anfang der Zeile"},
    {"-+", 20, "-", " Vorzeichen nur am Anfang der Zeile"},
    {"/", 37, "", " \"/\" nicht möglich: höchstens 37 verkaufbar"},
    {"/", 0, "", " \"/\" nicht möglich: kein Bestand"},
    {"a", 0, "", " Taste nicht erlaubt: Ziffern, + - * /, <Esc>, <Rückschritt>, <Return>"},
    {std::string("\0H", 2), 0, "",
     " Taste nicht erlaubt: Ziffern, + - * /, <Esc>, <Rückschritt>, <Return>"},
    // The next key that is taken clears the line; a refused one puts its own reason.
    {"a5", 0, "+5", ""},
    {"-5\x1b", 0, "", ""},
    {"-7\r", 3, "-", " Erst eine Zahl eingeben, dann <Return>"},
    {"-78\x08", 9, "-", ""},
};

TEST(OrderLineEditor, EveryRefusalSaysWhyOnLine24) {
  for (const ReasonCase& c : kReasonCases) {
    SCOPED_TRACE(c.keys);
    StartTestConsole(c.keys);
    GotoXY(kColumn, kLine);
    int32_t order = 0;
    EXPECT_THROW(EditOrderLine(order, SaleBound(c.holding), kPurchaseBound), RunEnd);
    // An empty field leaves the whole line blank, and trimming then gives an empty text instead of
    // 71 leading blanks.
    EXPECT_EQ(TrimmedLine(kLine), c.shown.empty() ? "" : std::string(kColumn - 1, ' ') + c.shown);
    EXPECT_EQ(TrimmedLine(kReasonLine), Cp437(c.reason));
    // The reason is written in normal colours although the editor waits with the input colours
    // set, so it has to switch there and back.
    EXPECT_TRUE(CellsHaveAttr(kReasonLine, 1, kScreenColumns, kNormalAttr));
    // The cursor is back in the field, the input colours on for the next key.
    EXPECT_EQ(WhereX(), kColumn + static_cast<int>(c.shown.size()));
    EXPECT_EQ(WhereY(), kLine);
    EXPECT_EQ(screen.attr, kInputAttr);
  }
}

// The plus is taken and the "a" refused, so the field has content that a reason written on its own
// line would overwrite.
TEST(OrderLineEditor, AFieldOnLine24KeepsItAndTheReasonGoesBelow) {
  StartTestConsole("+a");
  GotoXY(kColumn, kReasonLine);
  int32_t order = 0;
  EXPECT_THROW(EditOrderLine(order, SaleBound(0), kPurchaseBound), RunEnd);
  EXPECT_EQ(TrimmedLine(kReasonLine), std::string(kColumn - 1, ' ') + "+");
  EXPECT_EQ(TrimmedLine(25),
            Cp437(" Taste nicht erlaubt: Ziffern, + - * /, <Esc>, <Rückschritt>, <Return>"));
  EXPECT_EQ(WhereX(), kColumn + 1);
  EXPECT_EQ(WhereY(), kReasonLine);
}

TEST(OrderLineEditor, TheLineNeverHoldsMoreThanItsState) {
  // After "-", "0", "9" with a holding of 3 only the sign is left: the editor does not return,
  // and the cells right of it are blanks in the normal colours.
  StartTestConsole("-09");
  GotoXY(kColumn, kLine);
  int32_t order = 0;
  // Caught by hand instead of with EXPECT_THROW, so that the exit code can be checked too.
  try {
    EditOrderLine(order, SaleBound(3), kPurchaseBound);
    ADD_FAILURE() << "the editor returned without Enter";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
  EXPECT_EQ(TrimmedLine(kLine), std::string(kColumn - 1, ' ') + "-");
  EXPECT_EQ(ScreenCell(kColumn, kLine).attr, kInputAttr);
  // The line comparison trims trailing blanks and says nothing about colours, so the cell of the
  // erased zero is read directly.
  EXPECT_EQ(ScreenCell(kColumn + 1, kLine).ch, ' ');
  EXPECT_EQ(ScreenCell(kColumn + 1, kLine).attr, kNormalAttr);
  EXPECT_EQ(WhereX(), kColumn + 1);
  EXPECT_EQ(screen.bells, 1);  // for the 9
}

TEST(OrderLineEditor, ErasedCellsAreNormalBlanks) {
  StartTestConsole(
      "+123\x1b"
      "4\r");
  GotoXY(kColumn, kLine);
  int32_t order = 0;
  EditOrderLine(order, SaleBound(0), kPurchaseBound);
  EXPECT_EQ(order, 4);
  // "+123" filled columns 72 to 75 and "+4" needs only 72 and 73, so 74 and 75 are cells that Esc
  // had to blank.
  for (int x = kColumn + 2; x <= kColumn + 3; ++x) {
    EXPECT_EQ(ScreenCell(x, kLine).ch, ' ');
    EXPECT_EQ(ScreenCell(x, kLine).attr, kNormalAttr);
  }
}

TEST(OrderLineEditor, FullMagnitudeRefusesDigitsWithTheBell) {
  // With bounds as wide as the field, the last digit that fits makes the line full; a digit that
  // would carry the magnitude past 32 bits is dropped with the bell, not wrapped.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Wide {
    std::string keys;
    int32_t order;
    std::string shown;
    int bells;
  };
  // In the third case the extra 1 rings, Backspace removes the 7 and leaves 214748364, and the 3
  // then fits again, giving 2147483643.
  const std::vector<Wide> cases = {
      {"21474836471\r", kMax, "+2147483647", 1},
      {"2147483648\r", 214748364, "+214748364", 1},
      {"21474836471\x08"
       "3\r",
       2147483643, "+2147483643", 1},
      {"-2147483648\r", -214748364, "-214748364", 1},
      {"-21474836479\r", -2147483647, "-2147483647", 1},
  };
  for (const Wide& c : cases) {
    SCOPED_TRACE(c.keys);
    StartTestConsole(c.keys);
    // Starting in column 1 lets the trimmed line be compared without padding.
    GotoXY(1, 5);
    int32_t order = 0;
    EditOrderLine(order, kMin, kMax);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(TrimmedLine(5), c.shown);
    EXPECT_EQ(screen.bells, c.bells);
  }
}

TEST(OrderLineEditor, ADroppedDigitRingsWhereItWouldHaveBeenEchoedThenSaysWhy) {
  struct Case {
    const char* keys;
    int32_t lowerBound;
    int32_t upperBound;
    // The order matters here and the finished window cannot show it: the bell must come after the
    // echo of what was accepted and before the reason text.
    const char* events;  // what the terminal shows and sounds, in order (UTF-8)
  };
  const Case cases[] = {
      {"7", -3, 0, "+\a höchstens 0 kaufbar"},  // the implied plus stands first
      {"-7", -3, kPurchaseBound, "-\a höchstens 3 verkaufbar"},
      // the zero is erased before the 9 is refused
      {"-09", -3, kPurchaseBound, "-0 \a höchstens 3 verkaufbar"},
      {"10000005", -3, kPurchaseBound, "+1000000\a höchstens 1000000 kaufbar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartTestConsole(c.keys);
    GotoXY(kColumn, kLine);
    // Discards what the set-up sent, so that the events compared below come from the editor alone.
    TakeMirrorOutput();
    int32_t order = 0;
    EXPECT_THROW(EditOrderLine(order, c.lowerBound, c.upperBound), RunEnd);
    EXPECT_EQ(TakeMirrorEvents(), c.events);
    EXPECT_EQ(screen.bells, 1);
  }
}

}  // namespace
