#pragma once
// Texts from a reply can be of any length; a reason names them cut short.

#include <cstddef>
#include <string>
#include <string_view>

// A UTF-8 text cut to at most `most` characters (at least 4), "..." ending what was cut.
std::string ShortenedText(std::string_view utf8, std::size_t most);
