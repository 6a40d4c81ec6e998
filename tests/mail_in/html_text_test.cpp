// HTML parts become the lines a mail program shows.

#include <gtest/gtest.h>

#include <string>

#include "mail_in/html_text.h"

namespace {

// Blocks that follow each other end a line only once, so no empty line appears between them.
// Blanks collapse to one outside pre, each blockquote level puts one more > before its lines, and
// text that is not empty ends with a line feed.
TEST(HtmlToText, ShowsTheLinesAsAMailProgramDoes) {
  const struct {
    std::string html;
    std::string text;
  } cases[] = {
      {"<html><head><title>T</title><style>p{}</style></head><body>a<script>x()</script>b</body>"
       "</html>",
       "ab\n"},
      {"a<br>b<br><br>c", "a\nb\n\nc\n"},
      {"<p>a</p><p>b</p>x<div>c</div>d", "a\nb\nx\nc\nd\n"},
      {"<ul><li>a<li>b</ul>", "a\nb\n"},
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc\n"},
      {"  a \n\t b  <b> c </b>d ", "a b c d\n"},
      {"a&nbsp;&nbsp;b&amp;&lt;", "a\u00a0\u00a0b&<\n"},
      {"<pre>a\n  b\n\nc</pre>d", "a\n  b\n\nc\nd\n"},
      {"x<blockquote>a<br>b<blockquote>c</blockquote></blockquote>y", "x\n> a\n> b\n>> c\ny\n"},
      {"<div>Land 1:<span> +5</span></div>", "Land 1: +5\n"},
      {"", ""},
      {"<p><<<>>>&&", "<<<>>>&&\n"},
      {"<!-- [if mso]>x<![endif] -->a", "a\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html;
}

// 200000 elements are opened and none is closed, so code that called itself once per level would
// need as many stack frames.
TEST(HtmlToText, DeepNestingEndsWithoutExhaustingTheStack) {
  std::string html;
  for (int i = 0; i < 100000; ++i) html += "<blockquote><div>";
  html += "x";
  const std::string text = HtmlToText(html);
  EXPECT_NE(text.find('x'), std::string::npos);
}

}  // namespace
