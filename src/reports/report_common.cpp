#include "reports/report_common.h"

#include <algorithm>

#include "gamefile/file_ops.h"

const Player& RankedPlayer(const std::array<int32_t, kMaxPlayers + 1>& order, int place) {
  // PlayerAt checks the place against the table's bounds before it is used as an index.
  PlayerAt(place);
  return PlayerAt(order[static_cast<std::size_t>(place)]);
}

int CountryColumns() {
  return std::max(0, static_cast<int>(game.numCountries));
}

int64_t Change(int32_t after, int32_t before) {
  return static_cast<int64_t>(after) - static_cast<int64_t>(before);
}

void WriteReportFile(std::string_view extension, const std::string& text) {
  TextFileOut file;
  CreateForWriting(file, game.gameFileName + std::string(extension));
  WriteText(file, text);
  CloseFile(file);
}
