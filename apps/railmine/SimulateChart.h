#pragma once
// The balancing tool's chart: series against time on one log scale of
// decades, as an SVG that any browser shows. A series may carry a band (the
// 10th to 90th percentile of a batch of runs) drawn under its line.

#include <iosfwd>
#include <string>
#include <vector>

struct ChartSeries {
    const char* name;
    const char* colour;
    std::vector<double> line;       // a value at each time
    std::vector<double> low, high;  // the band at each time; empty: none
};

// What the time axis counts: by default the time from the start, play and
// time away; else another time (the time played), with marks where the
// player came back from time away.
struct ChartAxis {
    const char* name = "time";
    std::vector<double> marks;  // times on the axis to mark with a dashed line
    const char* markName = "";  // what a mark is, in the key; empty: none
};

// `times` in seconds from the start, ascending; every series holds a value at each.
void WriteChart(const std::string& title, const std::vector<double>& times, const std::vector<ChartSeries>& series,
                std::ostream& out, const ChartAxis& axis = {});
