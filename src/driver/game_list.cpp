#include "driver/game_list.h"

#include <string_view>

namespace {

constexpr std::size_t kWidest = 79;  // a text in column 80 would wrap to the next line
constexpr std::string_view kLead = " Vorhandene Partien: ";
constexpr std::string_view kMore = ", ...";

}  // namespace

std::string GameListLine(const std::vector<std::string>& games) {
  if (games.empty()) return {};
  std::string all(kLead);
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (i > 0) all += ", ";
    all += games[i];
  }
  if (all.size() <= kWidest) return all;
  std::string line(kLead);
  for (std::size_t i = 0; i < games.size(); ++i) {
    const std::size_t grown = line.size() + (i > 0 ? 2 : 0) + games[i].size();
    if (grown + kMore.size() > kWidest) break;
    if (i > 0) line += ", ";
    line += games[i];
  }
  // Not even the first name fits: the dots stand alone.
  line += line.size() == kLead.size() ? kMore.substr(2) : kMore;
  return line;
}
