#pragma once
// A line chart of values over the turns of a game, drawn as inline SVG without script, with
// its axes, labels and legend, and the same numbers as a table below it. The chart is part of
// an XHTML page: every text given to it is page text already (ASCII, with character references).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ChartSeries {
  std::string label;                           // the legend's and the table's name of the line
  std::vector<std::optional<int64_t>> values;  // one per turn; none where the turn has none
  std::vector<std::string> texts;              // the table's text of each value
};

struct Chart {
  std::string id;          // unique on the page; the ids of the chart's elements begin with it
  std::string title;       // the chart's heading
  std::string valueTitle;  // the label of the value axis
  int decimals = 2;        // of the value axis' labels: 2 for hundredths, 0 for whole numbers
  bool places = false;     // the values are places: 1 at the top, one line per place
  std::vector<std::string> turnLabels;  // short names of the turns along the axis ("1905-2")
  std::vector<std::string> turnNames;   // the table's names of the turns ("Herbst 1905")
  std::vector<ChartSeries> series;
};

// Appends the chart's heading, its SVG drawing and its table.
void AppendChart(std::string& out, const Chart& chart);

// The colour of line i (0-based) of a chart, as "#rrggbb"; lines from the eleventh on are
// drawn dashed as well, so that twenty lines stay apart.
std::string SeriesColour(std::size_t i);
