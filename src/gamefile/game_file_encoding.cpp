/*
 * Brings a game file's text to code page 437 in place if its bytes are UTF-8. IsUtf8GameFile
 * decides over the whole content, and ConvertGameFileText then decodes character by character,
 * counting lines and columns for its messages. Its loop relies on that check having passed.
 */
#include "gamefile/game_file_encoding.h"

#include "gamefile/game_file_problems.h"
#include "gamefile/text_reader.h"
#include "state/cp437.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsCharacter(long cp) {
  return cp >= 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// "U+20AC", as a character that the console cannot show is named.
std::string CodePointName(long cp) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  // At least four digits: 0xE9 becomes "U+00E9".
  for (auto v = static_cast<unsigned long>(cp); v != 0 || digits.size() < 4; v >>= 4) {
    digits.insert(digits.begin(), kHex[v & 0xFu]);
  }
  return "U+" + digits;
}

}  // namespace

bool IsUtf8GameFile(const std::string& bytes) {
  bool wide = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t start = i;
    if (!IsCharacter(cp437::DecodeUtf8At(bytes, i))) return false;
    wide = wide || i - start > 1;
  }
  // Pure ASCII gives false as well: it needs no conversion.
  return wide;
}

void ConvertGameFileText(const std::string& fileName, std::string& content) {
  if (!IsUtf8GameFile(content)) return;
  std::string text;
  text.reserve(content.size());
  // The byte order mark is skipped before counting, so the first character after it is in column
  // 1.
  std::size_t i =
      content.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
  int line = 1;
  int column = 0;
  while (i < content.size() && content[i] != kEndOfFileChar) {
    const char byte = content[i];
    ++column;
    // A line ends at CR LF, CR or LF, as the reader counts them.
    if (byte == '\n' || (byte == '\r' && (i + 1 >= content.size() || content[i + 1] != '\n'))) {
      // In CR LF only the LF gets here, so the pair counts as one line end.
      ++line;
      column = 0;
    }
    const long cp = cp437::DecodeUtf8At(content, i);
    const int mapped = cp437::FromUnicode(static_cast<char32_t>(cp));
    if (mapped >= 0) {
      text.push_back(static_cast<char>(mapped));
      continue;
    }
    ReportProblem(LineProblemText(fileName, line,
                                  "Das Zeichen " + CodePointName(cp) + " in Spalte " +
                                      std::to_string(column) +
                                      " gibt es in Codepage 437 nicht; bitte ersetzen"));
    text.push_back('?');
  }
  // From the end-of-file character on, the bytes are taken over unconverted.
  text.append(content, i);
  content = std::move(text);
}
