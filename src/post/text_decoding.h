#pragma once
// The steps that turn the bytes of a text into UTF-8 with LF line ends, through GMime's filters.

#include <string>
#include <string_view>

namespace post {

// A mail's text part: its charset, if it names one that can be trusted, else UTF-8 when the
// bytes are valid UTF-8, else Windows-1252 (which ISO-8859-1 is read as too).
std::string DecodeCharset(std::string_view bytes, std::string_view charset);

// A text file: a byte-order mark decides (UTF-8, UTF-16 in either order), else as a text part
// without a charset.
std::string DecodeTextFile(std::string_view bytes);

}  // namespace post
