/*
 * Lists a player's orders as fixed-width entries, collected in one line that is written and
 * emptied after every third entry. Countries without centres are skipped before counting, so they
 * leave no gaps.
 */
#include "orders/order_summary.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_text.h"
#include "orders/player_tables.h"
#include "state/game_state.h"

namespace {

constexpr int kEntriesPerLine = 3;
constexpr std::size_t kNameWidth = 16;
constexpr std::size_t kOrderWidth = 9;

// " " + name + order = 26 columns; three of them stay clear of column 80, which would wrap.
void AppendSummaryEntry(std::string& line, const Country& country, int32_t order) {
  // Cutting the name to 16 characters also keeps the unsigned subtraction below from wrapping.
  const std::string_view name = std::string_view(country.name).substr(0, kNameWidth);
  line += ' ';
  line += name;
  line.append(kNameWidth - name.size(), ' ');
  const std::string text = (order > 0 ? "+" : "") + IntText(order);
  // "+1000000" has 8 characters and gets one blank; a text wider than the field is written whole.
  if (text.size() < kOrderWidth) line.append(kOrderWidth - text.size(), ' ');
  line += text;
}

}  // namespace

void WriteOrderSummary(int16_t p) {
  Player& player = PlayerAt(p);
  std::string line;
  int entries = 0;
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    if (country.centres == 0) continue;
    AppendSummaryEntry(line, country, OrderOf(player, c));
    if (++entries == kEntriesPerLine) {
      WriteLine(line);
      line.clear();
      entries = 0;
    }
  }
  // Writes an unfinished line: 20 entries make six full lines and one of two.
  if (!line.empty()) WriteLine(line);
}
