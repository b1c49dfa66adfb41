/*
 * Plays the session once through the given pacings and once as plain headless frames, then
 * compares the readings. The paced run has to come first: its frame counters tell how many steps
 * each pacing took, and the plain script is written from them. Both scripts begin with the same
 * set-up, whose length is measured in a run of its own.
 */
#include "support/PacedSession.h"

#include <gtest/gtest.h>

#include "support/RunRailmine.h"

namespace {
// The state and every saved value, one JSON line each.
const char* const kReadings = "dump\nsaved\n";

std::string Session() { return ReadFile(RAILMINE_TEST_DATA "/boosted-session.txt"); }

// The frame count once the session's set-up has run.
long SetupFrames() {
    // Measured on the first call and kept, so further checks in this test process do not run the
    // set-up again. No output gives -1, which the caller's assertion turns away.
    static const long frames = [] {
        const RunResult r = RunRailmine("--script -", Session() + "dump\n");
        const auto lines = JsonLines(r.out);
        return lines.empty() ? -1L : lines[0]["frame"].get<long>();
    }();
    return frames;
}
}  // namespace

void ExpectPacingsEarnAsHeadless(const std::vector<std::string>& pacings, const std::string& extraArgs) {
    const long setup = SetupFrames();
    ASSERT_GT(setup, 0) << "the session's set-up does not run";
    std::string pacedScript = Session();
    for (const std::string& pacing : pacings) pacedScript += pacing + "\n" + kReadings;
    const RunResult paced = RunRailmine("--script - " + extraArgs, pacedScript);
    ASSERT_EQ(paced.status, 0) << paced.err;
    const auto pacedLines = JsonLines(paced.out);
    // Each pacing prints two lines, so pacing i has its state at 2 * i and its saved values at 2 *
    // i + 1. The indexing below relies on this count.
    ASSERT_EQ(pacedLines.size(), 2 * pacings.size()) << paced.out;
    // The same steps between the same readings, as plain frames.
    std::string plainScript = Session();
    long before = setup;
    for (size_t i = 0; i < pacings.size(); ++i) {
        // The counter runs on from the session's start, so a pacing's steps are the difference
        // from the reading before. With a set-up of 600 and readings of 660 and 750, the plain
        // script gets "frames 60" and "frames 90".
        const long frame = pacedLines[2 * i]["frame"].get<long>();
        EXPECT_GT(frame, before) << pacings[i] << " ran no steps";
        plainScript += "frames " + std::to_string(frame - before) + "\n" + kReadings;
        before = frame;
    }
    const RunResult plain = RunRailmine("--script -", plainScript);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto plainLines = JsonLines(plain.out);
    ASSERT_EQ(plainLines.size(), pacedLines.size()) << plain.out;
    for (size_t i = 0; i < pacings.size(); ++i) {
        const auto& after = pacedLines[2 * i];
        const auto& same = plainLines[2 * i];
        // Money, cars and tracks are compared on their own first, so that a failure names what
        // differs before the whole state is printed.
        EXPECT_EQ(after["money"], same["money"]) << pacings[i];
        EXPECT_EQ(after["cars"], same["cars"]) << pacings[i];
        EXPECT_EQ(after["tracks"], same["tracks"]) << pacings[i];
        EXPECT_EQ(after, same) << pacings[i] << ": the whole state";
        EXPECT_EQ(pacedLines[2 * i + 1], plainLines[2 * i + 1]) << pacings[i] << ": the saved values";
    }
}
