// The executable as a newcomer meets it: options, errors and a headless run.

#include <gtest/gtest.h>

#include "support/RunRailmine.h"

namespace {
TEST(CommandLine, HeadlessRunReportsItsSummary) {
    const RunResult r = RunRailmine("--headless --seconds 2");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("railmine: ran 2.00 s of game time in 120 frames; game state Main"), std::string::npos)
        << r.out << r.err;
}

TEST(CommandLine, HelpListsTheOptions) {
    const RunResult r = RunRailmine("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("--seconds"), std::string::npos);
}

TEST(CommandLine, BadInputExitsTwoWithAClearError) {
    // A run that cannot be meant (endless, years long, not a number) and an
    // empty save folder, which would mean the player's own, are refused.
    for (const char* args :
         {"--frobnicate", "--seconds abc", "--seconds -3", "--seconds", "--seconds nan", "--seconds inf",
          "--seconds 1e12", "--seconds 1e300", "--data-dir ''", "--window-size 0x800", "--window-size big",
          "--window-size 99999x99999", "--screenshot a.png", "--headless --seconds 1 --screenshot a.png",
          "--script - --seconds 1 --screenshot a.png",
          // Empty, it once made no screenshot and no error at all.
          "--seconds 1 --screenshot ''",
          // Empty, these once played the player's own save.
          "--script ''", "--demo ''",
          // scanf once let blanks and signs in before the numbers.
          "--window-size ''", "--window-size ' 450x800'", "--window-size '450x 800'", "--window-size +450x800",
          "--window-size 450x800x", "--script - --simulate 60"}) {
        const RunResult r = RunRailmine(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find("railmine: "), std::string::npos) << args;
        EXPECT_EQ(r.out.find("railmine: ran"), std::string::npos) << args;
    }
}

TEST(CommandLine, AScriptThatIsAFolderIsAUsageError) {
    const TempDir folder;
    const RunResult r = RunRailmine("--script " + folder.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "railmine: the script " + folder.path() + " is a folder, not a file\n");
}
}  // namespace
