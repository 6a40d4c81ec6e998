// Each step from the bytes of a text to plain UTF-8 lines, on its own.

#include <gtest/gtest.h>

#include <string>

#include "mail_in/text_decoding.h"

namespace {

TEST(DecodeCharset, TrustsADeclaredCharsetThatCanBeRead) {
  const struct {
    std::string bytes;
    std::string charset;
    std::string text;
  } cases[] = {
      {"J\xc3\xb6rg\r\n", "utf-8", "Jörg\n"},
      {"J\xc3\xb6rg\r\n", "UTF8", "Jörg\n"},
      {"J\xf6rg \x80\r\n", "windows-1252", "Jörg €\n"},
      // ISO-8859-1 is read as the Windows-1252 that mail programs send under its name.
      {"J\xf6rg \x96"
       "5\n",
       "ISO-8859-1", "Jörg –5\n"},
      {"J\xf6rg\n", "latin1", "Jörg\n"},
      {"\xf0\xd2\xc9\xd7\xc5\xd4", "koi8-r", "Привет"},
      {"\xef\xbb\xbftorvel", "utf-8", "torvel"},
      // Without a charset, or one that is unknown or wrong: UTF-8 when valid, else Windows-1252.
      {"J\xc3\xb6rg", "", "Jörg"},
      {"J\xf6rg \x96"
       "5",
       "", "Jörg –5"},
      {"J\xf6rg", "x-unbekannt", "Jörg"},
      {"J\xc3\xb6rg", "x-unbekannt", "Jörg"},
      {"\x96"
       "5",
       "utf-8", "–5"},
      {"\x96"
       "5",
       "us-ascii", "–5"},
      {"a\r\nb\r\n\r\n", "", "a\nb\n\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeCharset(c.bytes, c.charset), c.text) << c.charset << ": " << c.bytes;
  }
}

TEST(DecodeTextFile, TheByteOrderMarkDecides) {
  EXPECT_EQ(DecodeTextFile("\xef\xbb\xbfJ\xc3\xb6rg\r\n"), "Jörg\n");
  EXPECT_EQ(DecodeTextFile(std::string("\xff\xfeJ\0\xf6\0r\0g\0\r\0\n\0", 14)), "Jörg\n");
  EXPECT_EQ(DecodeTextFile(std::string("\xfe\xff\0J\0\xf6\0r\0g", 10)), "Jörg");
  EXPECT_EQ(DecodeTextFile("J\xc3\xb6rg"), "Jörg");
  EXPECT_EQ(DecodeTextFile("J\xf6rg"), "Jörg");
}

TEST(Unflow, JoinsSoftLineBreaksQuoteDepthByQuoteDepth) {
  const struct {
    std::string flowed;
    bool delSp;
    std::string text;
  } cases[] = {
      {"Land 1, England (Pfund, Kurs 1.50, \n100): +500\n", false,
       "Land 1, England (Pfund, Kurs 1.50, 100): +500\n"},
      {"> Land 1, England (Pfund, Kurs 1.50, \n> 100): +500\n", false,
       "> Land 1, England (Pfund, Kurs 1.50, 100): +500\n"},
      {">> a \n>> b\n", false, ">> a b\n"},
      // A line to fill ends in a colon, not a blank, so it is never joined to the next.
      {"> Land 1:\n> Land 2:\n", false, "> Land 1:\n> Land 2:\n"},
      // With DelSp=yes the blank before a soft break was added by the sender and goes.
      {"> Land 1, England (Pfund, Ku \n> rs 1.50): -5\n", true,
       "> Land 1, England (Pfund, Kurs 1.50): -5\n"},
      {"> Land 1, England (Pfund, Ku \n> rs 1.50): -5\n", false,
       "> Land 1, England (Pfund, Ku rs 1.50): -5\n"},
      // Space-stuffing goes; a change of depth ends a paragraph; so does the signature's mark.
      {" From here\n", false, "From here\n"},
      {"> quoted \nnot quoted\n", false, "> quoted \nnot quoted\n"},
      {"-- \nCora\n", false, "-- \nCora\n"},
      {"a \nb \n", false, "a b \n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Unflow(c.flowed, c.delSp), c.text) << c.flowed;
}

}  // namespace
