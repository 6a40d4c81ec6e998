#pragma once
// The steps that turn the bytes of a text into plain UTF-8 lines, each from text to text.

#include <string>
#include <string_view>

// The bytes of a mail's text part in UTF-8 with LF line ends, decoded by GMime's charset and
// line-end filters. A missing, unknown or ASCII charset and UTF-8 that is not valid are read as
// UTF-8 when the bytes are valid UTF-8, else as Windows-1252 (which mail programs send under
// ISO-8859-1 too, so that is read as Windows-1252 as well). A byte-order mark at the start goes.
std::string DecodeCharset(std::string_view bytes, std::string_view charset);

// The bytes of a text file in UTF-8 with LF line ends: a byte-order mark decides (UTF-8,
// UTF-16 in either order), otherwise as for a text part without a charset.
std::string DecodeTextFile(std::string_view bytes);

// A text sent as format=flowed (RFC 3676) with its soft line breaks joined again, quote depth by
// quote depth; with delSp the blank before each soft break goes too. Quote marks come out as
// ">" per level and one blank.
std::string Unflow(std::string_view text, bool delSp);
