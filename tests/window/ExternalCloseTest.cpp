// A window destroyed from outside (not closed by the player) ends the game
// with what the player had saved and a clean exit, not the display
// library's error.

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/RunRailmine.h"

namespace {
TEST(ExternalClose, AWindowKilledFromOutsideSavesAndExitsCleanly) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    TempDir run;
    const std::string data = run.path() + "/data";
    // The game plays until the window is found, then the window is destroyed under it.
    const std::string script =
        "'" RAILMINE_EXE "' --seconds 60 --window-size 225x400 --data-dir " + data + " >" + run.path() +
        "/out 2>" + run.path() + "/err & game=$!; "
        "for i in $(seq 200); do w=$(xdotool search --pid $game 2>/dev/null | head -1); [ -n \"$w\" ] && break; "
        "sleep 0.05; done; sleep 1; xdotool windowkill $w; wait $game; echo $? >" +
        run.path() + "/status";

    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(ReadFile(run.path() + "/status"), "0\n") << ReadFile(run.path() + "/err");
    EXPECT_NE(ReadFile(run.path() + "/err").find("the window was closed from outside; the game is saved"),
              std::string::npos);
    const auto saved = JsonLines(RunRailmine("--script - --data-dir " + data, "get OfflineDate\n").out);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].contains("string")) << "nothing was saved: " << saved[0];
}
}  // namespace
