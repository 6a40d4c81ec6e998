#include "reports/report_common.h"

#include <algorithm>
#include <utility>

#include "gamefile/atomic_write.h"

const Player& RankedPlayer(const std::array<int32_t, kMaxPlayers + 1>& order, int place) {
  // PlayerAt checks the place against the table's bounds before it is used as an index.
  PlayerAt(place);
  return PlayerAt(order[static_cast<std::size_t>(place)]);
}

int CountryColumns() {
  return std::max(0, static_cast<int>(game.numCountries));
}

int PlayerRows() {
  return std::max(0, static_cast<int>(game.numPlayers));
}

int64_t Change(int32_t after, int32_t before) {
  return static_cast<int64_t>(after) - static_cast<int64_t>(before);
}

void WriteReportFile(std::string_view extension, std::string text) {
  // The finished text itself is prepared for the commit, as closing a file written with it
  // would prepare it: a copy would cost as much as the report's lines.
  StageReplacement(game.gameFileName + std::string(extension), std::move(text));
}
