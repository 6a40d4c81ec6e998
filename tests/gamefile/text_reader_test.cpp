/*
 * Drives a TextCursor through short texts and checks the fields it yields, the line number it
 * stands on and whether it is at the end. ReadTextField, ReadNumberToken and SkipLine all advance
 * the same cursor, so the order of the calls in a test is part of what is checked. ParseNumber
 * works without a cursor on a token's text and is tested with a table of its own.
 */
#include "gamefile/text_reader.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// A cursor over the text, which stays alive for the test.
TextCursor FileOf(std::string content) {
  // A deque does not move its elements when it grows at the end, so cursors made earlier stay
  // valid; a vector could move the strings and with them the characters of short ones.
  static std::deque<std::string> texts;
  texts.push_back(std::move(content));
  TextCursor file;
  file.content = texts.back();
  return file;
}

// CR LF counts as one line end, not two, so the text has exactly six lines, the fifth of them
// empty. The last needs no line end, and reading beyond it gives an empty text.
TEST(TextReader, LinesEndAtCrLfAtCrAloneAndAtLfAlone) {
  TextCursor file = FileOf("eins\r\nzwei\rdrei\nvier\n\r\nsechs");
  const char* expected[] = {"eins", "zwei", "drei", "vier", "", "sechs"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(file.line, i + 1);
    EXPECT_FALSE(AtEndOfText(file));
    EXPECT_EQ(ReadTextField(file), expected[i]);
  }
  EXPECT_TRUE(AtEndOfText(file));
  EXPECT_EQ(ReadTextField(file), "");
}

// The long line has 300 characters. The 45 beyond the limit are dropped with the rest of the line
// and do not turn up as the next field.
TEST(TextReader, ATextKeepsItsBlanksAndIsCutAt255Characters) {
  const std::string longLine = "  " + std::string(298, 'x');
  TextCursor file = FileOf(longLine + "\r\n Nord \r\n");
  EXPECT_EQ(ReadTextField(file), longLine.substr(0, 255));
  EXPECT_EQ(ReadTextField(file), " Nord ");
  EXPECT_EQ(file.line, 3);
}

TEST(TextReader, CtrlZEndsTheFile) {
  // The literal is split because c and d are hex digits and would otherwise become part of the \x
  // escape.
  TextCursor file = FileOf(
      "ab\x1a"
      "cd\r\n  5\r\n");
  EXPECT_EQ(ReadTextField(file), "ab");
  EXPECT_TRUE(AtEndOfText(file));
  EXPECT_EQ(ReadTextField(file), "");
  EXPECT_EQ(ReadNumberToken(file).text, "");
  // Skipping must not carry the cursor over the Ctrl-Z to the text behind it.
  SkipLine(file);
  EXPECT_TRUE(AtEndOfText(file));
}

TEST(TextReader, ANumberIsFoundAcrossBlankLinesAndItsCommentIsSkipped) {
  TextCursor file = FileOf("\r\n \t\n\r   42 (Kommentar 7)\r\nweiter\r\n");
  const NumberToken token = ReadNumberToken(file);
  EXPECT_EQ(token.text, "42");
  EXPECT_EQ(token.line, 4);
  EXPECT_FALSE(token.tooLong);
  EXPECT_EQ(ReadTextField(file), "weiter");
  EXPECT_EQ(file.line, 6);
}

TEST(TextReader, ANumberEndsAtAnyControlCharacterAndAtTheEnd) {
  TextCursor file = FileOf("7\t(Jahr)\r\n8\x1a");
  EXPECT_EQ(ReadNumberToken(file).text, "7");
  EXPECT_EQ(ReadNumberToken(file).text, "8");
  EXPECT_TRUE(AtEndOfText(file));
}

TEST(TextReader, ANumberTextLongerThan32CharactersIsMarked) {
  // The first number has 33 characters. Its kept part is all zeros, so without the mark it would
  // pass for 0 instead of 5. The second has exactly 32 and is still whole.
  TextCursor file = FileOf(std::string(32, '0') + "5 (Zahl)\r\n" + std::string(32, '1') + "\r\n");
  const NumberToken tooLong = ReadNumberToken(file);
  EXPECT_EQ(tooLong.text, std::string(32, '0'));
  EXPECT_TRUE(tooLong.tooLong);
  const NumberToken exact = ReadNumberToken(file);
  EXPECT_EQ(exact.text, std::string(32, '1'));
  EXPECT_FALSE(exact.tooLong);
  EXPECT_EQ(exact.line, 2);
}

TEST(TextReader, SkipLineTakesOneWholeLineWhateverItHolds) {
  TextCursor file = FileOf("*---*\r\n\r\n== x ==\nA");
  SkipLine(file);
  SkipLine(file);
  SkipLine(file);
  EXPECT_EQ(ReadTextField(file), "A");
}

// valid is about the syntax alone and fits32 about the range, so a well-formed number can be valid
// and still not fit.
struct NumberCase {
  const char* text;
  bool valid;
  bool fits32;
  int64_t value;
};

TEST(TextReader, NumberSyntaxAndRange) {
  // A $ after the optional sign starts a hexadecimal number: $1F is 16 + 15 = 31. Its digits are a
  // magnitude, not a bit pattern, so $80000000 is too large while -$80000000 is just the lowest
  // 32-bit value.
  const NumberCase cases[] = {
      {"0", true, true, 0},
      {"+7", true, true, 7},
      {"-25", true, true, -25},
      {"-0", true, true, 0},
      {"0007", true, true, 7},
      {"$1F", true, true, 31},
      {"$1f", true, true, 31},
      {"-$10", true, true, -16},
      {"+$0a", true, true, 10},
      {"2147483647", true, true, 2147483647},
      {"-2147483648", true, true, -2147483648LL},
      {"$7FFFFFFF", true, true, 2147483647},
      {"-$80000000", true, true, -2147483648LL},
      {"2147483648", true, false, 0},
      {"-2147483649", true, false, 0},
      {"$80000000", true, false, 0},
      {"$FFFFFFFF", true, false, 0},
      {"4294967296", true, false, 0},
      {"99999999999999999999999999999999", true, false, 0},
      {"", false, false, 0},
      {"+", false, false, 0},
      {"-", false, false, 0},
      {"$", false, false, 0},
      {"-$", false, false, 0},
      {"5(", false, false, 0},
      {"1.5", false, false, 0},
      {"1,5", false, false, 0},
      {"$G", false, false, 0},
      {"0x10", false, false, 0},
      {"--1", false, false, 0},
      {"+-1", false, false, 0},
      {"$-1", false, false, 0},
      {"$$1", false, false, 0},
      {"12a", false, false, 0},
      {"*------*", false, false, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedNumber n = ParseNumber(c.text);
    EXPECT_EQ(n.valid, c.valid);
    EXPECT_EQ(n.fits32, c.fits32);
    // The value is compared only for numbers that fit; the zeros in the other rows are fillers.
    if (c.fits32) {
      EXPECT_EQ(n.value, c.value);
    }
  }
}

}  // namespace
