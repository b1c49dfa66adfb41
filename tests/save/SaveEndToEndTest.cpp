// The executable keeps the player's values in the folder it is given.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/persist/SqlitePreferenceStore.h"
#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {
TEST(SaveEndToEnd, AFirstStartCreatesThePrivateDatabaseAndPlaysTheDefaults) {
    TempDir dir;
    // The test does not create this folder, so the program has to, and the modes checked below are
    // the ones it chose.
    const fs::path data = fs::path(dir.path()) / "railmine";
    const RunResult r = RunRailmine("--headless --seconds 1 --data-dir " + data.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("game state Main; money 65 on map 0"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    struct stat st {};
    ASSERT_EQ(::stat((data / "prefs.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SaveEndToEnd, TheGameReadsWhatWasStoredAndLeavesItThere) {
    TempDir dir;
    {
        // The inner block closes this store before the program opens the same database.
        SqlitePreferenceStore store(dir.path());
        store.SetString("MONEY", "98765.4321");
        store.SetInt("LEVEL", 1);
    }
    const RunResult r = RunRailmine("--headless --seconds 1 --data-dir " + dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("money 98765.4321 on map 1"), std::string::npos) << r.out;
    // Opened after the run has ended, to see what the program left. The money must match as text,
    // digit for digit, so reading it and saving it again may not round it.
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.GetString("MONEY"), "98765.4321");
    EXPECT_EQ(store.GetInt("LEVEL"), 1);
}

TEST(SaveEndToEnd, ABrokenDatabaseIsSetAsideAndTheGameStillRuns) {
    TempDir dir;
    const fs::path db = fs::path(dir.path()) / "prefs.db";
    // Unlike the damaged saves in the backup tests, this one has no backups beside it, so the game
    // can only start from its defaults: money 65 on map 0.
    std::ofstream(db) << "not a database";
    const RunResult r = RunRailmine("--headless --seconds 1 --data-dir " + dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("money 65 on map 0"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("is not a readable preferences database"), std::string::npos) << r.err;
    // Counts the names that start with the prefix, since the rest of the name varies with the time
    // of the run. rfind from position 0 can match only at the start, and each match adds one.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        aside += entry.path().filename().string().rfind("prefs.db.broken-", 0) == 0;
    EXPECT_EQ(aside, 1);
}
}  // namespace
