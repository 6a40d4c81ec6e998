/*
 * Turns game texts into XHTML content byte by byte: four markup characters become named entities,
 * printable ASCII passes unchanged, and other bytes are looked up in the cp437 table. HtmlText
 * reserves room and leaves the work to AppendHtmlText.
 */
#include "reports/html_text.h"

#include <cstdint>
#include <string>

#include "state/cp437.h"

std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendHtmlText(out, text);
  return out;
}

void AppendHtmlText(std::string& out, std::string_view text) {
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (byte >= 32 && byte <= 126) {
          out += ch;
        } else {
          out += "&#";
          // Byte 132 maps to U+00E4 and is written as &#228;.
          out += std::to_string(static_cast<uint32_t>(cp437::kUnicode[byte]));
          out += ';';
        }
    }
  }
}
