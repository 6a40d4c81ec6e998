#include "orders/order_summary.h"

#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "orders/player_tables.h"
#include "state/game_state.h"

namespace {

constexpr int kEntriesPerLine = 3;
constexpr std::size_t kNameWidth = 16;
constexpr std::size_t kOrderWidth = 9;

// " " + name + order = 26 columns; three of them stay clear of column 80, which would wrap.
std::string SummaryEntry(const Country& country, int32_t order) {
  std::string name = country.name.substr(0, kNameWidth);
  name.resize(kNameWidth, ' ');
  std::string text = (order > 0 ? "+" : "") + IntText(order);
  if (text.size() < kOrderWidth) text.insert(0, kOrderWidth - text.size(), ' ');
  return " " + name + text;
}

}  // namespace

void WriteOrderSummary(int16_t p) {
  Player& player = PlayerAt(p);
  std::string line;
  int entries = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    if (country.centres == 0) continue;
    line += SummaryEntry(country, OrderOf(player, c));
    if (++entries == kEntriesPerLine) {
      WriteLine(line);
      line.clear();
      entries = 0;
    }
  }
  if (!line.empty()) WriteLine(line);
}
