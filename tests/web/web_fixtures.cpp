/*
 * Fills the global game state with a turn computed from its number alone, and turns that state
 * into report pages and archive folders. SetUpSyntheticTurn comes first, since PageOfTurn and
 * FileTurn take no turn of their own but report whatever the state holds. FileTurn also moves the
 * state on to the next turn, so a record or page of the filed turn must be taken before it.
 */
#include "web_fixtures.h"

#include <fstream>
#include <iterator>

#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "market/housekeeping.h"
#include "market/market_update.h"
#include "market/valuation.h"
#include "reports/html_report.h"
#include "reports/tab_report.h"
#include "state/cp437.h"
#include "state/game_state.h"

void SetUpSyntheticTurn(int k, int variant) {
  ResetGameState();
  game.gameFileName = "SYNTH";
  game.gameName = std::string("Börse & <Co> \"1\""_cp);
  game.variantName = "Klassisch\tmit Tab";
  game.gameMasterName = "Hans \x01 Spielleiter";
  game.seasonsPerYear = 2;
  SeasonNameAt(1) = std::string("Frühjahr"_cp);
  SeasonNameAt(2) = "Herbst";
  // Two seasons make a year: k = 3 gives season 2 of 1902, k = 4 season 1 of 1903.
  game.currentSeason = static_cast<int16_t>(k % 2 + 1);
  game.currentYear = static_cast<int16_t>(1901 + k / 2);
  game.lastYear = 1903;
  game.centreChangeSeason = 2;
  game.unitsPerTick = 10;
  game.nextDeadline = "bald";
  const std::string names[] = {"Nord\tland", std::string("Süd<reich>"_cp), "Westmark", "Ostmark"};
  // A backslash before "x41" must stay a backslash in the history.
  const std::string currencies[] = {"Krone", "T\"aler", "Gulden", "Mark\\x41"};
  game.numCountries = 4;
  for (int c = 1; c <= 4; ++c) {
    Country& country = CountryAt(c);
    country.name = names[c - 1];
    country.currency = currencies[c - 1];
    country.centres = 3 + (k + c) % 3;
    // Rates stay within 80 to 139. For k = 1, c = 2 the sum is 59 and the rate 139; variant 1
    // makes it 82, which wraps to 22 and gives 102.
    country.rate = 80 + (k * 37 + c * 11 + variant * 23) % 60;
    country.netDemand = (k - 2) * c * 10;
    if (c == 3) {
      // Westmark loses its last centres in turn 1 and is out from then on.
      country.centres = k < 1 ? 4 : 0;
      // In turn 1 the country has no centres but still a rate; from turn 2 on the rate is 0, and
      // so are the holdings set below.
      if (k > 1) country.rate = 0;
    }
  }
  const std::string pseudonyms[] = {std::string("Jörg Müller"_cp), "A\"<B>\x01", "Tab\there",
                                    std::string("Zoë & Ärger"_cp), "Ede"};
  game.numPlayers = 5;
  for (int p = 1; p <= 5; ++p) {
    Player& player = PlayerAt(p);
    player.pseudonym = pseudonyms[p - 1];
    player.cash = 10000 * p + 1234 * k + 500 * variant;
    for (int c = 1; c <= 4; ++c) {
      const auto i = static_cast<std::size_t>(c);
      player.holdings[i] = (100 * p + 170 * k * c + 90 * variant * p) % 1300;
      if (c == 3 && k > 1) player.holdings[i] = 0;
      // The remainder 0 to 8, less 4, gives orders from -1000 to 1000 in steps of 250.
      player.orders[i] = ((p * 13 + k * 7 + c * 5) % 9 - 4) * 250;
    }
  }
  PlayerAt(2).noMovesReceived = true;
  PlayerAt(4).purchasesReduced = true;
  ComputeCostPerSP();
  RankByMoney(false);
  RankBySp(false);
  // Set between the two pairs of rankings, so that the second pair already sees whether the game
  // has ended.
  game.gameOver = k == kSyntheticTurns - 1;
  RankByMoney(true);
  RankBySp(true);
  ComputeLargestHoldings();
}

std::string PageOfTurn() {
  return HtmlReportText();
}

void FileTurn(const std::string& baseName, const std::string& folderName) {
  const std::filesystem::path folder = std::filesystem::path(baseName + ".ARCHIV") / folderName;
  std::filesystem::create_directories(folder);
  // The files carry the base name without its directory: "x/SYNTH" is filed as
  // x/SYNTH.ARCHIV/1901-1/SYNTH.TAB and so on.
  const std::string files = (folder / std::filesystem::path(baseName).filename()).string();
  WriteBytes(files + ".TAB", TabReportText());
  WriteBytes(files + ".HTM", HtmlReportText());
  // Both reports must be written by now, because this call changes the state they are made from.
  FinishTurn();
  ResetTurnCommit();
  WriteGameFile(files);
  CommitTurn();
}

std::string ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps "\r\n" as it is on every platform; a file that cannot be opened reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
