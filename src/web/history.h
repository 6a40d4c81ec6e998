#pragma once
// The history of a game for its web folder: one record per saved turn with what the reports of
// that turn show of the market and of the standings after it. The folder keeps it in
// verlauf.txt, one line per turn in the order of the game, so that a turn adds its line and the
// game's page is drawn from the file without going through the archive.
//
// The file is plain ASCII, every line ended by CR LF. Its first line is "torvel-Verlauf 1".
// Every further line is one turn, its fields separated by a tab:
//   year, season (the turn's number in its year), season name, "1" when the game ended with
//   the turn and "0" otherwise, game name, variant, game master,
//   the number of countries, then for each country: name, currency, centres, rate,
//   the number of players, then for each player: pseudonym, money value, SP value, place in
//   the money table, place in the SP table.
// Numbers are decimal; money and rates in hundredths of a Kujambel, SP values in hundredths of
// an SP. A country without centres has the rate 0, as the reports show it none. A text keeps
// every byte of the game's code page 437 text: a byte outside 32..126, and the backslash, is
// written as \x and two hexadecimal digits (a tab as \x09, "ö" as \x94), every other byte as
// itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

struct CountryPoint {
  Text name;
  Text currency;
  int32_t centres = 0;
  int32_t rate = 0;  // 0.01 Kj per unit; 0 when the country has no centres

  bool operator==(const CountryPoint&) const = default;
};

struct PlayerPoint {
  Text pseudonym;
  int32_t money = 0;       // money value after the turn, 0.01 Kj
  int32_t sp = 0;          // SP value after the turn, 0.01 SP
  int32_t moneyPlace = 0;  // place in the money table after the turn, 1 = first
  int32_t spPlace = 0;     // place in the SP table after the turn

  bool operator==(const PlayerPoint&) const = default;
};

struct TurnRecord {
  int16_t year = 0;
  int16_t season = 0;
  Text seasonName;
  bool gameOver = false;  // the SP values are the final ones
  Text gameName;
  Text variantName;
  Text gameMasterName;
  std::vector<CountryPoint> countries;  // countries 1..numCountries
  std::vector<PlayerPoint> players;     // players 1..numPlayers

  bool operator==(const TurnRecord&) const = default;
};

// The evaluated turn from the game state as the reports read it: after the valuation after the
// turn and before the end of the turn advances the season.
TurnRecord TurnRecordOfGame();

// "1905-2", as the archive names the turn's folder.
std::string TurnKeyOf(const TurnRecord& turn);
std::string TurnKeyOf(int16_t year, int16_t season);
// "Herbst 1905" (code page 437).
std::string TurnNameOf(const TurnRecord& turn);

// The turn's line of verlauf.txt, without its line end.
std::string HistoryLine(const TurnRecord& turn);
// The record of such a line (a CR at its end is allowed); false for anything else.
bool ParseHistoryLine(std::string_view line, TurnRecord& turn);

// The whole of verlauf.txt.
std::string HistoryText(const std::vector<TurnRecord>& history);
// The turns of verlauf.txt. False when it is not such a file: history is then empty and badLine
// the number of the first line that is not as it should be.
bool ParseHistory(std::string_view text, std::vector<TurnRecord>& history, int& badLine);

// Puts the turn into the history in the order of the game; a turn that is there already (a
// redo) is replaced.
void PutTurn(std::vector<TurnRecord>& history, TurnRecord turn);
// The same for the text of verlauf.txt (one that ParseHistory takes, or empty for a folder
// without a history yet): only the turn's line is written, the others are copied as they are,
// so that the work does not grow with the game beyond the copy.
std::string HistoryTextWithTurn(std::string_view text, const TurnRecord& turn);
