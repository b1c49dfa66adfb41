/*
 * Draws a whole chart as SVG text, written straight to the stream in one pass. The extent of the
 * data is measured first, and two small functions built from it turn seconds and values into
 * pixels for all that follows. What is written later lies on top: the grid, the marks, then for
 * each series its band, its line and its row of the key.
 */
#include "SimulateChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

void WriteChart(const std::string& title, const std::vector<double>& times, const std::vector<ChartSeries>& series,
                std::ostream& out, const ChartAxis& axis) {
    constexpr double W = 960, H = 540, left = 80, right = 20, top = 40, bottom = 50;
    // The last time is taken as the greatest, so the times must ascend; at least one second keeps
    // x() from dividing by zero.
    const double span = std::max(1.0, times.empty() ? 1.0 : times.back());
    double high = 1;
    for (const ChartSeries& s : series) {
        for (double v : s.line) high = std::max(high, v);
        for (double v : s.high) high = std::max(high, v);
    }
    // A greatest value of 2500 has a logarithm of about 3.4, so 4 decades, with 1e4 at the top. A
    // greatest value of 1 gives 0, raised to 1 because y() divides by it.
    const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(high))));
    auto x = [&](double t) { return left + (W - left - right) * t / span; };
    // SVG counts y downwards, hence the 1 minus. With 4 decades a value of 100 lands at 40 + 450 *
    // (1 - 2/4) = 265. Values below 1 are drawn on the bottom line, as zero has no logarithm.
    auto y = [&](double v) { return top + (H - top - bottom) * (1 - std::log10(std::max(v, 1.0)) / decades); };
    const bool days = span >= 2 * 86400;
    const double unit = days ? 86400 : 3600;

    out << fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" font-family=\"DejaVu Sans\" "
        "font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n",
        W, H);
    out << fmt::format("<text x=\"{}\" y=\"24\" font-size=\"15\" fill=\"#3b2a1a\">{}</text>\n", left, title);
    for (int d = 0; d <= decades; ++d)
        out << fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#dddddd\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"#3b2a1a\">1e{5}</text>\n",
            left, W - right, y(std::pow(10.0, d)), left - 6, y(std::pow(10.0, d)) + 4, d);
    const int ticks = static_cast<int>(span / unit);
    // Thins the labels of a long axis: 30 hours give 30 / 12 = 2, a line every second hour.
    const int every = std::max(1, ticks / 12);
    for (int t = 0; t <= ticks; t += every)
        out << fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#eeeeee\"/>"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\" fill=\"#3b2a1a\">{4}{5}</text>\n",
            x(t * unit), top, H - bottom, H - bottom + 18, t, days ? "d" : "h");
    for (double t : axis.marks)
        out << fmt::format("<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#8a6d4b\" "
                           "stroke-dasharray=\"4 4\"/>\n",
                           x(t), top, H - bottom);
    int n = 0;
    for (const ChartSeries& s : series) {
        // A series with `low` filled must have `high` filled too, both as long as `times`, since
        // all are read by the same index.
        const bool band = !s.low.empty();
        if (band) {
            // Along the top of the band, then back along its bottom.
            out << fmt::format("<polygon fill=\"{}\" fill-opacity=\"0.2\" stroke=\"none\" points=\"", s.colour);
            for (size_t k = 0; k < times.size(); ++k) out << fmt::format("{:.1f},{:.1f} ", x(times[k]), y(s.high[k]));
            for (size_t k = times.size(); k-- > 0;) out << fmt::format("{:.1f},{:.1f} ", x(times[k]), y(s.low[k]));
            out << "\"/>\n";
        }
        out << fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"", s.colour);
        for (size_t k = 0; k < times.size(); ++k) out << fmt::format("{:.1f},{:.1f} ", x(times[k]), y(s.line[k]));
        out << "\"/>\n";
        out << fmt::format(
            "<rect x=\"{}\" y=\"{}\" width=\"14\" height=\"4\" fill=\"{}\"/><text x=\"{}\" y=\"{}\" "
            "fill=\"#3b2a1a\">{}{}</text>\n",
            left + 10, top + 10 + 18 * n, s.colour, left + 30, top + 15 + 18 * n, s.name,
            band ? " (median; the band: 10th to 90th percentile)" : "");
        ++n;
    }
    // The marks' row comes below the last series, as n has counted them. The name's first
    // character is read, so the pointer must not be null.
    if (!axis.marks.empty() && *axis.markName)
        out << fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2}\" y2=\"{2}\" stroke=\"#8a6d4b\" stroke-dasharray=\"4 4\"/>"
            "<text x=\"{3}\" y=\"{4}\" fill=\"#3b2a1a\">{5}</text>\n",
            left + 10, left + 24, top + 12 + 18 * n, left + 30, top + 15 + 18 * n, axis.markName);
    out << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" fill=\"#3b2a1a\">{} ({})</text>\n</svg>\n",
                       (W + left) / 2, H - 10, axis.name, days ? "days" : "hours");
}
