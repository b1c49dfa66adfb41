// The control kit's arena, played through the driver as a tester would: the
// walker is dragged onto each pad, and the same script reads the same arena.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "support/RunRailmine.h"

namespace {
// Spawn (0, -5); pads at (-3.6, 4.5), (3.6, 4.5) and (0, 9.5); a full pull walks 4 units a second.
constexpr const char* kTour = R"(demo arena
boot
pointer-down 375 300
pointer-move 360 340     # up and a little left, onto the flash pad
run 2.54
pointer-up
run 1
dump
pointer-down 375 300
pointer-move 415 300     # right, onto the tick pad, and stand there
run 1.8
pointer-up
run 3.5
dump
pointer-down 375 300
pointer-move 351 333     # up and left, onto the burst pad
run 1.54
pointer-up
run 3
dump
tap Arena/Canvas/Buttons/Btn_home
run 1.5
dump
)";

// Distance on the ground: it takes x and z from [x, y, z] and leaves out the height.
double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
}

TEST(ArenaDemo, TheWalkerGoesWhereTheJoystickDragsAndThePadsAnswer) {
    const RunResult r = RunRailmine("--script -", kTour);
    // A failed run may have printed nothing to parse, so the test stops here and shows the error
    // text.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = JsonLines(r.out);
    ASSERT_EQ(dumps.size(), 4u) << r.out;
    // While the pointer is held the towers and an enemy shoot: their hits are the only lines.
    for (const auto& d : dumps)
        for (const auto& line : d["log"]) {
            EXPECT_EQ(line["level"], "info") << d["time"];
            EXPECT_TRUE(line["text"] == "Enemy Damaged" || line["text"] == "Char Damaged") << line;
        }

    const auto& flash = dumps[0];
    // From the spawn to this pad is sqrt(3.6² + 9.5²) = 10.16 units, which the 2.54 s pull covers
    // at 4 units a second.
    EXPECT_LT(Distance(flash["player"]["position"], {-3.6, 0, 4.5}), 0.1) << flash["player"];
    EXPECT_EQ(flash["player"]["state"], "Idle");
    // The walker has stood here for a further second and the count is still one: this pad answers
    // the entry, not the stay.
    EXPECT_EQ(flash["pads"]["FlashPad"], (nlohmann::json{{"inside", true}, {"calls", 1}}));

    const auto& tick = dumps[1];
    // The pads lie 7.2 units apart, or 1.8 s at full pull. The walk runs straight along x, hence
    // the yaw of exactly 90.
    EXPECT_LT(Distance(tick["player"]["position"], {3.6, 0, 4.5}), 0.1) << tick["player"];
    EXPECT_EQ(tick["player"]["yaw"], 90.0);
    EXPECT_EQ(tick["pads"]["TickPad"]["calls"], 3);  // once a second (and a frame) while stood on
    // Leaving the pad clears inside but keeps the count.
    EXPECT_EQ(tick["pads"]["FlashPad"], (nlohmann::json{{"inside", false}, {"calls", 1}}));
    // The carts trail the walk at their spacing.
    const auto& carts = tick["snake"]["carts"];
    ASSERT_EQ(carts.size(), 4u);
    // The first cart is measured from the walker and the second from the first cart, so the
    // spacing holds along the chain and not from the walker alone.
    EXPECT_NEAR(Distance(carts[0], tick["player"]["position"]), 0.85, 1e-3);
    EXPECT_NEAR(Distance(carts[1], carts[0]), 0.85, 1e-3);

    const auto& burst = dumps[2];
    // The last leg is sqrt(3.6² + 5²) = 6.16 units, or 1.54 s of walking.
    EXPECT_LT(Distance(burst["player"]["position"], {0, 0, 9.5}), 0.1) << burst["player"];
    EXPECT_EQ(burst["pads"]["BurstPad"]["calls"], 10);  // the entry's five, then five more two seconds on

    const auto& home = dumps[3];
    // The home button puts the walker back on the spawn point, compared exactly because it is
    // placed there and does not walk.
    EXPECT_EQ(home["player"]["position"], (nlohmann::json{0.0, 0.0, -5.0}));
    EXPECT_EQ(home["player"]["thing"], "None");
}

TEST(ArenaDemo, TheSameScriptReadsTheSameArena) {
    const RunResult first = RunRailmine("--script -", kTour);
    const RunResult second = RunRailmine("--script -", kTour);
    ASSERT_EQ(first.status, 0) << first.err;
    // The raw text is compared, so number formatting and the order of lines must match as well as
    // the values.
    EXPECT_EQ(first.out, second.out);
}

TEST(ArenaDemo, HiddenTheWalkerComesOutAtTheDoorOnTheNextDrag) {
    const RunResult r = RunRailmine("--script -", R"(demo arena
boot
tap Arena/Canvas/Buttons/Btn_hide
run 1
dump
read Arena/Canvas/Buttons/Btn_hide/Text
pointer-down 375 300
pointer-move 375 310
frames 1
dump
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    // Two dumps and one read, in script order: hidden, the button's text, then the state after the
    // drag.
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0]["player"]["thing"], "Hide");
    EXPECT_EQ(lines[0]["player"]["shown"], false);
    EXPECT_EQ(lines[1]["text"], "Call");
    EXPECT_EQ(lines[2]["player"]["thing"], "None");
    EXPECT_EQ(lines[2]["player"]["shown"], true);
    // One frame is worth at most 4/60 = 0.067 units of walking even at full pull, and this pull is
    // short, so the position is still that of the door.
    EXPECT_LT(Distance(lines[2]["player"]["position"], {-4.4, 0, -7.4}), 0.05) << lines[2]["player"];
}

TEST(ArenaDemo, BadDemoRequestsAreRefused) {
    // A wrong option ends with status 2 and a message from railmine. A wrong script line ends with
    // 3 and a message naming the input and the line, counted from 1.
    const struct {
        const char* args;
        const char* script;
        int status;
        const char* error;
    } cases[] = {
        {"--demo maze --headless", "", 2, "railmine: --demo takes one of arena, got 'maze'\n"},
        {"--demo arena --script -", "boot\n", 2,
         "railmine: --demo plays a demo on its own; a script opens one with its 'demo NAME' command\n"},
        {"--script -", "demo maze\n", 3, "<stdin>:1: no demo named 'maze'; the demos are arena\n"},
        {"--script -", "boot\ndemo arena\n", 3, "<stdin>:2: demo must come before boot\n"},
        {"--script -", "demo arena\nboot\npointer-move 3 4\n", 3, "<stdin>:3: pointer-move needs pointer-down first\n"},
        {"--script -", "demo arena\nboot\npointer-down 3 4\npointer-down 3 4\n", 3,
         "<stdin>:4: the pointer is already down\n"},
        {"--script -", "demo arena\nboot\npointer-down 3 4\npress 5 5\n", 3,
         "<stdin>:4: the pointer is held down; pointer-up first\n"},
        {"--script -", "demo arena\nboot\npointer-down -3 4\n", 3, "<stdin>:3: the point -3 4 is off the screen\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunRailmine(c.args, c.script);
        EXPECT_EQ(r.status, c.status) << c.args << " " << c.script;
        // The whole error output is compared, so a second message or a stray warning fails the
        // case too.
        EXPECT_EQ(r.err, c.error) << c.args << " " << c.script;
    }
}

TEST(ArenaDemo, PlaysHeadlessForItsSeconds) {
    const RunResult r = RunRailmine("--demo arena --headless --seconds 2");
    ASSERT_EQ(r.status, 0) << r.err;
    // 2 s at 60 frames a second is 120 frames. The output is compared whole, so the summary must
    // be its single line.
    EXPECT_EQ(r.out, "railmine: ran 2.00 s of the arena demo in 120 frames\n");
}
}  // namespace
