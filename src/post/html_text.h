#pragma once
// An HTML text part as the plain lines a mail program shows, through libxml2's HTML parser.

#include <string>
#include <string_view>

namespace post {

// UTF-8 HTML in, UTF-8 lines ending in LF out (mail_in/html_text.h says which lines).
std::string HtmlToText(std::string_view html);

}  // namespace post
