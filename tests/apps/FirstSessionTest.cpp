// A first session from an empty save, played by taps only through the driver.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/RunRailmine.h"

namespace {
// The buttons shown, as the player sees them: which tracks, and which of those can be bought.
std::string Panel(const nlohmann::json& dump) {
    std::string shown;
    for (const char* track : {"MineCar", "MergeCar", "AddRoute", "Railway"}) {
        const auto& button = dump["panel"][track];
        if (button["shown"]) shown += std::string(track) + (button["enabled"] ? "+ " : "- ");
    }
    return shown;
}

TEST(FirstSession, TheTutorialWalksFromTheFirstCarToTheMergeByTapsAlone) {
    const RunResult r = RunRailmine("--script -", R"(boot
frames 2
dump
buy MineCar
run 2
dump
buy AddRoute
run 2
dump
run 30
dump
buy MineCar
run 120
dump
buy MergeCar
run 5
dump
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = JsonLines(r.out);
    ASSERT_EQ(dumps.size(), 6u) << r.out;
    const struct {
        const char* step;
        int saved;
        double money;
        std::vector<int> owned;
        const char* panel;
    } expected[] = {
        {"BuyCar", 0, 65, {0}, "MineCar+ "},
        {"BuyMac", 1, 45, {0, 0}, "MineCar+ AddRoute+ "},
        // Nothing is affordable: the side step points at the speed-up button, and the walk is kept.
        {"Click", 2, 25, {0, 0}, "MineCar- AddRoute- "},
        {"BuyCar2", 2, 41, {0, 0}, "MineCar+ AddRoute- "},
        {"MergeCar", 3, 85, {0, 0, 0}, "MineCar+ MergeCar+ AddRoute+ "},
        // Three level-0 cars became one of level 1.
        {"End", 4, 35, {1}, "MineCar- MergeCar- AddRoute- Railway- "},
    };
    for (size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& dump = dumps[i];
        EXPECT_EQ(dump["tutorial"]["step"], expected[i].step);
        EXPECT_EQ(dump["tutorial"]["saved"], expected[i].saved);
        EXPECT_EQ(dump["money"], expected[i].money);
        EXPECT_EQ(dump["cars"]["owned"], expected[i].owned);
        EXPECT_EQ(Panel(dump), expected[i].panel);
        EXPECT_EQ(dump["windows"]["Normal"], nlohmann::json::array({"MainWindow"}));
        for (const auto& line : dump["log"]) EXPECT_NE(line["level"], "error") << line;
    }
    // Every price shown is the track's own, in the HUD's short form.
    EXPECT_EQ(dumps[4]["panel"]["MergeCar"]["price"], "50");
    EXPECT_EQ(dumps[4]["tracks"]["MergeCar"]["price"], 50.0);
    EXPECT_TRUE(dumps[5]["panel"]["MergeCar"]["max"]);
}

TEST(FirstSession, ACoveredOrUnaffordableButtonTakesNoTapAndSpendsNothing) {
    const struct {
        const char* saved;
        const char* taps;
        const char* error;
    } cases[] = {
        {"", "buy Railway", "<stdin>:4: tap on the hidden control 'MainWindow:bg/content/Btn_railway'"},
        {"set-int TutorialID 4", "buy Railway",
         "<stdin>:4: tap on the disabled control 'MainWindow:bg/content/Btn_railway'"},
        {"set-int TutorialID 4", "buy AddRoute\nbuy AddRoute",
         "<stdin>:5: tap on the disabled control 'MainWindow:bg/content/Btn_route'"},
        {"", "buy Dragon", "<stdin>:4: buy takes MineCar, MergeCar, AddRoute or Railway, got 'Dragon'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        const RunResult r = RunRailmine("--script -", std::string(c.saved) + "\nboot\nframes 1\n" + c.taps + "\n");
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, std::string(c.error) + "\n");
    }
}

// A tap on a window still opening reported success and did nothing: its
// controls move between the press and the release. The driver says why it
// ignores such a tap, while the window opens or closes, and taps once it stands.
TEST(FirstSession, ATapOnAWindowInItsAnimationIsRefusedWithTheReason) {
    const struct {
        const char* taps;
        int status;
        const char* error;
    } cases[] = {
        {"frames 3\ntap MapWindow:bg/btnClose",
         3, "<stdin>:5: tap on 'MapWindow:bg/btnClose' ignored: its window MapWindow is still opening; let its "
            "animation end first\n"},
        {"frames 30\ntap MapWindow:bg/btnClose\ntap MapWindow:bg/btnClose",
         3, "<stdin>:6: tap on 'MapWindow:bg/btnClose' ignored: its window MapWindow is still closing; let its "
            "animation end first\n"},
        {"frames 30\ntap MapWindow:bg/btnClose\nframes 30\ndump", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        const RunResult r =
            RunRailmine("--script -", std::string("boot\nframes 2\ntap MainWindow:bg/Buttn_map\n") + c.taps + "\n");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.error);
        if (c.status == 0) {
            EXPECT_EQ(JsonLines(r.out).back()["windows"]["Modal"], nlohmann::json::array());
        }
    }
}
}  // namespace
