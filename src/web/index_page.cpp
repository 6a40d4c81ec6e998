/*
 * Builds the game's whole page as one string from the turn records. IndexPage runs the helpers in
 * page order, and each appends its part to that string: head, heading, standings, list of turns,
 * charts and legend. The last record gives the names and the standings, so the history must come
 * in the order of the game. Text out of the records is escaped with HtmlText on its way in, while
 * fixed German text goes through Fixed. The chart functions of this page fill a Chart with
 * finished HTML text, which AppendChart then draws.
 */
#include "web/index_page.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/number_text.h"
#include "reports/html_text.h"
#include "state/cp437.h"
#include "web/svg_chart.h"
#include "web/web_folder.h"

namespace {

// The line end is written out as CR LF, so it does not depend on the platform. Pieces that bring
// their own line ends are appended with += instead.
void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// A fixed piece of the page, markup and text, written in code page 437: its umlauts become
// character references, everything else stays as it is.
std::string Fixed(std::string_view cp437Text) {
  // Markup characters such as < and & pass through as they are, so this is for literals only; a
  // name out of the history needs HtmlText, or a "<" in it would become a tag.
  std::string out;
  for (const char ch : cp437Text) {
    // A plain char may be signed: "ü" is byte 0x81 and would be negative, pass the test below as
    // ASCII and reach the page raw. As 129 it is looked up and becomes "&#252;".
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 128) {
      out += ch;
    } else {
      out += "&#" + std::to_string(static_cast<uint32_t>(cp437::kUnicode[byte])) + ";";
    }
  }
  return out;
}

std::string Hundredths(int64_t value) {
  return HundredthsText(value, 0);
}

// The final SP table counts whole SP, as the turn's reports show it.
std::string SpText(const TurnRecord& turn, int32_t sp) {
  // The flag is that of the turn being shown, so earlier turns keep their hundredths after the
  // game has ended. The division drops the fraction: 1299 in a final turn is shown as 12.
  return turn.gameOver ? IntText(sp / 100) : Hundredths(sp);
}

// The class names must match the markup: Verlauf is used by the list of turns and the chart
// tables, Diagramm by the charts' drawings, Legende by AddLegend.
constexpr std::string_view kStyle =
    "table.Verlauf { border: 1px solid #808080; }\r\n"
    "table.Verlauf td, table.Verlauf th { border: 1px solid #c0c0c0; padding: 2px 6px;\r\n"
    "                                     text-align: right; white-space: nowrap; }\r\n"
    "table.Verlauf th { text-align: left; background: #e8eef6; }\r\n"
    "svg.Diagramm { display: block; margin-bottom: 0.5em; }\r\n"
    "dl.Legende dt { font-weight: bold; margin-top: 0.6em; }\r\n"
    "dl.Legende img { vertical-align: bottom; }\r\n";

// The name must already be HTML text: it goes into the title unescaped, and IndexPage escapes it
// before the call.
void AddHead(std::string& out, const std::string& gameName) {
  AddLine(out, "<!DOCTYPE html>");
  AddLine(out, "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"de\" xml:lang=\"de\">");
  AddLine(out, "<head>");
  AddLine(out, " <meta charset=\"UTF-8\" />");
  AddLine(out, " <title>" + gameName + ": Verlauf der Partie</title>");
  AddLine(out, " <link rel=\"stylesheet\" type=\"text/css\" href=\"boerse.css\" />");
  out += " <style type=\"text/css\">\r\n";
  // The style text ends each of its lines itself; AddLine would put an empty line after it.
  out += kStyle;
  AddLine(out, " </style>");
  AddLine(out, "</head>");
  AddLine(out, "<body>");
}

// The number of turns is the count of records in the history, not the season number of the last
// turn, which starts again in each year.
void AddHeading(std::string& out, const TurnRecord& last, std::size_t turns) {
  AddLine(out, "<table class=\"AuswertKopf\">");
  AddLine(out, " <tr>");
  AddLine(out, "  <th id=\"Partie\">" + HtmlText(last.gameName) + "</th>");
  AddLine(out, "  <th id=\"GM\">GM: " + HtmlText(last.gameMasterName) + "</th>");
  AddLine(out, "  <th id=\"Spiel\">" + HtmlText(last.variantName) + "</th>");
  AddLine(out, " </tr>");
  AddLine(out, " <tr>");
  AddLine(out, "  <th id=\"Zug\">Stand nach " + HtmlText(TurnNameOf(last)) +
                   (last.gameOver ? " (Partie beendet)" : "") + "</th>");
  // A no-break space keeps the cell from being empty. It is written as a number because XML itself
  // does not define the name nbsp.
  AddLine(out, "  <th>&#160;</th>");
  AddLine(out,
          "  <th>" + std::to_string(turns) + (turns == 1 ? " Zug" : Fixed(" Züge"_cp)) + "</th>");
  AddLine(out, " </tr>");
  AddLine(out, "</table>");
}

// The players of the turn in the order of one of its tables.
std::vector<const PlayerPoint*> InPlaceOrder(const TurnRecord& turn, bool bySp) {
  // The pointers lead into turn.players, so the result may be used only while the record lives and
  // its players stay unchanged.
  std::vector<const PlayerPoint*> order;
  for (const PlayerPoint& player : turn.players) order.push_back(&player);
  // The sort is stable, so players who share a place stay in the order of their numbers. Players
  // 1, 2, 3 with the places 2, 1, 1 come out as 2, 3, 1.
  std::stable_sort(order.begin(), order.end(), [bySp](const PlayerPoint* a, const PlayerPoint* b) {
    return bySp ? a->spPlace < b->spPlace : a->moneyPlace < b->moneyPlace;
  });
  return order;
}

void AddStandings(std::string& out, const TurnRecord& last) {
  AddLine(out, "<h2 id=\"stand\">Stand nach " + HtmlText(TurnNameOf(last)) + "</h2>");
  AddLine(out, "<table class=\"Hochrechnung\" id=\"stand-sp\">");
  AddLine(out, last.gameOver ? Fixed(" <caption>Endgültige SP-Tabelle:</caption>"_cp)
                             : " <caption>Hochgerechnete SP-Tabelle:</caption>");
  // The place is printed from the record and not counted here, so two players who share place 1
  // both show "1.".
  for (const PlayerPoint* player : InPlaceOrder(last, true)) {
    AddLine(out, "   <tr><td>" + IntText(player->spPlace) + ".</td><td class=\"Name\">" +
                     HtmlText(player->pseudonym) + "</td><td>" + SpText(last, player->sp) +
                     " SP</td></tr>");
  }
  AddLine(out, "</table>");
  AddLine(out, "<table class=\"Hochrechnung\" id=\"stand-geld\">");
  AddLine(out, " <caption>Geldtabelle:</caption>");
  for (const PlayerPoint* player : InPlaceOrder(last, false)) {
    AddLine(out, "   <tr><td>" + IntText(player->moneyPlace) + ".</td><td class=\"Name\">" +
                     HtmlText(player->pseudonym) + "</td><td>" + Hundredths(player->money) +
                     " KJ</td></tr>");
  }
  AddLine(out, "</table>");
}

// Gives the pseudonym as HTML text, ready for a table cell. When several players share place 1,
// the one with the lowest number is shown; when none has it, as in a turn without players, a
// no-break space fills the cell.
std::string FirstBy(const TurnRecord& turn, bool bySp) {
  for (const PlayerPoint& player : turn.players) {
    if ((bySp ? player.spPlace : player.moneyPlace) == 1) return HtmlText(player.pseudonym);
  }
  return "&#160;";
}

void AddTurnList(std::string& out, const std::vector<TurnRecord>& history) {
  AddLine(out, Fixed("<h2 id=\"zuege\">Die Züge</h2>"_cp));
  AddLine(out, "<table class=\"Verlauf\" id=\"zugliste\">");
  AddLine(out, " <tr><th>Zug</th><th>Erster nach SP</th><th>Erster nach Geld</th></tr>");
  // The rows follow the history, the oldest turn first. FirstBy returns finished HTML, so its
  // result must not be escaped again.
  for (const TurnRecord& turn : history) {
    AddLine(out, " <tr><th><a href=\"" + TurnPagePath(turn) + "\">" + HtmlText(TurnNameOf(turn)) +
                     "</a></th><td>" + FirstBy(turn, true) + "</td><td>" + FirstBy(turn, false) +
                     "</td></tr>");
  }
  AddLine(out, "</table>");
}

// The charts share their turns; each series is a country or a player by its number, named as
// the latest turn that has it names it.
Chart ChartOverTurns(const std::vector<TurnRecord>& history, std::string id, std::string title,
                     std::string valueTitle) {
  Chart chart;
  chart.id = std::move(id);
  chart.title = std::move(title);
  chart.valueTitle = std::move(valueTitle);
  // Both lists get one entry per record, so an index stands for the same turn here and in the
  // values and texts that FillSeries adds. The key is built from year and season, while the name
  // holds game text and needs escaping.
  for (const TurnRecord& turn : history) {
    chart.turnLabels.push_back(TurnKeyOf(turn));
    chart.turnNames.push_back(HtmlText(TurnNameOf(turn)));
  }
  return chart;
}

// Serves countries and players alike: the member pointer picks the list in the record, label names
// a point, and value returns the number to draw and writes the table text into its last argument.
// An empty result from value leaves a gap in the line.
template <typename Point, typename Label, typename Value>
void FillSeries(Chart& chart, const std::vector<TurnRecord>& history,
                std::vector<Point> TurnRecord::*points, Label label, Value value) {
  // The longest list of the whole history sets the number of series, not that of the latest turn.
  // Turns with 6, 7 and 7 players give 7 series, the last of them with a gap in the first turn.
  std::size_t count = 0;
  for (const TurnRecord& turn : history) count = std::max(count, (turn.*points).size());
  chart.series.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    ChartSeries& series = chart.series[i];
    // Searches from the latest turn backwards, so that a changed name shows in its newest form.
    // Some turn always has entry i, because count is the longest length found.
    for (auto turn = history.rbegin(); turn != history.rend(); ++turn) {
      if (i < ((*turn).*points).size()) {
        series.label = label(((*turn).*points)[i]);
        break;
      }
    }
    series.values.reserve(history.size());
    series.texts.reserve(history.size());
    for (const TurnRecord& turn : history) {
      const std::vector<Point>& all = turn.*points;
      // A turn without this entry still adds an empty value and an empty text. Skipping it would
      // move the later values to the wrong turns.
      std::optional<int64_t> v;
      std::string text;
      // The call must come before the two push_backs, as it also fills the text.
      if (i < all.size()) v = value(turn, all[i], text);
      series.values.push_back(v);
      series.texts.push_back(std::move(text));
    }
  }
}

void AddCharts(std::string& out, const std::vector<TurnRecord>& history) {
  AddLine(out, "<h2 id=\"verlauf\">Der Verlauf</h2>");
  // The labels are escaped here because the chart puts them into its markup unchanged.
  const auto countryLabel = [](const CountryPoint& c) {
    return HtmlText(c.name) + " (" + HtmlText(c.currency) + ")";
  };
  const auto playerLabel = [](const PlayerPoint& p) { return HtmlText(p.pseudonym); };

  Chart rates = ChartOverTurns(history, "kurse", "Die Kurse", "Kj je WE");
  FillSeries(rates, history, &TurnRecord::countries, countryLabel,
             [](const TurnRecord&, const CountryPoint& c, std::string& text) {
               // A country without centres has no rate in the reports, so none here either.
               if (c.centres == 0) return std::optional<int64_t>();
               // The same number goes out twice: as text for the table under the drawing and as
               // hundredths for the position of the point.
               text = Hundredths(c.rate);
               return std::optional<int64_t>(c.rate);
             });
  AppendChart(out, rates);

  Chart sp = ChartOverTurns(history, "sp-werte", "Die SP-Werte", "SP");
  FillSeries(sp, history, &TurnRecord::players, playerLabel,
             [](const TurnRecord& turn, const PlayerPoint& p, std::string& text) {
               // The table shows whole SP for a final turn, but the point keeps its hundredths:
               // 1250 is drawn at 12.50 and shown as 12.
               text = SpText(turn, p.sp);
               return std::optional<int64_t>(p.sp);
             });
  AppendChart(out, sp);

  Chart spPlaces = ChartOverTurns(history, "sp-plaetze", Fixed("Die Plätze nach SP"_cp), "Platz");
  // With places set the axis runs downwards from place 1 at the top; without decimals its labels
  // are whole numbers rather than hundredths. The chart of the money places needs the same pair.
  spPlaces.places = true;
  spPlaces.decimals = 0;
  FillSeries(spPlaces, history, &TurnRecord::players, playerLabel,
             [](const TurnRecord&, const PlayerPoint& p, std::string& text) {
               text = IntText(p.spPlace) + ".";
               return std::optional<int64_t>(p.spPlace);
             });
  AppendChart(out, spPlaces);

  Chart money = ChartOverTurns(history, "geldwerte", "Die Geldwerte", "Kj");
  FillSeries(money, history, &TurnRecord::players, playerLabel,
             [](const TurnRecord&, const PlayerPoint& p, std::string& text) {
               text = Hundredths(p.money);
               return std::optional<int64_t>(p.money);
             });
  AppendChart(out, money);

  Chart moneyPlaces =
      ChartOverTurns(history, "geld-plaetze", Fixed("Die Plätze nach Geld"_cp), "Platz");
  moneyPlaces.places = true;
  moneyPlaces.decimals = 0;
  FillSeries(moneyPlaces, history, &TurnRecord::players, playerLabel,
             [](const TurnRecord&, const PlayerPoint& p, std::string& text) {
               text = IntText(p.moneyPlace) + ".";
               return std::optional<int64_t>(p.moneyPlace);
             });
  AppendChart(out, moneyPlaces);
}

// The alternative text is empty because the legend's words beside the picture already say what it
// shows. The width is fixed, and the height alone tells the bars apart.
std::string Image(std::string_view name, int height) {
  return "<img src=\"" + std::string(name) + ".gif\" alt=\"\" height=\"" + std::to_string(height) +
         "\" width=\"10\" />";
}

// The legend takes nothing from the history, so it also stands on the page of a game without
// turns. Its quantities are plain text and must be kept in step with the turn pages by hand.
void AddLegend(std::string& out) {
  AddLine(out, "<h2 id=\"legende\">Was die Zugseiten zeigen</h2>");
  AddLine(out, "<dl class=\"Legende\">");
  AddLine(out, " <dt>NMR</dt>");
  AddLine(out, Fixed(" <dd>Von diesem Spieler lag kein Zug vor: Jede seiner Währungen wurde "
                     "automatisch verkauft, 500 WE oder der ganze Vorrat.</dd>"_cp));
  AddLine(out, " <dt>RED</dt>");
  AddLine(out, Fixed(" <dd>Die Käufe dieses Spielers wurden gekürzt, weil Bargeld und "
                     "Verkaufserlöse sie nicht deckten.</dd>"_cp));
  AddLine(out, Fixed(" <dt>Hervorgehobene Zelle</dt>"_cp));
  AddLine(out, Fixed(" <dd>Der größte Vorrat dieser Währung unter allen Spielern (bei "
                     "Gleichstand jeder der größten), nur bei Ländern mit Zentren.</dd>"_cp));
  AddLine(out, " <dt>Balken</dt>");
  // This entry is put together from pieces: those with an umlaut pass through Fixed, the rest is
  // ASCII already.
  AddLine(out, " <dd>Der Auftrag des Zuges in dieser " + Fixed("Währung"_cp) + ": " +
                   Image("buy", 8) + " Kauf bis 1000 WE, " + Image("buy1000", 12) +
                   Fixed(" Kauf über 1000 WE, "_cp) + Image("sell", 8) + " Verkauf bis 499 WE, " +
                   Image("sell500", 8) + " Verkauf von 500 WE, " + Image("blank", 1) +
                   " kein Auftrag. Je 500 WE wird der Balken " + Fixed("höher"_cp) +
                   "; die genaue Menge zeigt er, wenn der Zeiger auf ihm steht.</dd>");
  AddLine(out, " <dt>ex !</dt>");
  AddLine(out, Fixed(" <dd>Das Land hat in diesem Zug seine letzten Zentren verloren; seine "
                     "Währung ist nichts mehr wert.</dd>"_cp));
  AddLine(out, "</dl>");
}

}  // namespace

std::string IndexPage(const std::vector<TurnRecord>& history) {
  std::string out;
  // Room for the whole page at once: about 36 characters for every value of the charts.
  const std::size_t values =
      history.empty() ? 0 : history.back().countries.size() + 4 * history.back().players.size();
  // There is one chart of the countries and there are four of the players, hence the factor 4.
  // With 7 countries and 5 players a turn has 27 values and gets 256 + 972 = 1228 characters. This
  // is only an estimate from the latest turn; a longer page makes the string grow.
  out.reserve(16384 + history.size() * (256 + 36 * values));
  if (history.empty()) {
    // Without a record there is no game name, so a general word takes its place in the title.
    AddHead(out, "Partie");
    AddLine(out, Fixed("<p>Noch ist kein Zug ausgewertet.</p>"_cp));
  } else {
    const TurnRecord& last = history.back();
    AddHead(out, HtmlText(last.gameName));
    AddHeading(out, last, history.size());
    AddStandings(out, last);
    AddTurnList(out, history);
    AddCharts(out, history);
  }
  AddLegend(out);
  AddLine(out, "</body>");
  AddLine(out, "</html>");
  return out;
}
