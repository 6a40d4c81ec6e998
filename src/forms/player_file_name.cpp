/*
 * Builds ASCII file names from a code page 437 pseudonym in one pass over its bytes, each spelled
 * out or taken as a separator, before the length cut and the number prefix.
 */
#include "forms/player_file_name.h"

#include <cstdio>

#include "state/cp437.h"

namespace {

constexpr std::size_t kMaxNameLength = 40;

// The letters of the name for one code page 437 byte; empty for a character that separates.
std::string_view Spelling(char ch, char& single) {
  switch (ch) {
    case "ä"_cp[0]:
      return "ae";
    case "ö"_cp[0]:
      return "oe";
    case "ü"_cp[0]:
      return "ue";
    case "ß"_cp[0]:
      return "ss";
    case "Ä"_cp[0]:
      return "Ae";
    case "Ö"_cp[0]:
      return "Oe";
    case "Ü"_cp[0]:
      return "Ue";
    default:
      break;
  }
  const bool letterOrDigit =
      (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
  if (!letterOrDigit) return {};
  single = ch;
  // The view points into the caller's `single`, which must outlive it.
  return std::string_view(&single, 1);
}

void TrimDashes(std::string& name) {
  while (!name.empty() && name.back() == '-') name.pop_back();
}

}  // namespace

std::string PlayerFileStem(int player, std::string_view pseudonym) {
  std::string name;
  bool separated = false;
  for (const char ch : pseudonym) {
    char single = 0;
    const std::string_view letters = Spelling(ch, single);
    if (letters.empty()) {
      separated = true;
      continue;
    }
    // Written only once a letter follows, so separators at either end leave no dash.
    if (separated && !name.empty()) name += '-';
    separated = false;
    name += letters;
  }
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  // The cut can end on a dash: 39 letters, "-" and more letters leave 39 characters.
  TrimDashes(name);
  if (name.empty()) name = "Spieler";
  char number[16];
  // Two digits are a minimum: player 100 gives "100-".
  std::snprintf(number, sizeof(number), "%02d-", player);
  return number + name;
}

std::string MailFileName(int player, std::string_view pseudonym) {
  return PlayerFileStem(player, pseudonym) + ".eml";
}
