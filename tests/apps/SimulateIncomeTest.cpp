// The balancing tool's income.csv: each run's gains so far by source, at
// every row of its timeline.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunRailmine.h"

namespace fs = std::filesystem;


// Thirty minutes of play, two hours away and thirty more: the gains grow row by row, the
// time away pays plainly without advertisements and doubled with them, and
// only a run that watches them earns in the advertisements' columns.
TEST(SimulateIncome, EachRunCountsItsGainsBySource) {
    const std::vector<std::string> header = {"time_s",  "played_s",   "car_digs",  "vip_car_ad",      "dragon",
                                             "offline", "offline_ad", "income_ad", "double_money_ad", "other"};
    for (const bool ads : {false, true}) {
        SCOPED_TRACE(ads ? "with ads" : "without ads");
        TempDir out;
        const RunResult r = RunRailmine(std::string("--simulate 3h") + (ads ? " --ads" : "") + " --out " + out.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto income = ReadCsv(fs::path(out.path()) / "income.csv");
        const auto timeline = ReadCsv(fs::path(out.path()) / "timeline.csv");
        ASSERT_EQ(income.size(), timeline.size());
        ASSERT_EQ(income[0], header);
        for (size_t row = 1; row < income.size(); ++row) {
            EXPECT_EQ(income[row][0], timeline[row][0]) << "row " << row;
            for (size_t c = 2; c < header.size(); ++c)
                if (row > 1) {
                    EXPECT_GE(std::stod(income[row][c]), std::stod(income[row - 1][c])) << header[c] << " row " << row;
                }
        }
        std::map<std::string, double> end;
        for (size_t c = 2; c < header.size(); ++c) end[header[c]] = std::stod(income.back()[c]);
        EXPECT_GT(end["car_digs"], 0);
        EXPECT_GT(ads ? end["offline_ad"] : end["offline"], 0);
        EXPECT_EQ(ads ? end["offline"] : end["offline_ad"], 0);
        for (const char* bought : {"vip_car_ad", "income_ad", "double_money_ad"})
            if (!ads) {
                EXPECT_EQ(end[bought], 0) << bought;
            }
        if (ads) {
            EXPECT_GT(end["vip_car_ad"] + end["income_ad"] + end["double_money_ad"], 0);
        }
        // What is left is what was earned less what was spent.
        double earned = 0;
        for (const auto& [source, money] : end) earned += money;
        EXPECT_GE(65 + earned, std::stod(timeline.back()[2]));
    }
}

// played.svg: money and income against the time played, a dashed mark at each
// return from time away (one in three hours: 30 minutes, 2 hours away, 30 more).
TEST(SimulateIncome, ThePlayedChartMarksEachReturn) {
    TempDir out;
    const RunResult r = RunRailmine("--simulate 3h --out " + out.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string chart = ReadFile(fs::path(out.path()) / "played.svg");
    size_t marks = 0;
    for (size_t at = chart.find("stroke-dasharray"); at != std::string::npos; at = chart.find("stroke-dasharray", at + 1))
        ++marks;
    EXPECT_EQ(marks, 2u) << "the return and the key's sample";
    EXPECT_NE(chart.find("a return from time away"), std::string::npos);
    EXPECT_NE(chart.find(">time played (hours)</text>"), std::string::npos);
    EXPECT_EQ(ReadFile(fs::path(out.path()) / "chart.svg").find("stroke-dasharray"), std::string::npos);
}
