#include "forms/short_text.h"

std::string ShortenedText(std::string_view utf8, std::size_t most) {
  std::size_t characters = 0;
  std::size_t cut = 0;  // where the text is cut when it is too long
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    ++characters;
    if (characters == most - 2) cut = i;
    if (characters > most) return std::string(utf8.substr(0, cut)) + "...";
  }
  return std::string(utf8);
}
