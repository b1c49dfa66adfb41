// Two games on one data folder: the second is refused while the first runs,
// so that two games never write their own money over each other's purchases,
// and a game that is killed keeps nobody out.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/RunRailmine.h"
#include "support/RunningGame.h"

namespace {
using ::testing::HasSubstr;

constexpr int kSaveInUse = 5;

// A game holding the folder: it has bought a car and waits for more of its script.
std::unique_ptr<RunningGame> HoldingGame(const std::string& folder) {
    auto game = std::make_unique<RunningGame>(std::vector<std::string>{"--script", "-", "--data-dir", folder});
    game->Send("set-int TutorialID 4\nset-string MONEY 5000\nboot\nrun 2\nbuy MineCar\nget CONTENTLEVEL_MineCar_0\n");
    EXPECT_TRUE(game->WaitForLines(1)) << game->Errors();
    return game;
}

std::string Get(const std::string& folder, const std::string& key) {
    const RunResult r = RunRailmine("--script - --data-dir " + folder, "get " + key + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

TEST(OneGameASave, ASecondGameOnASaveInUseIsRefusedAndWritesNothing) {
    TempDir data;
    auto first = HoldingGame(data.path());
    ASSERT_EQ(first->Lines().at(0), R"({"key":"CONTENTLEVEL_MineCar_0","int":1})");

    // The game proper as well as a script: neither may write beside the first.
    for (const std::string& args : {"--script - --data-dir " + data.path(),
                                    "--headless --seconds 1 --data-dir " + data.path()}) {
        const RunResult second = RunRailmine(args, "set-string MONEY 99999\nboot\nrun 2\nbuy AddRoute\n");
        EXPECT_EQ(second.status, kSaveInUse) << args;
        EXPECT_THAT(second.err, HasSubstr("railmine: the saved game in " + data.path() + " is in use: another game (process " +
                                          std::to_string(first->pid()) + ") has it open; close that game first"))
            << args;
        EXPECT_EQ(second.out, "") << args;
    }

    first->Send("get MONEY\nquit\n");
    ASSERT_EQ(first->Wait(), 0) << first->Errors();
    const std::string money = first->Lines().at(1);
    // What the first game left is what the disk holds: its car and the price it paid, nothing of the second.
    EXPECT_EQ(Get(data.path(), "MONEY"), money + "\n");
    EXPECT_EQ(Get(data.path(), "CONTENTLEVEL_AddRoute_0"), "{\"key\":\"CONTENTLEVEL_AddRoute_0\"}\n");
    EXPECT_EQ(Get(data.path(), "CONTENTLEVEL_MineCar_0"), "{\"key\":\"CONTENTLEVEL_MineCar_0\",\"int\":1}\n");
}

TEST(OneGameASave, AKilledGameLeavesNoLockBehind) {
    TempDir data;
    auto first = HoldingGame(data.path());
    first->Kill(SIGKILL);
    EXPECT_EQ(first->Wait(), -1);
    // The lock file stays, naming a process that is gone; the lock itself went with it.
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/prefs.lock"));
    const RunResult next = RunRailmine("--headless --seconds 1 --data-dir " + data.path());
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(Get(data.path(), "CONTENTLEVEL_MineCar_0"), "{\"key\":\"CONTENTLEVEL_MineCar_0\",\"int\":1}\n");
}

TEST(OneGameASave, GamesOnDifferentFoldersRunSideBySide) {
    TempDir one, two;
    auto first = HoldingGame(one.path());
    const RunResult other = RunRailmine("--headless --seconds 1 --data-dir " + two.path());
    EXPECT_EQ(other.status, 0) << other.err;
    first->Send("quit\n");
    EXPECT_EQ(first->Wait(), 0);
}

// A lock file that cannot be used guards nothing, and says so; it never keeps the player from playing,
// nor holds the game up, and a link is never followed (the game would write its process number wherever
// it led).
TEST(OneGameASave, ALockFileThatCannotBeUsedIsNamedAndThePlayGoesOn) {
    TempDir elsewhere;
    const std::string target = elsewhere.path() + "/target";
    const struct {
        const char* what;
        void (*make)(const std::string& lock, const std::string& target);
        const char* reason;
    } cases[] = {
        {"a link", [](const std::string& lock, const std::string& to) { std::filesystem::create_symlink(to, lock); },
         "prefs.lock is a link, which is never followed"},
        {"a pipe", [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         "prefs.lock is not a regular file"},
        {"a folder", [](const std::string& lock, const std::string&) { std::filesystem::create_directory(lock); },
         "cannot open prefs.lock (Is a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        c.make(data.path() + "/prefs.lock", target);
        const RunResult r = RunRailmine("--script - --data-dir " + data.path(), "boot\nrun 1\nquit\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.err, HasSubstr("Preferences: no other game is kept off " + data.path() + ": " + c.reason));
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_TRUE(std::filesystem::exists(data.path() + "/prefs.db"));
    }
}

}  // namespace
