/*
 * Fills the global game state with the finished results of a turn, so that report texts can be
 * built from known numbers without running the turn. Each setup function begins with
 * ResetGameState and then writes the game, its countries and its players, so nothing is carried
 * over from an earlier test and a test can change single fields afterwards. Money and SP amounts
 * are in hundredths; countries, players and places count from 1. DataFile and ReportLines serve
 * the comparison of the finished texts.
 */
#include "report_states.h"

#include <fstream>
#include <sstream>

#include "state/cp437.h"
#include "state/game_state.h"

namespace {

// The rate is in hundredths (118 is 1.18), while costPerSP is passed as the plain value.
// largestHolding is left to the callers, since it depends on the players' holdings.
void SetCountry(int c, const char* name, const char* currency, int32_t centres, int32_t rate,
                int32_t netDemand, long double costPerSP) {
  Country& country = CountryAt(c);
  country.name = name;
  country.currency = currency;
  country.centres = centres;
  country.rate = rate;
  country.netDemand = netDemand;
  country.costPerSP = Real48::From(costPerSP);
}

// The two ranks are places before the turn; the places after it stand in game.moneyOrder and
// game.spOrder.
struct Values {
  int32_t moneyBefore, moneyAfter, moneyRank, spBefore, spAfter, spRank;
};

void SetPlayer(int p, std::string_view pseudonym, int32_t cash,
               std::initializer_list<int32_t> holdings, std::initializer_list<int32_t> orders,
               const Values& v) {
  Player& player = PlayerAt(p);
  player.pseudonym = std::string(pseudonym);
  player.cash = cash;
  // Slot 0 is skipped so that the index is the country number. The lists must not be longer than
  // the player's arrays; slots past the end of a list keep their reset value.
  std::size_t c = 1;
  for (const int32_t h : holdings) player.holdings[c++] = h;
  c = 1;
  for (const int32_t o : orders) player.orders[c++] = o;
  player.moneyBefore = v.moneyBefore;
  player.moneyAfter = v.moneyAfter;
  player.moneyRank = v.moneyRank;
  player.spBefore = v.spBefore;
  player.spAfter = v.spAfter;
  player.spRank = v.spRank;
}

}  // namespace

void SetUpExampleTurn() {
  ResetGameState();
  game.gameFileName = "BEISPIEL";
  game.gameName = "Beispiel";
  game.variantName = "Standard";
  game.gameMasterName = "Hugo";
  game.seasonsPerYear = 2;
  SeasonNameAt(1) = std::string("Frühjahr"_cp);
  SeasonNameAt(2) = "Herbst";
  game.currentSeason = 2;
  game.currentYear = 1905;
  game.centreChangeSeason = 2;
  game.unitsPerTick = 100;
  game.nextDeadline = "12.04.2003";
  game.numCountries = 3;
  // Franc: 5 -> 6 centres, rate 1.20 -> 1.18 by 217 units sold net. Lira: 3 -> 0 centres, rate
  // 0.80 -> 0.79 by 150 units sold. Peseta: out long ago; its last cost per SP is stale.
  SetCountry(1, "Frankreich", "Franc", 6, 118, -217, 118.0L / 6.0L);
  SetCountry(2, "Italien", "Lira", 0, 79, -150, 80.0L / 3.0L);
  SetCountry(3, "Spanien", "Peseta", 0, 0, 0, 7.5L);
  game.cheapestCostPerSP = Real48::From(118.0L / 6.0L);
  game.numPlayers = 3;
  // Before the turn: Ahab 500.00 Kj, 1000 Franc, 400 Lira; Bruno 100.00 Kj, 300 Franc, 600 Lira;
  // Cora 20.00 Kj, 700 Franc, 50 Lira. Bruno's purchase is cut to what 100.00 Kj buy; Cora
  // sent nothing and sells 500 units or her whole holding of every running currency.
  SetPlayer(1, "Ahab", 34000, {1200, 300, 0}, {200, -100, 0}, {202000, 175600, 1, 8283, 8929, 1});
  // 83 Franc at the old rate of 1.20 cost 99.60, which leaves 0.40 Kj. The money after the turn is
  // 0.40 + 383 * 1.18 = 452.34; the 600 Lira add nothing, as Italien has no centres left.
  SetPlayer(2, "Bruno", 40, {383, 600, 0}, {83, 0, 0}, {94000, 45234, 2, 3717, 2300, 3});
  // SP after the turn: 660.00 Kj at 118/6 per SP give 33.56 and 200 Franc give 200 / 100 * 6 = 12,
  // together 45.56.
  SetPlayer(3, "Cora", 66000, {200, 0, 0}, {-500, -50, 0}, {90000, 89600, 3, 3733, 4556, 2});
  PlayerAt(2).purchasesReduced = true;
  PlayerAt(3).noMovesReceived = true;
  // The index is the new place and the value the player: 896.00 for player 3 beat 452.34 for
  // player 2. Entry 0 is a filler.
  game.moneyOrder = {0, 1, 3, 2};
  game.spOrder = {0, 1, 3, 2};
  // Needs the holdings set above. It gives 1200 for Franc and 600 for Lira.
  for (int c = 1; c <= game.numCountries; ++c) {
    for (int p = 1; p <= game.numPlayers; ++p) {
      const int32_t h = PlayerAt(p).holdings[static_cast<std::size_t>(c)];
      if (h > CountryAt(c).largestHolding) CountryAt(c).largestHolding = h;
    }
  }
}

void SetUpLastTurnOfSmallGame() {
  ResetGameState();
  game.gameFileName = "KLEIN";
  game.gameName = "Kleinkrieg";
  game.variantName = "Standard";
  game.gameMasterName = "Grete";
  game.seasonsPerYear = 2;
  SeasonNameAt(1) = std::string("Frühjahr"_cp);
  SeasonNameAt(2) = "Herbst";
  game.currentSeason = 2;
  game.currentYear = 1910;
  game.lastYear = 1910;
  game.centreChangeSeason = 2;
  game.unitsPerTick = 100;
  game.nextDeadline = "01.02.2004";
  game.gameOver = true;
  game.numCountries = 4;
  // Before the turn: Krone 7 centres at 1.37, Gulden 2 at 1.00, Dinar 3 at 0.41.
  SetCountry(1, "Nordland", "Krone", 8, 150, 1300, 150.0L / 8.0L);
  SetCountry(2, "Westmark", "Gulden", 0, 92, -800, 50.0L);
  SetCountry(3, "Ostreich", "Rubel", 0, 0, 0, 12.5L);
  SetCountry(4, "Suedland", "Dinar", 3, 41, 1, 41.0L / 3.0L);
  game.cheapestCostPerSP = Real48::From(41.0L / 3.0L);
  game.numPlayers = 3;
  SetPlayer(1, "Dörte"_cp, 123456, {700, 0, 0, 0}, {-500, -300, 0, -199},
            {219356, 228456, 3, 10826, 5600, 3});
  // Cash gives no SP in these final values, and an incomplete hundred of units is dropped: 2400
  // Krone and 550 Dinar are 24 * 8 + 5 * 3 = 207 SP.
  SetPlayer(2, "Egon", 37, {2400, 1200, 0, 550}, {1800, 0, 0, 0},
            {471387, 382587, 2, 26297, 20700, 2});
  SetPlayer(3, "Fritz", 500000, {2400, 100, 0, 450}, {0, -500, 0, 200},
            {857250, 878450, 1, 52277, 20400, 1});
  PlayerAt(1).noMovesReceived = true;
  PlayerAt(2).purchasesReduced = true;
  game.moneyOrder = {0, 3, 2, 1};
  // Player 2 with 207.00 SP passes player 3 with 204.00, who still leads in money, so the two
  // orders differ.
  game.spOrder = {0, 2, 3, 1};
  CountryAt(1).largestHolding = 2400;
  CountryAt(2).largestHolding = 1200;
  CountryAt(3).largestHolding = 0;
  CountryAt(4).largestHolding = 550;
}

void SetUpPlainGame(int players, int countries) {
  ResetGameState();
  game.gameFileName = "PLAIN";
  game.gameName = "Plain";
  game.gameMasterName = "GM";
  game.seasonsPerYear = 1;
  SeasonNameAt(1) = "Jahr";
  game.currentSeason = 1;
  game.currentYear = 1;
  game.nextDeadline = "bald";
  game.numCountries = static_cast<int16_t>(countries);
  for (int c = 1; c <= countries; ++c) {
    SetCountry(c, "Land", "WE", 1, 100, 0, 100.0L);
    // The last player holds the most units; without players this is 0.
    CountryAt(c).largestHolding = 100 * players;
  }
  // Without countries there is no cost to take the lowest of, so the largest 32-bit value stands
  // here.
  game.cheapestCostPerSP = Real48::From(countries > 0 ? 100.0L : 2147483647.0L);
  game.numPlayers = static_cast<int16_t>(players);
  // Money and SP amounts keep their reset values. Old rank, new place and player number agree, so
  // the tables show no moves until a test changes a rank.
  for (int p = 1; p <= players; ++p) {
    Player& player = PlayerAt(p);
    player.pseudonym = "P" + std::to_string(p);
    for (int c = 1; c <= countries; ++c) player.holdings[static_cast<std::size_t>(c)] = 100 * p;
    player.moneyRank = p;
    player.spRank = p;
    game.moneyOrder[static_cast<std::size_t>(p)] = p;
    game.spOrder[static_cast<std::size_t>(p)] = p;
  }
}

// A file that cannot be opened gives an empty string, so a comparison with a report text fails.
// TORVEL_SOURCE_DIR has to be an absolute path, because the ReportFiles tests call this after
// changing the directory.
std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(TORVEL_SOURCE_DIR) + "/tests/reports/data/" + name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\n\r\n" gives "a" and "": after the last CR LF start equals the size, so no further entry
  // is added. An empty text gives no lines, and a lone LF stays inside its line.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      lines.push_back("<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
