#pragma once
// Texts of the game (names, season, deadline) inside the XHTML page.

#include <string>
#include <string_view>

// The text with &, <, > and " written as character references, so that a name can neither
// break the markup nor end an attribute; every other byte stays as held.
std::string HtmlText(std::string_view text);
