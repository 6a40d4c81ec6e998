#pragma once
// Texts of the game (names, season, deadline) inside the XHTML page.

#include <string>
#include <string_view>

// The text as the page shows it: &, <, > and " as character references, so that a name can
// neither break the markup nor end an attribute, and every byte outside 32..126 as the decimal
// character reference of the character that the console shows for it (control bytes as their
// code page 437 glyphs, byte 0 as a blank). The page is thus plain ASCII and reads the same in
// every browser, whatever encoding it assumes, and a control byte cannot make it malformed.
std::string HtmlText(std::string_view text);
// The same, appended to out.
void AppendHtmlText(std::string& out, std::string_view text);
