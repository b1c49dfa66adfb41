// What the balancing tool's bot decides and what its report counts, on saves
// made for the case.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/persist/SqlitePreferenceStore.h"
#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {
using Table = CsvTable;


// The largest value of `column` over every row.
int Most(const Table& csv, const std::string& column) {
    size_t c = 0;
    while (c < csv.at(0).size() && csv[0][c] != column) ++c;
    if (c == csv[0].size()) {
        ADD_FAILURE() << "no column " << column;
        return 0;
    }
    int most = 0;
    for (size_t row = 1; row < csv.size(); ++row) most = std::max(most, std::stoi(csv[row].at(c)));
    return most;
}

// Each car's pay per dig is its base plus the dragon's bonus, so a merge of
// three cars gives up the bonus of two. With no dragon, merging level-0 cars
// pays; with a dragon of level 20 (a bonus of 30 on every dig) it loses, and
// best-value, which once counted only the bases, must not merge while other
// purchases gain.
TEST(SimulateBot, BestValueCountsTheDragonsBonusInAMerge) {
    const struct {
        int dragon;
        bool merges;
    } cases[] = {{0, true}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("dragon level " + std::to_string(c.dragon));
        TempDir save, out;
        {
            SqlitePreferenceStore store(save.path());
            store.SetInt("TutorialID", 4);  // past the tutorial, whose steps hide the merge button
            store.SetInt("DragonLv_0", c.dragon);
            store.SetString("MONEY", "3000");
            store.SetString("MinecarInfo_0_mineCarIndex", R"({"target":[0,0,0,0,0,0,1,1]})");
        }
        const RunResult r = RunRailmine("--simulate 10m --strategy best-value --out " + out.path() + " --from " +
                                        save.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Table timeline = ReadCsv(fs::path(out.path()) / "timeline.csv");
        EXPECT_EQ(Most(timeline, "MergeCar") > 0, c.merges) << r.out;
        EXPECT_GT(Most(timeline, "AddRoute"), 0) << "it bought what gains";
    }
}

// cars_7 counts the VIP car while it is lent (it is never owned, so the
// owned list never held it), and only a bot that watches advertisements
// takes it: one without them watches none, not even through a tap on the
// flying dragon that a control over it would take.
TEST(SimulateBot, TheVipCarIsCountedWhileLentAndOnlyTakenForAnAdvertisement) {
    for (const bool ads : {true, false}) {
        SCOPED_TRACE(ads ? "with ads" : "without ads");
        TempDir out;
        const RunResult r = RunRailmine(std::string("--simulate 3h --out ") + out.path() + (ads ? " --ads" : ""));
        ASSERT_EQ(r.status, 0) << r.err;
        const Table timeline = ReadCsv(fs::path(out.path()) / "timeline.csv");
        EXPECT_EQ(Most(timeline, "cars_7"), ads ? 1 : 0);
        EXPECT_EQ(r.out.find("; 0 rewarded advertisements;") != std::string::npos, !ads) << r.out;
    }
}
}  // namespace
