/*
 * Turns a Chart into a heading, an SVG drawing and a table with the same values, all appended to
 * the caller's string. AppendChart first fixes the value axis, which the grid and the series
 * share, so that points and labels agree. Positions are whole numbers in tenths of a pixel, worked
 * out by XOf and YOf and written by AppendCoordinate, without any floating point. The texts of the
 * Chart go into the markup unchanged and must already be escaped. The chart's id starts each id
 * written here, so charts on one page need different ones.
 */
#include "web/svg_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "console/number_text.h"

namespace {

// The drawing's frame, in pixels: the plot area, the value labels left of it, the turns below
// it and the legend on the right.
constexpr int64_t kWidth = 900;
constexpr int64_t kHeight = 380;
// The plot area is 580 pixels wide and 300 high. XOf and YOf map into it, and the factors 10 and 5
// in the code turn pixels into tenths, or a sum of two edges into their middle.
constexpr int64_t kLeft = 80;
constexpr int64_t kRight = 660;
constexpr int64_t kTop = 20;
constexpr int64_t kBottom = 320;
constexpr int64_t kLegendX = 680;
constexpr int64_t kLegendLine = 17;

// Series beyond the tenth use these colours again and are told apart by a dashed line.
constexpr std::array<std::string_view, 10> kColours = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                                       "#9467bd", "#8c564b", "#e377c2", "#17becf",
                                                       "#7f7f7f", "#bcbd22"};

// Appends every piece in turn, without the temporaries of a sum of strings.
template <typename... Pieces>
void Append(std::string& out, const Pieces&... pieces) {
  (out.append(std::string_view(pieces)), ...);
}

// A coordinate held in tenths of a pixel, as SVG text: "123.4".
void AppendCoordinate(std::string& out, int64_t tenths) {
  // The sign is handled apart because the division drops it for small values: -5 / 10 is 0, yet
  // the text must be "-0.5". The rotated axis title does use a negative coordinate.
  const int64_t size = tenths < 0 ? -tenths : tenths;
  if (tenths < 0) out += '-';
  char digits[24];
  // to_chars writes no terminating zero, so the end of the number is taken from its result.
  const auto result = std::to_chars(digits, digits + sizeof(digits), size / 10);
  out.append(digits, result.ptr);
  out += '.';
  out += static_cast<char>('0' + size % 10);
}

std::string Coordinate(int64_t tenths) {
  std::string text;
  AppendCoordinate(text, tenths);
  return text;
}

// a * b / c rounded to the nearest integer, for a, b >= 0 and c > 0.
int64_t Scaled(int64_t a, int64_t b, int64_t c) {
  // Adding c before dividing by 2c rounds a half up: 1 * 1 / 2 gives (2 + 2) / 4 = 1. With a
  // negative a the division would round the wrong way, so callers pass distances, not raw values.
  return (2 * a * b + c) / (2 * c);
}

// high must be greater than low, since YOf divides by their difference. AxisFor sees to this even
// for a chart without values.
struct ValueAxis {
  int64_t low = 0;
  int64_t high = 1;
  int64_t step = 1;
};

// The smallest step of 1, 2 or 5 times a power of ten that divides the span into at most six
// parts, and the span widened to whole steps.
ValueAxis AxisFor(const Chart& chart) {
  ValueAxis axis;
  std::optional<int64_t> least;
  std::optional<int64_t> most;
  std::size_t places = 1;
  for (const ChartSeries& series : chart.series) {
    for (const std::optional<int64_t>& v : series.values) {
      if (!v) continue;
      least = least ? std::min(*least, *v) : *v;
      most = most ? std::max(*most, *v) : *v;
    }
  }
  // The axis of places starts at 1 whatever the best place in the chart is, and reaches at least
  // 2, so that a single player does not give a span of zero.
  if (chart.places) {
    for (const ChartSeries& series : chart.series) {
      for (const std::optional<int64_t>& v : series.values) {
        if (v) places = std::max(places, static_cast<std::size_t>(*v));
      }
    }
    axis.low = 1;
    axis.high = std::max<int64_t>(2, static_cast<int64_t>(places));
    return axis;
  }
  // One whole unit as the chart shows it: 100 when the values are hundredths, otherwise 1.
  const int64_t unit = chart.decimals == 2 ? 100 : 1;
  int64_t low = least.value_or(0);
  int64_t high = most.value_or(unit);
  // Equal values leave no span to divide, so one unit is added on both sides: a constant 250 gets
  // the range 150 to 350 and lies in the middle.
  if (low == high) {
    low -= unit;
    high += unit;
  }
  int64_t step = 1;
  // Tries 1, 2, 5, 10, 20, 50 and so on. For 130 to 910 the span is 780: 100 * 6 is too small, 200
  // * 6 is enough, and the axis becomes 0 to 1000. The inner break leaves only the three factors;
  // the outer condition then ends the search.
  for (int64_t power = 1; step * 6 < high - low; power *= 10) {
    for (const int64_t factor : {1, 2, 5}) {
      step = factor * power;
      if (step * 6 >= high - low) break;
    }
  }
  // Division cuts towards zero, so a negative value is first moved down: with step 50, -30 gives
  // -79 / 50 = -1 and thus -50, where plain division would give 0.
  const auto floorTo = [step](int64_t v) { return (v >= 0 ? v : v - step + 1) / step * step; };
  axis.low = floorTo(low);
  // Adding step - 1 first turns rounding down into rounding up; a value already on a step stays
  // there.
  axis.high = floorTo(high + step - 1);
  axis.step = step;
  return axis;
}

// The position of a value (in tenths of a pixel) on the vertical axis; places run downwards.
int64_t YOf(const ValueAxis& axis, bool places, int64_t v) {
  const int64_t span = axis.high - axis.low;
  // In SVG y grows downwards, so a large value needs a small distance from the top, while place 1
  // belongs at the top itself. On an axis of 0 to 1000 the value 910 lies 90 below the top: 270
  // tenths, so y is 47.0.
  const int64_t fromTop = places ? v - axis.low : axis.high - v;
  return 10 * kTop + Scaled(fromTop, 10 * (kBottom - kTop), span);
}

int64_t XOf(std::size_t turn, std::size_t turns) {
  // A single turn stands in the middle of the plot, at 370.0; the formula below would divide by
  // zero for it. Of four turns the second gets 800 + 1933 tenths, which is 273.3.
  if (turns < 2) return 5 * (kLeft + kRight);
  return 10 * kLeft +
         Scaled(static_cast<int64_t>(turn), 10 * (kRight - kLeft), static_cast<int64_t>(turns - 1));
}

std::string AxisText(const Chart& chart, int64_t v) {
  return chart.decimals == 2 ? HundredthsText(v, 0) : IntText(v);
}

// Each series needs its own marker, because the dot's colour is fixed in the marker and not taken
// from the line that uses it. AppendSeries builds the same id again, so both must change together.
void AppendMarkers(std::string& out, const Chart& chart) {
  out += "<defs>\r\n";
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    // refX and refY put the centre of the dot on the point, and userSpaceOnUse keeps its size in
    // pixels instead of multiplying it by the stroke width.
    out += "<marker id=\"" + chart.id + "-punkt" + std::to_string(i + 1) +
           "\" viewBox=\"0 0 8 8\" refX=\"4\" refY=\"4\" markerWidth=\"8\" markerHeight=\"8\" "
           "markerUnits=\"userSpaceOnUse\"><circle cx=\"4\" cy=\"4\" r=\"3\" fill=\"" +
           SeriesColour(i) + "\" /></marker>\r\n";
  }
  out += "</defs>\r\n";
}

void AppendAxes(std::string& out, const Chart& chart, const ValueAxis& axis) {
  const std::size_t turns = chart.turnLabels.size();
  out += "<g class=\"achsen\" stroke=\"#c8c8c8\" stroke-width=\"1\">\r\n";
  const int64_t step = chart.places ? 1 : axis.step;
  // Both ends of the axis are whole steps, so the loop meets high exactly and the top and bottom
  // edges get their lines. Places go one by one.
  for (int64_t v = axis.low; v <= axis.high; v += step) {
    const std::string y = Coordinate(YOf(axis, chart.places, v));
    Append(out, "<line x1=\"", Coordinate(10 * kLeft), "\" y1=\"", y, "\" x2=\"",
           Coordinate(10 * kRight), "\" y2=\"", y, "\" />\r\n");
  }
  out += "</g>\r\n";
  out += "<g class=\"werte\" text-anchor=\"end\">\r\n";
  for (int64_t v = axis.low; v <= axis.high; v += step) {
    // The label ends 6 pixels left of the plot. The y of an SVG text is its baseline, so 4 pixels
    // more bring the digits level with their line.
    Append(out, "<text x=\"", Coordinate(10 * kLeft - 60), "\" y=\"",
           Coordinate(YOf(axis, chart.places, v) + 40), "\">", AxisText(chart, v), "</text>\r\n");
  }
  out += "</g>\r\n";
  // Every turn gets a tick, and about ten of them a label, so that the labels never overlap.
  const std::size_t every = std::max<std::size_t>(1, (turns + 9) / 10);
  out += "<g class=\"zuege\" text-anchor=\"middle\">\r\n";
  for (std::size_t t = 0; t < turns; ++t) {
    const std::string x = Coordinate(XOf(t, turns));
    Append(out, "<line x1=\"", x, "\" y1=\"", Coordinate(10 * kBottom), "\" x2=\"", x, "\" y2=\"",
           Coordinate(10 * kBottom + 50), "\" stroke=\"#000000\" />\r\n");
    // With 25 turns the interval is (25 + 9) / 10 = 3, so the turns 0, 3, 6 up to 24 are labelled.
    if (t % every == 0) {
      Append(out, "<text x=\"", x, "\" y=\"", Coordinate(10 * kBottom + 200), "\">",
             chart.turnLabels[t], "</text>\r\n");
    }
  }
  out += "</g>\r\n";
  // The black axes come after the grey grid, so that they cover its lines at the left and bottom
  // edges.
  out += "<polyline points=\"" + Coordinate(10 * kLeft) + "," + Coordinate(10 * kTop) + " " +
         Coordinate(10 * kLeft) + "," + Coordinate(10 * kBottom) + " " + Coordinate(10 * kRight) +
         "," + Coordinate(10 * kBottom) + "\" fill=\"none\" stroke=\"#000000\" />\r\n";
  out += "<text x=\"" + Coordinate(5 * (kLeft + kRight)) + "\" y=\"" +
         Coordinate(10 * kHeight - 60) + "\" text-anchor=\"middle\">Zug</text>\r\n";
  // After the rotation by -90 degrees x runs up the page and y to the right: x = -170.0 is the
  // middle of the plot's height, and y = 16.0 lies 16 pixels from the left edge.
  out += "<text transform=\"rotate(-90)\" x=\"" + Coordinate(-5 * (kTop + kBottom)) + "\" y=\"" +
         Coordinate(160) + "\" text-anchor=\"middle\">" + chart.valueTitle + "</text>\r\n";
}

// One line per series: a polyline for each run of turns that have a value, a dot at every
// point (the markers), a lone dot for a run of one turn.
void AppendSeries(std::string& out, const Chart& chart, const ValueAxis& axis, std::size_t i) {
  const ChartSeries& series = chart.series[i];
  const std::size_t turns = chart.turnLabels.size();
  const std::string colour = SeriesColour(i);
  const std::string marker = "url(#" + chart.id + "-punkt" + std::to_string(i + 1) + ")";
  // Colour, width and markers are set on the group and inherited by its polylines. The title
  // inside it names the series when the pointer rests on the line.
  out += "<g class=\"reihe\" id=\"" + chart.id + "-reihe" + std::to_string(i + 1) +
         "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"";
  if (i >= kColours.size()) out += " stroke-dasharray=\"7 3\"";
  out += " marker-start=\"" + marker + "\" marker-mid=\"" + marker + "\" marker-end=\"" + marker +
         "\"><title>" + series.label + "</title>\r\n";
  std::size_t t = 0;
  while (t < turns) {
    // A values list shorter than the turns counts as a gap at its end.
    if (t >= series.values.size() || !series.values[t]) {
      ++t;
      continue;
    }
    std::size_t end = t;
    while (end < turns && end < series.values.size() && series.values[end]) ++end;
    // Markers do not apply to a circle, and a polyline of one point has no line to see, so the
    // lone dot is drawn directly. The values 5, 6, none, 7 give a polyline of two points and one
    // circle.
    if (end - t == 1) {
      out += "<circle cx=\"" + Coordinate(XOf(t, turns)) + "\" cy=\"" +
             Coordinate(YOf(axis, chart.places, *series.values[t])) + "\" r=\"3\" fill=\"" +
             colour + "\" stroke=\"none\" />\r\n";
    } else {
      out += "<polyline points=\"";
      for (std::size_t k = t; k < end; ++k) {
        if (k > t) out += ' ';
        AppendCoordinate(out, XOf(k, turns));
        out += ',';
        AppendCoordinate(out, YOf(axis, chart.places, *series.values[k]));
      }
      out += "\" />\r\n";
    }
    // The run holds at least turn t, so end is past it and the loop always moves on.
    t = end;
  }
  out += "</g>\r\n";
}

void AppendLegend(std::string& out, const Chart& chart) {
  out += "<g class=\"legende\">\r\n";
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    // The rows start at y = 30.0 and follow at 17 pixels each: 47.0, 64.0 and so on.
    const int64_t y = 10 * (kTop + 10 + kLegendLine * static_cast<int64_t>(i));
    const std::string colour = SeriesColour(i);
    out += "<line x1=\"" + Coordinate(10 * kLegendX) + "\" y1=\"" + Coordinate(y) + "\" x2=\"" +
           Coordinate(10 * kLegendX + 240) + "\" y2=\"" + Coordinate(y) + "\" stroke=\"" + colour +
           "\" stroke-width=\"2\"" + (i >= kColours.size() ? " stroke-dasharray=\"7 3\"" : "") +
           " />";
    // The dot sits in the middle of the 24 pixel sample line, where a marker on a line of two
    // points could not be.
    out += "<circle cx=\"" + Coordinate(10 * kLegendX + 120) + "\" cy=\"" + Coordinate(y) +
           "\" r=\"3\" fill=\"" + colour + "\" />";
    out += "<text x=\"" + Coordinate(10 * kLegendX + 300) + "\" y=\"" + Coordinate(y + 40) + "\">" +
           chart.series[i].label + "</text>\r\n";
  }
  out += "</g>\r\n";
}

void AppendTable(std::string& out, const Chart& chart) {
  out += "<table class=\"Verlauf\" id=\"" + chart.id + "-tabelle\">\r\n";
  out += " <tr><th>Zug</th>";
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    // The coloured edge under the heading links the column to its line in the drawing.
    out += "<th style=\"border-bottom: 3px solid " + SeriesColour(i) + "\">" +
           chart.series[i].label + "</th>";
  }
  out += "</tr>\r\n";
  for (std::size_t t = 0; t < chart.turnNames.size(); ++t) {
    out += " <tr><th>";
    out += chart.turnNames[t];
    out += "</th>";
    for (const ChartSeries& series : chart.series) {
      // A cell shows its text only where the drawing has a value, so a gap in the line is a blank
      // cell in the table. The size checks come before the access to each list.
      const bool shown = t < series.values.size() && series.values[t] && t < series.texts.size();
      out += "<td>";
      // Both branches are views, so the text is not copied into a temporary string just to be
      // appended.
      out += shown ? std::string_view(series.texts[t]) : std::string_view("&#160;");
      out += "</td>";
    }
    out += "</tr>\r\n";
  }
  out += "</table>\r\n";
}

}  // namespace

// The index starts at 0 and wraps around: 10 gives the first colour again. Lines, markers, legend
// and table take their colour from here and so agree.
std::string SeriesColour(std::size_t i) {
  return std::string(kColours[i % kColours.size()]);
}

void AppendChart(std::string& out, const Chart& chart) {
  const ValueAxis axis = AxisFor(chart);
  out += "<h3 id=\"" + chart.id + "\">" + chart.title + "</h3>\r\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"Diagramm\" id=\"" + chart.id +
         "-bild\" width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
         "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
         "\" font-family=\"Verdana, Arial, Helvetica, sans-serif\" font-size=\"11\" "
         "role=\"img\" aria-label=\"" +
         chart.title + "\">\r\n";
  AppendMarkers(out, chart);
  AppendAxes(out, chart, axis);
  // Later series are drawn over earlier ones, so where lines coincide the last one is seen.
  for (std::size_t i = 0; i < chart.series.size(); ++i) AppendSeries(out, chart, axis, i);
  AppendLegend(out, chart);
  out += "</svg>\r\n";
  AppendTable(out, chart);
}
