#include "reports/html_text.h"

#include <gtest/gtest.h>

#include <string>

#include "report_states.h"
#include "reports/html_report.h"
#include "reports/tab_report.h"
#include "reports/text_report.h"
#include "state/game_state.h"
#include "xhtml_check.h"

namespace {

using namespace std::string_literals;

// The references are the code points of the characters that the PC console shows for the
// bytes, taken from the code page 437 chart.
TEST(HtmlText, BytesOutsidePrintableAsciiBecomeTheirConsoleCharacters) {
  struct Case {
    std::string held;
    const char* page;
  };
  const Case cases[] = {
      {"", ""},
      {" Az09~", " Az09~"},  // 32 and 126, the ends of what stays as held
      {"'", "'"},
      {"\x94", "&#246;"},   // ö
      {"\x84", "&#228;"},   // ä
      {"\x81", "&#252;"},   // ü
      {"\x99", "&#214;"},   // Ö
      {"\x8e", "&#196;"},   // Ä
      {"\x9a", "&#220;"},   // Ü
      {"\xe1", "&#223;"},   // ß
      {"\x80", "&#199;"},   // Ç, the first byte of the upper half
      {"\xb0", "&#9617;"},  // light shade
      {"\xe3", "&#960;"},   // pi
      {"\xff", "&#160;"},   // no-break space, the last byte
      {"\x00"s, "&#32;"},   // the console shows a blank
      {"\x01", "&#9786;"},  // white smiling face
      {"\x09", "&#9675;"},  // a tab is the white circle, not a gap
      {"\x0d\x0a", "&#9834;&#9689;"},
      {"\x1b", "&#8592;"},
      {"\x1f", "&#9660;"},
      {"\x7f", "&#8962;"},  // house
      {"Gr\xe1\x94\x65", "Gr&#223;&#246;e"},
      {"<J\x94rg & \"Co\">", "&lt;J&#246;rg &amp; &quot;Co&quot;&gt;"},
      {"&#246;", "&amp;#246;"},  // a reference typed by the GM stays text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlText(c.held), c.page) << testing::PrintToString(c.held);
  }
}

// Every byte value in every kind of text of the page: the page is plain ASCII with CR LF line
// ends and still valid XHTML 1.1, while the plain-text reports keep the bytes as held.
TEST(HtmlText, EveryByteValueInTheGameTextsGivesAPlainAsciiValidPage) {
  std::string low;
  std::string high;
  for (int b = 0; b < 128; ++b) low += static_cast<char>(b);
  for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
  SetUpExampleTurn();
  game.gameName = low;
  game.variantName = high;
  game.gameMasterName = high + low;
  SeasonNameAt(2) = low;
  game.nextDeadline = high;
  PlayerAt(1).pseudonym = low;
  PlayerAt(2).pseudonym = high;
  CountryAt(1).currency = high;
  const std::string page = HtmlReportText();
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto byte = static_cast<unsigned char>(page[i]);
    const bool lineEnd =
        page.compare(i, 2, "\r\n") == 0 || (i > 0 && page.compare(i - 1, 2, "\r\n") == 0);
    ASSERT_TRUE((byte >= 32 && byte <= 126) || lineEnd) << "byte " << int(byte) << " at " << i;
  }
  EXPECT_NE(page.find("<td class=\"Name\">&#32;&#9786;&#9787;&#9829;"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"Name\">&#199;&#252;&#233;"), std::string::npos);
  EXPECT_VALID_XHTML(page);

  EXPECT_NE(TabReportText().find("\t" + high + "\t"), std::string::npos);
  EXPECT_NE(TextReportText().find("\r\n" + low), std::string::npos);
  EXPECT_NE(TextReportText().find("\r\n" + high), std::string::npos);
}

}  // namespace
