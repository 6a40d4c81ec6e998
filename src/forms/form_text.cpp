/*
 * Builds one player's order form from the game state. FormLines puts the lines together in code
 * page 437, where a byte is a character, so that widths can be checked by size; FormText turns the
 * finished lines into UTF-8 for the file. Long texts go through InfoLines and CommentLines, which
 * move what does not fit onto "# " lines that the form reader skips. The first line, the last line
 * and the labels must keep the spelling that the form reader looks for.
 */
#include "forms/form_text.h"

#include <cstdio>

#include "console/number_text.h"
#include "forms/form_lines.h"
#include "forms/player_file_name.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/order_bounds.h"

namespace {

// Every line shorter than kJoinedWidth or ending in a full stop, none in a colon.
const std::vector<std::string_view>& HowToFillIn() {
  // The amounts are written out here, not taken from the limits that ReadOrderValue checks, so a
  // change to those limits has to be made here too.
  static const std::vector<std::string_view> lines = {
      "# Die Zahl in dieselbe Zeile, hinter den Doppelpunkt."_cp,
      "# +Anzahl kauft (bis 1000000 WE)."_cp,
      "# -Anzahl verkauft (bis 500 WE, nie mehr als den Bestand)."_cp,
      "# * verkauft so viel wie möglich."_cp,
      "# / verkauft 499 WE (ab einem Bestand von 499)."_cp,
      "# 0 heißt kein Handel mit diesem Land."_cp,
      "# Ein Formular ohne jede Zahl gilt nicht."_cp,
  };
  return lines;
}

std::string TurnText() {
  char key[32];
  // The year is padded to four digits for people; KennungOf writes it plain, so year 905 shows as
  // 0905-2 here and as 905-2 there. Two ints and the dash need at most 24 bytes with the closing
  // zero.
  std::snprintf(key, sizeof(key), "%04d-%d", game.currentYear, game.currentSeason);
  return std::string(key) + " (" + SeasonNameAt(game.currentSeason) + " " +
         std::to_string(game.currentYear) + ")";
}

void Append(std::vector<std::string>& lines, std::vector<std::string> more) {
  for (std::string& line : more) lines.push_back(std::move(line));
}

// The line to fill for country c, with what the player needs to decide on it; what does not fit
// goes on comment lines before it.
void AppendCountry(std::vector<std::string>& lines, const Player& player, int c) {
  const Country& country = CountryAt(c);
  const std::string land = "Land " + std::to_string(c);
  const std::string named = country.name.empty() ? land : land + ", " + country.name;
  const std::string details = country.currency + ", Kurs " + HundredthsText(country.rate, 0) +
                              ", Bestand " +
                              std::to_string(player.holdings[static_cast<std::size_t>(c)]);
  // The usual case: "Land 1, England (Pfund, Kurs 1.50, Bestand 100):" has 48 characters and stays
  // whole.
  const std::string whole = named + " (" + details + "):";
  if (whole.size() <= kFormWidth) {
    lines.push_back(whole);
  } else if (named.size() + 1 <= kFormWidth) {
    // The details move to a comment before the line to fill. Its "# " keeps the reader from taking
    // it for a second line of this country.
    Append(lines, CommentLines(land + ": " + details));
    lines.push_back(named + ":");
  } else {
    // Reached only with a long name, which moves to the comment too. "Land N:" is enough for the
    // reader, which knows the country by its number.
    Append(lines, CommentLines(land + ": " + country.name + " (" + details + ")"));
    lines.push_back(land + ":");
  }
}

}  // namespace

std::vector<std::string> FormLines(int player, std::string_view deadline,
                                   const FormSecret& secret) {
  const Player& p = PlayerAt(player);
  std::vector<std::string> lines;
  lines.emplace_back(kFormFirstLine);
  Append(lines, InfoLines("Partie: ", game.gameName));
  std::string turn = TurnText();
  // With the deadline the line grows past kJoinedWidth, and InfoLines ends it in a full stop: the
  // header's example has 48 characters before the stop.
  if (!deadline.empty()) turn += ", Abgabe bis " + std::string(deadline);
  Append(lines, InfoLines("Zug: ", turn));
  Append(lines, InfoLines("Spieler " + std::to_string(player) + ": ", p.pseudonym));
  lines.push_back("Kennung: " + KennungOf(secret, player, game.currentYear, game.currentSeason));
  lines.push_back("Bargeld: " + HundredthsText(p.cash, 0) + " Kj");
  for (const std::string_view line : HowToFillIn()) lines.emplace_back(line);
  for (int c = 1; c <= game.numCountries; ++c) {
    // The reader expects a line for exactly the countries that pass this same test, and reports
    // one that is absent.
    if (CountryAt(c).centres != 0) AppendCountry(lines, p, c);
  }
  lines.emplace_back(kFormLastLine);
  return lines;
}

std::string FormText(int player, std::string_view deadline, const FormSecret& secret) {
  std::string text;
  for (const std::string& line : FormLines(player, deadline, secret)) {
    cp437::AppendUtf8(text, line);
    text += "\r\n";
  }
  return text;
}

std::string FormFileName(int player) {
  return PlayerFileStem(player, PlayerAt(player).pseudonym) + ".txt";
}
