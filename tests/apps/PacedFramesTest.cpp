// The driver's drawn frames: whatever the frame rate, the game plays whole
// fixed steps and earns what the same steps earn; a stall is caught up to a
// second and the rest is time away, paid once by the offline rules.

#include <gtest/gtest.h>

#include "support/PacedSession.h"
#include "support/RunRailmine.h"

namespace {
TEST(PacedFrames, EveryFrameRateEarnsWhatTheSameStepsEarnHeadless) {
    // Each from the same start, and all in a row.
    const std::vector<std::string> pacings = {"paced 24 10", "paced 24 24",    "paced 24 60",
                                              "paced 24 144", "paced 24 5 250", "paced 24 15\nstall 0.9\npaced 3 60"};
    for (const std::string& pacing : pacings) ExpectPacingsEarnAsHeadless({pacing});
    ExpectPacingsEarnAsHeadless(pacings);
}

TEST(PacedFrames, AStallBeyondTheCatchUpIsTimeAwayOfferedOnlyFromTheOfflineMinimum) {
    const struct {
        const char* stall;
        long steps;        // a second at most is played
        bool offered;      // the offline window opens
        long away;         // what the offline stamp would give afterwards: restamped when away was heard
    } cases[] = {
        {"stall 0.5", 30, false, 5},  // played whole: the stamp stays where the start left it
        {"stall 20", 60, false, 1},   // 19 s away: under the minimum, nothing extra
        {"stall 100", 60, true, 1},   // 99 s away: offered once
    };
    for (const auto& c : cases) {
        const RunResult r = RunRailmine("--script -", std::string("boot\nrun 5\ndump\n") + c.stall + "\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = JsonLines(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[1]["frame"].get<long>() - lines[0]["frame"].get<long>(), c.steps) << c.stall;
        const auto& modal = lines[1]["windows"]["Modal"];
        const bool offered = std::find(modal.begin(), modal.end(), "OfflineWindow") != modal.end();
        EXPECT_EQ(offered, c.offered) << c.stall;
        EXPECT_EQ(lines[1]["offline"]["away"], c.away) << c.stall;
    }
}

TEST(PacedFrames, BadPacingsAreScriptErrors) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"paced 10 0", "paced draws 1 to 1000 frames a second, not 0"},
        {"paced 10 5000", "paced draws 1 to 1000 frames a second, not 5000"},
        {"paced 10 250 5", "paced frames last 1 to 10000 ms, the shortest first"},
        {"paced 10 0 5", "paced frames last 1 to 10000 ms, the shortest first"},
        {"paced -1 60", "a run lasts a finite number of seconds from 0, not -1"},
        {"paced 10 fast", "expected frames a second, got 'fast'"},
        {"stall -3", "a stall lasts 0 seconds or more"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunRailmine("--script -", std::string("boot\n") + c.line + "\n");
        EXPECT_EQ(r.status, 3) << c.line;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.line << ": " << r.err;
    }
}
}  // namespace
