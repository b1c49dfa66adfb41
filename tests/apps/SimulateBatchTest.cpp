// Seeded runs and batches of the balancing tool: a seed repeats a run, a
// batch plays its runs as processes of their own (in-process jobs, or the
// command list run by any shell), and a merge turns runs into the spread of
// each milestone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {
// A run's folder as --simulate leaves it, with the milestones given.
void FakeRun(const fs::path& folder, const std::string& plan, int seed, const std::string& milestones) {
    fs::create_directories(folder);
    std::ofstream(folder / "run.txt") << "plan " << plan << "\nseed " << seed << "\n";
    std::ofstream(folder / "timeline.csv") << "time_s,played_s,money,income_per_s\n0,0,65,0.128\n60,60,"
                                           << 100 * seed << ",1\n";
    std::ofstream(folder / "milestones.csv") << "milestone,time_s,played_s,money\n" << milestones;
}

TEST(SimulateBatch, ASeedRepeatsARunAndABatchRunIsThatRun) {
    TempDir batch, again, other;
    const std::string plan = "--simulate 40m --strategy cheapest --ads";
    const RunResult r = RunRailmine(plan + " --runs 3 --seed 5 --jobs 3 --out " + batch.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult single = RunRailmine(plan + " --seed 6 --out " + again.path());
    ASSERT_EQ(single.status, 0) << single.err;
    for (const char* file : {"timeline.csv", "milestones.csv", "chart.svg", "run.txt"})
        EXPECT_EQ(ReadFile(fs::path(batch.path()) / "run-6" / file), ReadFile(fs::path(again.path()) / file)) << file;
    // The fly reward's offers and places come from the seed, and the bot meets them.
    ASSERT_EQ(RunRailmine(plan + " --seed 7 --out " + other.path()).status, 0);
    EXPECT_NE(ReadFile(fs::path(other.path()) / "timeline.csv"), ReadFile(fs::path(again.path()) / "timeline.csv"));
}

// The same batch played by the program's own jobs and by a plain shell loop
// over its command list, then merged with one command, sums up the same.
TEST(SimulateBatch, InProcessJobsAndTheCommandListMergeToTheSameSummary) {
    TempDir jobs, listed;
    const std::string plan = "--simulate 40m --strategy best-value --ads --runs 4";
    const RunResult played = RunRailmine(plan + " --jobs 2 --out " + jobs.path());
    ASSERT_EQ(played.status, 0) << played.err;
    const RunResult written = RunRailmine(plan + " --commands-only --out " + listed.path());
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_FALSE(fs::exists(fs::path(listed.path()) / "run-1")) << "--commands-only plays nothing";
    const std::string loop = "while read -r line; do sh -c \"$line\" || exit 1; done < " + listed.path() + "/commands.txt";
    ASSERT_EQ(std::system(loop.c_str()), 0);
    const RunResult merged = RunRailmine("--merge " + listed.path() + " --out " + listed.path());
    ASSERT_EQ(merged.status, 0) << merged.err;
    for (const char* file : {"summary.csv", "chart.svg"})
        EXPECT_EQ(ReadFile(fs::path(listed.path()) / file), ReadFile(fs::path(jobs.path()) / file)) << file;
    EXPECT_NE(ReadFile(fs::path(jobs.path()) / "summary.csv").find("first merge,4,4,"), std::string::npos);
    EXPECT_NE(ReadFile(fs::path(jobs.path()) / "chart.svg").find("<polygon"), std::string::npos) << "the bands";
    EXPECT_NE(played.out.find("4 runs, seeds 1 to 4"), std::string::npos) << played.out;
}

// Eleven runs reach "egg" at 10, 20, .. 110 s, and one run of them also
// reaches "map 1": the spread is taken between the nearest ranks over the
// runs that reached each milestone, which are counted.
TEST(SimulateBatch, TheMergeTakesEachMilestonesSpreadOverTheRunsThatReachedIt) {
    TempDir runs, out;
    for (int seed = 1; seed <= 11; ++seed)
        FakeRun(fs::path(runs.path()) / ("run-" + std::to_string(seed)), "idle without ads, 0h 01m 00s", seed,
                "egg," + std::to_string(10 * (12 - seed)) + ",0,1\n" + (seed == 4 ? "map 1,500,0,1\n" : ""));
    const RunResult r = RunRailmine("--merge " + runs.path() + " --out " + out.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(fs::path(out.path()) / "summary.csv"),
              "milestone,reached,runs,min_s,p10_s,median_s,p90_s,max_s\n"
              "egg,11,11,10,20,60,100,110\n"
              "map 1,1,11,500,500,500,500,500\n");
}

TEST(SimulateBatch, BadBatchesAndMergesAreRefusedWithTheReason) {
    TempDir runs, mixed, twice, broken, empty;
    FakeRun(fs::path(mixed.path()) / "run-1", "idle without ads, 0h 01m 00s", 1, "");
    FakeRun(fs::path(mixed.path()) / "run-2", "idle with ads, 0h 01m 00s", 2, "");
    FakeRun(fs::path(twice.path()) / "a", "idle without ads, 0h 01m 00s", 3, "");
    FakeRun(fs::path(twice.path()) / "b", "idle without ads, 0h 01m 00s", 3, "");
    FakeRun(fs::path(broken.path()) / "run-1", "idle without ads, 0h 01m 00s", 1, "");
    std::ofstream(fs::path(broken.path()) / "run-1" / "timeline.csv") << "time_s,money,income_per_s\n60,lots,1\n";
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--simulate 1h --seed x", "--seed takes a whole number from 0 to 18446744073709551615, got 'x'"},
        {"--simulate 1h --seed -1", "got '-1'"},
        {"--simulate 1h --runs 0", "--runs: Value 0 not in range 1 to 10000"},
        {"--simulate 1h --jobs 2", "--jobs says how many of a batch's runs play at once; add --runs N"},
        {"--runs 3", "--seed, --runs, --jobs and --commands-only go with --simulate SPAN"},
        // Said once, before any run is played, not by each run in its log.
        {"--simulate 1h --runs 3 --from /nonexistent/save", "cannot start from the saved game in /nonexistent/save"},
        {"--merge " + empty.path() + " --simulate 1h", "--merge merges runs already played"},
        {"--merge " + empty.path(), "holds no run (no run.txt, no run-*/ folders)"},
        {"--merge /nonexistent/runs", "--merge: /nonexistent/runs is not a folder"},
        {"--merge " + mixed.path(), "the runs play different plans: idle without ads"},
        {"--merge " + twice.path() + "/a " + twice.path() + "/b", "are runs of the same seed 3"},
        {"--merge " + broken.path(), "line 2 of its timeline.csv does not read"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunRailmine(c.args + " --out " + runs.path() + "/out");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}
}  // namespace
