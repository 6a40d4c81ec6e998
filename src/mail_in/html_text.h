#pragma once
// An HTML text part as plain lines, the way a mail program shows it: head, style and script are
// dropped; br and the start and end of a block (p, div, tr, li, blockquote, ...) end a line;
// every blockquote adds a quote level (">" before the line); pre keeps its line breaks; any other
// run of white space in the source is one blank, none at the start or end of a line; &nbsp; is a
// blank that does not collapse.

#include <string>
#include <string_view>

// HTML with more elements than this is no mail that a person wrote; libxml2 would hold every one
// of them in memory.
inline constexpr std::size_t kMostHtmlElements = 200000;

// True when the HTML has more than kMostHtmlElements tags.
bool IsTooLargeHtml(std::string_view html);

// UTF-8 HTML in, UTF-8 lines ending in LF out. Parsed by libxml2's HTML parser, which repairs
// what it can and never fails on bad markup.
std::string HtmlToText(std::string_view html);
