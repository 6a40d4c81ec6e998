// The texts of a mail: the report in UTF-8, the mail's text and its HTML form.

#include "mail_out/mail_text.h"

#include <gtest/gtest.h>

namespace {

// Checks the functions that build a mail's text. The report is converted from code page 437 to
// UTF-8, MailText puts it between greeting and form, and MailHtml wraps the finished text in a
// page, escaped as Utf8AsHtmlText does it.
TEST(ReportInUtf8, ConvertsEveryLineFromCodePage437) {
  const std::string aus = "Ver\x84nderung: \x01  \r\n\r\nGr\xE1\xE1\x65\r\n";
  EXPECT_EQ(ReportInUtf8(aus), "Veränderung: ☺  \r\n\r\nGrßße\r\n");
  // ReportLines also turns CR LF into LF; blanks at the end of a line stay in both results.
  EXPECT_EQ(ReportLines(aus), "Veränderung: ☺  \n\nGrßße\n");
}

TEST(MailText, IsGreetingReportAndForm) {
  EXPECT_EQ(MailText("Jörg", "Börse", "Herbst 1905", "https://example.org/bsp/zuege/1905-2.htm",
                     "Bericht\n\n", "Formular\r\nZeile\x01 2\r\n"),
            "Hallo Jörg,\n\nhier ist die Auswertung für Herbst 1905 der Partie Börse.\n"
            "Die Seite des Zuges: https://example.org/bsp/zuege/1905-2.htm\n\n"
            "Bericht\n\n\nFormular\nZeile☺ 2\n");
  // Without an address the line about the page is left out, and a form whose last line is not
  // ended gets its line end.
  EXPECT_EQ(MailText("A", "B", "Herbst 1905", "", "Bericht\n", "Letzte Zeile ohne Ende"),
            "Hallo A,\n\nhier ist die Auswertung für Herbst 1905 der Partie B.\n\n"
            "Bericht\n\nLetzte Zeile ohne Ende\n");
  EXPECT_EQ(MailText("A", "B", "Herbst 1905", "", "Bericht\n", ""),
            "Hallo A,\n\nhier ist die Auswertung für Herbst 1905 der Partie B.\n\nBericht\n");
}

TEST(Utf8AsHtmlText, IsPlainAsciiWithReferences) {
  // Invalid or cut-off bytes become U+FFFD, and a character beyond U+FFFF one reference, not two
  // surrogates.
  const struct {
    std::string text, html;
  } cases[] = {
      {"a&<>\"b'", "a&amp;&lt;&gt;&quot;b'"},
      {"ä ß ☺", "&#228; &#223; &#9786;"},
      {"\t\n", "\t\n"},
      {"\x01\x7F", "&#9786;&#8962;"},
      {"\xFF x \xC3", "&#65533; x &#65533;"},
      {"𝄞", "&#119070;"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8AsHtmlText(c.text), c.html) << c.text;
}

TEST(MailHtml, HoldsTheTextInOnePreElement) {
  EXPECT_EQ(MailHtml("Börse: Auswertung", "Hallo <A>,\n\nText\n"),
            "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\" />\n"
            "<title>B&#246;rse: Auswertung</title>\n</head>\n<body>\n"
            "<pre>Hallo &lt;A&gt;,\n\nText\n</pre>\n</body>\n</html>\n");
}

}  // namespace
