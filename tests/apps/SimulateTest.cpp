// The balancing tool, run as a designer runs it: a bot plays the game
// headless and the run leaves a timeline, milestones and a chart.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <future>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/persist/SqlitePreferenceStore.h"
#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {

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
        {"--simulate 7x", 2, "--simulate takes a span of 1 s or more, such as 3600, 90m, 12h, 7d or 2w, got '7x'"},
        {"--simulate -5", 2, "got '-5'"},
        {"--simulate 1h --strategy luck", 2, "--strategy takes cheapest, best-value or idle, got 'luck'"},
        {"--simulate 1h --from /nonexistent/save", 2, "no saved game (prefs.db) in /nonexistent/save"},
        // Each of these once played the player's own save, or ran until killed.
        {"--simulate ''", 2, "--simulate takes a span of 1 s or more, such as 3600, 90m, 12h, 7d or 2w, got ''"},
        {"--from /nonexistent/save", 2, "--from names the save --simulate starts from; add --simulate SPAN"},
        {"--simulate 1h --from ''", 2, "--from: the folder name is empty"},
        // Less than the bot's first decision: a report of nothing played.
        {"--simulate 0.5", 2, "--simulate takes a span of 1 s or more, such as 3600, 90m, 12h, 7d or 2w, got '0.5'"},
        {"--simulate 1e-300", 2, "got '1e-300'"},
        {"--simulate 0.01m", 2, "got '0.01m'"},
        {"--simulate inf", 2, "--simulate inf: a run lasts a finite number of seconds from 0, not inf"},
        {"--simulate 1e308", 2, "--simulate 1e308: a run lasts at most 315360000 seconds (10 years) of game time"},
        {"--simulate 1000w", 2, "--simulate 1000w: a run lasts at most 315360000 seconds (10 years) of game time"},
        {"--simulate 200d", 2, "--simulate 200d: 17280000 seconds at 0.01666666753590107 seconds a frame is more than 1000000000 frames"},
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
    for (const char* plan :
         {"--strategy cheapest", "--strategy best-value", "--strategy cheapest --ads", "--strategy best-value --ads"}) {
        SCOPED_TRACE(plan);
        TempDir out;
        const RunResult r = RunRailmine(std::string("--simulate 3h ") + plan + " --out " + out.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("1h 00m 00s of play"), std::string::npos) << r.out;

        const auto timeline = ReadCsv(fs::path(out.path()) / "timeline.csv");
        // The start, a row a minute of play, the return and the end.
        ASSERT_EQ(timeline.size(), 1u + 1 + 30 + 1 + 30 + 1);
        EXPECT_EQ(Cell(timeline, 1, "money"), "65");
        EXPECT_EQ(Cell(timeline, timeline.size() - 1, "time_s"), "10800");
        EXPECT_EQ(Cell(timeline, timeline.size() - 1, "played_s"), "3600");
        // A map bought near the end starts its tracks anew, so any row tells.
        int mostCars = 0;
        for (size_t row = 1; row < timeline.size(); ++row)
            mostCars = std::max(mostCars, std::stoi(Cell(timeline, row, "MineCar")));
        EXPECT_GT(mostCars, 0) << "the bot bought cars";
        EXPECT_GT(std::stod(Cell(timeline, timeline.size() - 1, "income_per_s")),
                  std::stod(Cell(timeline, 2, "income_per_s")));
        // Back from the time away, the offline earnings' window is answered and play goes on.
        const size_t back = 1 + 1 + 30;
        ASSERT_EQ(Cell(timeline, back, "time_s"), "9000");
        auto progress = [&](size_t row) {
            int sum = 0;
            for (const char* track : {"MineCar", "MergeCar", "AddRoute", "Railway"})
                sum += std::stoi(Cell(timeline, row, track));
            return std::pair(std::stoi(Cell(timeline, row, "map")), sum);  // a new map starts its tracks anew
        };
        EXPECT_GT(progress(timeline.size() - 1), progress(back)) << "the bot still buys after its return";
        const bool ads = std::string(plan).ends_with("--ads");
        EXPECT_EQ(r.out.find("; 0 rewarded advertisements;") == std::string::npos, ads) << r.out;
        const auto milestones = ReadCsv(fs::path(out.path()) / "milestones.csv");
        ASSERT_GE(milestones.size(), 2u);
        EXPECT_EQ(milestones[0], (std::vector<std::string>{"milestone", "time_s", "played_s", "money"}));
        EXPECT_NE(ReadFile(fs::path(out.path()) / "chart.svg").find("<polyline"), std::string::npos);
    }
}

// The purchases outside the panel go through their windows: the egg in the
// dragon window, the next map in the map window (bought, then travelled to).
TEST(Simulate, BuysTheEggAndTheNextMapThroughTheirWindows) {
    const struct {
        const char* money;
        const char* milestone;
    } cases[] = {{"600", "egg"}, {"9000000", "map 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.milestone);
        TempDir save, out;
        {
            SqlitePreferenceStore store(save.path());
            store.SetString("MONEY", c.money);
            store.SetInt("TutorialID", 4);  // past the tutorial, whose steps show only the panel
            // Upgrades dearer than the egg, so that the cheapest purchase is the egg.
            store.SetInt("CONTENTLEVEL_MineCar_0", 50);
            store.SetInt("CONTENTLEVEL_MergeCar_0", 20);
            store.SetInt("CONTENTLEVEL_AddRoute_0", 6);
        }
        const RunResult r = RunRailmine("--simulate 3m --out " + out.path() + " --from " + save.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto milestones = ReadCsv(fs::path(out.path()) / "milestones.csv");
        bool reached = false;
        for (const auto& row : milestones) reached = reached || row.at(0) == c.milestone;
        EXPECT_TRUE(reached) << r.out;
    }
}

// The frames between the bot's taps step only what decides money and time,
// and must end exactly as whole frames do: late-game idle play (the longest
// route, every excavator, twenty cars of every level) for an hour, and a
// bot-driven day from a first start with every purchase, boost and
// advertisement the bot takes. Each is run three ways at once: whole frames,
// the rules alone (--no-culling) and the rules with the cars culled, so that
// a drift tells whether the declared stepping or the culling caused it.
TEST(Simulate, TheFastPathEndsExactlyAsWholeFramesDo) {
    TempDir late;
    {
        SqlitePreferenceStore store(late.path());
        store.SetInt("CONTENTLEVEL_Railway_0", 4);
        store.SetInt("CONTENTLEVEL_AddRoute_0", 21);
        store.SetString("MinecarInfo_0_mineCarIndex", R"({"target":[0,1,2,3,4,5,6,0,1,2,3,4,5,6,0,1,2,3,4,5]})");
    }
    const struct {
        const char* name;
        std::string args;
    } cases[] = {
        {"late-game idle hour", "--simulate 3h --strategy idle --from " + late.path()},
        {"bot-driven day", "--simulate 1d --strategy best-value --ads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir full, rules, culled;
        auto rulesRun =
            std::async(std::launch::async, [&] { return RunRailmine(c.args + " --no-culling --out " + rules.path()); });
        auto culledRun =
            std::async(std::launch::async, [&] { return RunRailmine(c.args + " --out " + culled.path()); });
        const RunResult wholeFrames = RunRailmine(c.args + " --full --out " + full.path());
        const RunResult rulesOnly = rulesRun.get();
        const RunResult withCulling = culledRun.get();
        ASSERT_EQ(wholeFrames.status, 0) << wholeFrames.err;
        ASSERT_EQ(rulesOnly.status, 0) << rulesOnly.err;
        ASSERT_EQ(withCulling.status, 0) << withCulling.err;
        for (const char* file : {"timeline.csv", "milestones.csv"}) {
            const std::string whole = ReadFile(fs::path(full.path()) / file);
            EXPECT_EQ(ReadFile(fs::path(rules.path()) / file), whole)
                << file << ": the rules alone drift from whole frames (a component stepped as presentation decides)";
            EXPECT_EQ(ReadFile(fs::path(culled.path()) / file), ReadFile(fs::path(rules.path()) / file))
                << file << ": the culling of the cars drifts from the rules alone";
        }
        EXPECT_GT(ReadCsv(fs::path(culled.path()) / "timeline.csv").size(), 60u);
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
    const std::string before = ReadFile(fs::path(save.path()) / "prefs.db");
    const RunResult r = RunRailmine("--simulate 10m --out " + out.path() + " --from " + save.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto timeline = ReadCsv(fs::path(out.path()) / "timeline.csv");
    EXPECT_EQ(Cell(timeline, 1, "Railway"), "4");
    EXPECT_EQ(Cell(timeline, 1, "AddRoute"), "21");
    EXPECT_EQ(Cell(timeline, 1, "money"), "1000");
    EXPECT_EQ(ReadFile(fs::path(save.path()) / "prefs.db"), before);
    EXPECT_FALSE(fs::exists(fs::path(save.path()) / "prefs.db-wal"));
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename()] = ReadFile(entry.path());
    return files;
}

// The balancing tool once set a damaged or foreign save aside and played a
// first start from a new empty prefs.db it made there, and switched a save in
// rollback-journal mode to WAL. Whatever the folder holds, it is left byte for
// byte; what does not read is refused with status 2.
TEST(Simulate, TheSaveItStartsFromIsNeverWritten) {
    const auto sql = [](const std::string& folder, const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder + "/prefs.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        int status;
        const char* says;  // on stderr, or the money of the first row
    } cases[] = {
        {"not a database", [](const std::string& d) { std::ofstream(d + "/prefs.db") << std::string(4096, 'x'); }, 2,
         "cannot start from the saved game in"},
        {"another program's",
         [&](const std::string& d) { sql(d, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')"); }, 2,
         "not this game's preferences: it holds the table \"notes\""},
        {"a folder named prefs.db", [](const std::string& d) { fs::create_directory(d + "/prefs.db"); }, 2,
         "prefs.db\" is not a file"},
        {"ours, in rollback-journal mode",
         [&](const std::string& d) {
             sql(d, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                    "INSERT INTO prefs VALUES ('MONEY', '1234')");
         },
         0, "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir save, out;
        c.make(save.path());
        const auto before = Files(save.path());
        const RunResult r = RunRailmine("--simulate 1m --out " + out.path() + " --from " + save.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0)
            EXPECT_EQ(Cell(ReadCsv(fs::path(out.path()) / "timeline.csv"), 1, "money"), c.says);
        else
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Files(save.path()), before);
    }
}

// A game killed in play leaves its last commits in the journal beside the
// file; the copy plays them, and the journal is left as it was.
TEST(Simulate, StartsFromWhatTheJournalOfAKilledGameHolds) {
    TempDir save, out;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((save.path() + "/prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                           "INSERT INTO prefs VALUES ('MONEY', '4321')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Still open, as a killed game leaves it: the values are in the journal only.
    const auto before = Files(save.path());
    ASSERT_TRUE(before.count("prefs.db-wal"));
    const RunResult r = RunRailmine("--simulate 1m --out " + out.path() + " --from " + save.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Cell(ReadCsv(fs::path(out.path()) / "timeline.csv"), 1, "money"), "4321");
    EXPECT_EQ(Files(save.path()), before);
    sqlite3_close(db);
}
}  // namespace
