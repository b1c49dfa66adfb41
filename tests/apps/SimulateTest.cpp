// The balancing tool, run as a designer runs it: a bot plays the game
// headless and the run leaves a timeline, milestones and a chart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SqlitePreferenceStore.h"
#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::vector<std::string>> Csv(const fs::path& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(Read(path));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream parts(line);
        for (std::string cell; std::getline(parts, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// The cell of `column` (by the header's name) in `row`.
std::string Cell(const std::vector<std::vector<std::string>>& csv, size_t row, const std::string& column) {
    for (size_t c = 0; c < csv[0].size(); ++c)
        if (csv[0][c] == column) return csv[row].at(c);
    ADD_FAILURE() << "no column " << column;
    return {};
}

TEST(Simulate, BadOptionsAreRefusedWithTheReason) {
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"--simulate 7x", 2, "--simulate takes a span such as 3600, 90m, 12h, 7d or 2w, got '7x'"},
        {"--simulate -5", 2, "got '-5'"},
        {"--simulate 1h --strategy luck", 2, "--strategy takes cheapest or best-value, got 'luck'"},
        {"--simulate 1h --from /nonexistent/save", 1, "no saved game (prefs.db) in /nonexistent/save"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunRailmine(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

// Each strategy, with and without advertisements, plays an afternoon from a
// first start: thirty minutes, two hours away, thirty minutes more.
TEST(Simulate, EachStrategyBuysThroughThePanelAndReportsIt) {
    for (const char* plan : {"--strategy cheapest", "--strategy best-value", "--strategy cheapest --ads"}) {
        SCOPED_TRACE(plan);
        TempDir out;
        const RunResult r = RunRailmine(std::string("--simulate 3h ") + plan + " --out " + out.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("1h 00m 00s of play"), std::string::npos) << r.out;

        const auto timeline = Csv(fs::path(out.path()) / "timeline.csv");
        // The start, a row a minute of play, the return and the end.
        ASSERT_EQ(timeline.size(), 1u + 1 + 30 + 1 + 30 + 1);
        EXPECT_EQ(Cell(timeline, 1, "money"), "65");
        EXPECT_EQ(Cell(timeline, timeline.size() - 1, "time_s"), "10800");
        EXPECT_EQ(Cell(timeline, timeline.size() - 1, "played_s"), "3600");
        EXPECT_GT(std::stoi(Cell(timeline, timeline.size() - 1, "MineCar")), 0) << "the bot bought cars";
        EXPECT_GT(std::stod(Cell(timeline, timeline.size() - 1, "income_per_s")),
                  std::stod(Cell(timeline, 2, "income_per_s")));

        const auto milestones = Csv(fs::path(out.path()) / "milestones.csv");
        ASSERT_GE(milestones.size(), 2u);
        EXPECT_EQ(milestones[0], (std::vector<std::string>{"milestone", "time_s", "played_s", "money"}));
        EXPECT_NE(Read(fs::path(out.path()) / "chart.svg").find("<polyline"), std::string::npos);
    }
}

TEST(Simulate, StartsFromACopyOfASaveAndLeavesTheSaveAlone) {
    TempDir save, out;
    {
        SqlitePreferenceStore store(save.path());
        store.SetInt("CONTENTLEVEL_Railway_0", 4);
        store.SetInt("CONTENTLEVEL_AddRoute_0", 21);
        store.SetString("MONEY", "1000");
    }
    const std::string before = Read(fs::path(save.path()) / "prefs.db");
    const RunResult r = RunRailmine("--simulate 10m --out " + out.path() + " --from " + save.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto timeline = Csv(fs::path(out.path()) / "timeline.csv");
    EXPECT_EQ(Cell(timeline, 1, "Railway"), "4");
    EXPECT_EQ(Cell(timeline, 1, "AddRoute"), "21");
    EXPECT_EQ(Cell(timeline, 1, "money"), "1000");
    EXPECT_EQ(Read(fs::path(save.path()) / "prefs.db"), before);
    EXPECT_FALSE(fs::exists(fs::path(save.path()) / "prefs.db-wal"));
}
}  // namespace
