/*
 * Converts whole texts between code page 437 and UTF-8 with the header's tables and
 * single-character functions. Towards UTF-8 every byte has a form; the way back can fail.
 */
#include "state/cp437.h"

namespace cp437 {

void AppendUtf8(std::string& out, std::string_view text) {
  // Printable ASCII stands for itself: such runs, most of every text, go in whole.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t plain = i;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F) ++plain;
    out.append(text.data() + i, plain - i);
    if (plain == text.size()) break;
    AppendUtf8(out, static_cast<unsigned char>(text[plain]));
    i = plain + 1;
  }
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  // A lower bound only: "ä" grows from one byte to two.
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

bool FromUtf8(std::string_view utf8, std::string& text) {
  text.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = DecodeUtf8At(utf8, i);
    // On failure `text` keeps what was converted so far, so callers must go by the result.
    if (cp < 0) return false;
    const int mapped = FromUnicode(static_cast<char32_t>(cp));
    if (mapped < 0) return false;
    text.push_back(static_cast<char>(mapped));
  }
  return true;
}

}  // namespace cp437
